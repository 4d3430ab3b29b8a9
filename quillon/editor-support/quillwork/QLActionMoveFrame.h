/*
 * Holds the target position of a move frame; the using declaration keeps the inherited
 * two-argument getAction visible, which the one-argument override would otherwise hide.
 */
#pragma once
#include "quillon/editor-support/quillwork/QLActionFrame.h"
#include "quillon/math/QLVec2.h"

namespace quillwork {

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame() { _frameType = kKeyframeMove; }
    void setPosition(const quillon::Vec2& position) { _position = position; }
    quillon::Vec2 getPosition() const { return _position; }
    quillon::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    quillon::Vec2 _position;
};

}  // namespace quillwork
