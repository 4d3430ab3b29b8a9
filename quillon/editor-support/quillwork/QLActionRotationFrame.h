#pragma once
#include "quillon/editor-support/quillwork/QLActionFrame.h"

namespace quillwork {

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame() { _frameType = kKeyframeRotate; }
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    quillon::ActionInterval* getAction(float duration) override;
    // A rotate-by the difference from the source frame (no shortest-way correction).
    quillon::ActionInterval* getAction(float duration, ActionFrame* srcFrame) override;

private:
    float _rotation = 0.0f;
};

}  // namespace quillwork
