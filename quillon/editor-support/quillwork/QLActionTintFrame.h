/*
 * Declares the key frame that holds a colour, white until one is set.
 */
#pragma once
#include "quillon/editor-support/quillwork/QLActionFrame.h"
#include "quillon/math/QLTypes.h"

namespace quillwork {

// The using declaration is needed because overriding one getAction overload hides the base class's
// others from callers of this type.
class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame() { _frameType = kKeyframeTint; }
    void setColor(const quillon::Color3B& color) { _color = color; }
    quillon::Color3B getColor() const { return _color; }
    quillon::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    quillon::Color3B _color = quillon::Color3B(255, 255, 255);
};

}  // namespace quillwork
