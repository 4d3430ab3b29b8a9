#pragma once
// An off-screen frame for the engine (its tests, benchmarks and demo): a GL ES 2 context with a
// frame buffer of an exact pixel size (colour, depth and stencil), installed as the Director's
// view; pixels are read back bottom row first.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "phone/gl/GLContext.h"
#include "quillon/base/QLDirector.h"

namespace quillon::testing {

// Pixels as the frame reads them back (RGBA, red in the high byte).
inline constexpr uint32_t kBlack = 0x000000FF, kWhite = 0xFFFFFFFF, kRed = 0xFF0000FF, kGreen = 0x00FF00FF,
                         kBlue = 0x0000FFFF, kYellow = 0xFFFF00FF, kCyan = 0x00FFFFFF;

class GLFrame {
public:
    // On a context of its own, or on `context` (current) that others draw on too.
    GLFrame(int width, int height, std::shared_ptr<phone::GLContext> context = phone::GLContext::create())
        : context_(std::move(context)), width_(width), height_(height) {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, rbo_);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
    }
    ~GLFrame() {
        glDeleteRenderbuffers(2, rbo_);
        glDeleteFramebuffers(1, &fbo_);
    }
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

    // Installs the frame as the Director's view in points of the same size.
    void install(Director* director) {
        director->setDefaultFrameBuffer(fbo_);
        director->setOpenGLView(Size(static_cast<float>(width_), static_cast<float>(height_)));
    }

    // Makes the frame GL's frame buffer again, to read it.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    // RGBA of the pixel at (x, y), origin bottom left.
    uint32_t pixel(int x, int y) const {
        bind();
        uint8_t rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (uint32_t(rgba[0]) << 24) | (uint32_t(rgba[1]) << 16) | (uint32_t(rgba[2]) << 8) | rgba[3];
    }
    std::vector<uint8_t> pixels() const {
        std::vector<uint8_t> data(static_cast<size_t>(width_ * height_ * 4));
        bind();
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
        return data;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::shared_ptr<phone::GLContext> context_;
    int width_, height_;
    GLuint fbo_ = 0;
    GLuint rbo_[2] = {0, 0};
};

// Channels of an RGBA word within a tolerance.
inline bool near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xff), e = static_cast<int>((expected >> shift) & 0xff);
        if (a - e > tolerance || e - a > tolerance) return false;
    }
    return true;
}

}  // namespace quillon::testing
