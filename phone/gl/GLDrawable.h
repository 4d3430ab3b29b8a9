#pragma once
// The surface a GL view draws into: a pixel size and colour format that a GLContext turns into
// colour-renderbuffer storage, and the image of the last presented frame. "Present" reads the
// finished frame back from GL (rows bottom-up, flipped here) and hands it on as an RGBA image,
// so a screenshot of the window shows what the engine drew and a test can compare pixels.
#include <cstdint>
#include <functional>
#include <memory>

#include "phone/graphics/Image.h"

namespace phone {

enum class GLColorFormat { RGBA8, RGB565 };

class GLDrawable {
public:
    using PresentCallback = std::function<void(const ImagePtr& frame)>;

    GLDrawable(int pixelWidth, int pixelHeight, GLColorFormat format = GLColorFormat::RGBA8, double scale = 1.0);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    GLColorFormat colorFormat() const { return format_; }
    // A new size takes effect at the next renderbuffer storage request (the view's layout).
    void setPixelSize(int width, int height);

    // Called with every presented frame (on the presenting thread).
    void setPresentCallback(PresentCallback callback) { callback_ = std::move(callback); }
    // The last presented frame; nullptr before the first.
    const ImagePtr& contents() const { return contents_; }
    uint64_t presentedFrames() const { return frames_; }
    // Lets the last presented frame go (contents() is nullptr until the next present), so that
    // a caller about to present need not hold two frames at once.
    void releaseContents() { contents_.reset(); }

    // Used by GLContext::presentRenderbuffer.
    void present(const ImagePtr& frame);

private:
    int width_;
    int height_;
    GLColorFormat format_;
    double scale_;
    PresentCallback callback_;
    ImagePtr contents_;
    uint64_t frames_ = 0;
};

}  // namespace phone
