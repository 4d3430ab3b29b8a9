#pragma once
// An image view that plays the running mascot's 17 frames ("1" to "17") in a loop, each round
// lasting the given seconds; it starts at once. Main thread only.
#include "phone/ui/ImageView.h"

class ZRRunningImageView : public phone::ImageView {
public:
    static constexpr int kFrameCount = 17;

    ZRRunningImageView(const phone::Rect& frame, double animationDuration);
};
