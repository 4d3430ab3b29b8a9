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

    // Called with every presented frame once it is read back (on the thread that reads it).
    void setPresentCallback(PresentCallback callback) { callback_ = std::move(callback); }
    // The last presented frame; nullptr before the first. A deferred frame is read back here,
    // on first asking.
    const ImagePtr& contents() const;
    uint64_t presentedFrames() const { return frames_; }
    // Lets the last presented frame go (contents() is nullptr until the next present), so that
    // a caller about to present need not hold two frames at once.
    void releaseContents() {
        contents_.reset();
        deferred_ = nullptr;
    }

    // Used by GLContext::presentRenderbuffer.
    void present(const ImagePtr& frame);
    // A frame presented without reading it back: `readBack` gives it when contents() is first
    // asked for, so a frame that nothing shows or saves costs no read. Its caller keeps what
    // `readBack` reads valid until then, or reads it first (contents()).
    void presentDeferred(std::function<ImagePtr()> readBack);
    bool hasDeferredFrame() const { return static_cast<bool>(deferred_); }

private:
    int width_;
    int height_;
    GLColorFormat format_;
    double scale_;
    PresentCallback callback_;
    mutable ImagePtr contents_;
    mutable std::function<ImagePtr()> deferred_;
    uint64_t frames_ = 0;
};

}  // namespace phone
