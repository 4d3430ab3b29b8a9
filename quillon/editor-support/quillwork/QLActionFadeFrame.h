/*
 * Holds a fade target as a float behind an int interface, starting at 255; the constructor marks
 * the frame as belonging to the fade track.
 */
#pragma once
#include "quillon/editor-support/quillwork/QLActionFrame.h"

namespace quillwork {

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame() { _frameType = kKeyframeFade; }
    void setOpacity(int opacity) { _opacity = static_cast<float>(opacity); }
    int getOpacity() const { return static_cast<int>(_opacity); }
    quillon::ActionInterval* getAction(float duration) override;
    using ActionFrame::getAction;

private:
    float _opacity = 255.0f;
};

}  // namespace quillwork
