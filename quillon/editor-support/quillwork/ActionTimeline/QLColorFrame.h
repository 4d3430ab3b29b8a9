/*
 * Holds one key colour plus the differences that onEnter leaves for onApply, so a frame must be
 * entered before it is applied.
 */
#pragma once
// quillwork::timeline::ColorFrame: tints its node, easing each channel towards the next key frame's colour.
#include "quillon/math/QLTypes.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class ColorFrame : public Frame {
public:
    static ColorFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setColor(const quillon::Color3B& color) { _color = color; }
    const quillon::Color3B& getColor() const { return _color; }

protected:
    friend struct quillon::CreateAccess;
    ColorFrame();
    bool init() { return true; }

    void onApply(float percent) override;

    quillon::Color3B _color{255, 255, 255};
    // Next key's channel minus this one's, from -255 to 255, so a byte could not hold it.
    int _betweenRed = 0;
    int _betweenGreen = 0;
    int _betweenBlue = 0;
};

}  // namespace quillwork::timeline
