/*
 * Declares the key frame that holds a separate scale for each axis.
 */
#pragma once
#include "quillon/editor-support/quillwork/QLActionFrame.h"

namespace quillwork {

// Only the one-argument getAction is overridden; the using declaration keeps the base class's
// other overload visible, which the override would otherwise hide.
class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame() { _frameType = kKeyframeScale; }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }
    quillon::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

}  // namespace quillwork
