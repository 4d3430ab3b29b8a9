/*
 * Keeps the last presented frame either as an image or as a pending read-back; a new present
 * replaces both, and contents() turns a pending read-back into the image on first asking.
 */
#include "phone/gl/GLDrawable.h"

namespace phone {

GLDrawable::GLDrawable(int pixelWidth, int pixelHeight, GLColorFormat format, double scale)
    : width_(pixelWidth < 0 ? 0 : pixelWidth),
      height_(pixelHeight < 0 ? 0 : pixelHeight),
      format_(format),
      scale_(scale > 0 ? scale : 1.0) {}

void GLDrawable::setPixelSize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
}

void GLDrawable::present(const ImagePtr& frame) {
    deferred_ = nullptr;
    contents_ = frame;
    ++frames_;
    if (callback_) callback_(frame);
}

void GLDrawable::presentDeferred(std::function<ImagePtr()> readBack) {
    contents_.reset();
    deferred_ = std::move(readBack);
    ++frames_;
}

const ImagePtr& GLDrawable::contents() const {
    if (deferred_) {
        // Moved out and emptied before the call, so that asking for contents() again from inside
        // the read-back or the callback does not run it twice.
        auto readBack = std::move(deferred_);
        deferred_ = nullptr;
        contents_ = readBack();
        if (callback_ && contents_) callback_(contents_);
    }
    return contents_;
}

}  // namespace phone
