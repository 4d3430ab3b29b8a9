#pragma once
// The device's screen: bounds in points, the scale, and the pixel size of its current mode.
// The default is a 375 × 667 point phone at 2×; tests and the host may set another (a pad, a
// small phone).
#include "phone/graphics/Geometry.h"

namespace phone {

class UiState;

class Screen {
public:
    // The one screen of the device (main thread).
    static Screen& main();

    // (0, 0, width, height) in points.
    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    double scale() const { return scale_; }
    // The current mode's size in pixels: the bounds times the scale.
    Size pixelSize() const { return {size_.width * scale_, size_.height * scale_}; }
    // Whether the device is a pad (the app lays some screens out differently).
    bool isPad() const { return pad_; }

    // Changes the virtual screen; a non-positive size or scale throws UiError::InvalidArgument.
    void configure(Size points, double scale, bool pad = false);
    // Back to 375 × 667 points at 2×, a phone.
    void reset();

private:
    friend class UiState;
    Screen() = default;
    Size size_{375, 667};
    double scale_ = 2;
    bool pad_ = false;
};

}  // namespace phone
