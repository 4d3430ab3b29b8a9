// The phone's GL context and drawable: a headless ES 2 context, renderbuffer storage in the
// drawable's format, and present handing the frame, top row first, to the drawable.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "phone/gl/GLContext.h"
#include "phone/gl/GLDrawable.h"

TEST(GLContext, StartsAnES2ContextHeadless) {
    auto context = phone::GLContext::create();  // throws when EGL is missing: the test fails loudly
    ASSERT_TRUE(context->isCurrent());
    EXPECT_TRUE(context->platform() == "surfaceless" || context->platform() == "pbuffer");
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES", 0), 0u) << version;
    EXPECT_TRUE(context->hasExtension("GL_OES_vertex_array_object"));
    phone::GLContext::clearCurrent();
    EXPECT_FALSE(context->isCurrent());
    EXPECT_TRUE(context->makeCurrent());
}

TEST(GLDrawable, PresentsTheBoundFrameTopRowFirstInTheRequestedFormat) {
    auto context = phone::GLContext::create();
    for (auto format : {phone::GLColorFormat::RGBA8, phone::GLColorFormat::RGB565}) {
        auto drawable = std::make_shared<phone::GLDrawable>(8, 4, format, 2.0);
        GLuint fbo = 0, rb = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        ASSERT_TRUE(context->renderbufferStorage(GL_RENDERBUFFER, drawable));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        GLint green = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_GREEN_SIZE, &green);
        EXPECT_EQ(green, format == phone::GLColorFormat::RGB565 ? 6 : 8);

        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 8, 1);  // the bottom GL row
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        int seen = 0;
        drawable->setPresentCallback([&](const phone::ImagePtr&) { ++seen; });
        ASSERT_TRUE(context->presentRenderbuffer(GL_RENDERBUFFER));
        ASSERT_NE(drawable->contents(), nullptr);
        EXPECT_EQ(seen, 1);
        EXPECT_DOUBLE_EQ(drawable->contents()->scale(), 2.0);
        EXPECT_GT(drawable->contents()->pixelColor(3, 3).green, 0.95) << "GL's bottom row is the image's last";
        EXPECT_LT(drawable->contents()->pixelColor(3, 0).green, 0.05);
        glDeleteRenderbuffers(1, &rb);
        glDeleteFramebuffers(1, &fbo);
    }
    // A renderbuffer no drawable gave storage to cannot be presented.
    GLuint stray = 0;
    glGenRenderbuffers(1, &stray);
    glBindRenderbuffer(GL_RENDERBUFFER, stray);
    EXPECT_FALSE(context->presentRenderbuffer(GL_RENDERBUFFER));
    glDeleteRenderbuffers(1, &stray);
}

// Translucent drawing leaves alpha below 255 in the frame buffer; the frame read back (for a
// PNG or a present) is what a screen shows, opaque, and presenting reads the same.
TEST(GLDrawable, FramesReadBackOpaqueAsAScreenShowsThem) {
    auto context = phone::GLContext::create();
    auto drawable = std::make_shared<phone::GLDrawable>(4, 4);
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    ASSERT_TRUE(context->renderbufferStorage(GL_RENDERBUFFER, drawable));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    glClearColor(0.25f, 0, 0, 0.5f);  // premultiplied: half-transparent half red
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->presentRenderbuffer(GL_RENDERBUFFER));
    for (const phone::ImagePtr& frame : {phone::GLContext::readFramebuffer(4, 4), drawable->contents()}) {
        ASSERT_NE(frame, nullptr);
        const auto c = frame->pixelColor(1, 1);
        EXPECT_DOUBLE_EQ(c.alpha, 1.0);
        EXPECT_NEAR(c.red, 0.25, 0.01);
        EXPECT_NEAR(c.green, 0, 0.01);
    }
    glDeleteRenderbuffers(1, &rb);
    glDeleteFramebuffers(1, &fbo);
}

// The frame is put upright in the image's own bitmap: rows swapped in place (an odd count keeps
// its middle row where it is) and each pixel's red and blue where the image keeps them.
TEST(GLDrawable, ReadsAnOddNumberOfRowsUprightWithTheirColours) {
    auto context = phone::GLContext::create();
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 5, 3);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glEnable(GL_SCISSOR_TEST);
    const float rowColours[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};  // GL rows, bottom first
    for (int y = 0; y < 3; ++y) {
        glScissor(0, y, 5, 1);
        glClearColor(rowColours[y][0], rowColours[y][1], rowColours[y][2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    const phone::ImagePtr frame = phone::GLContext::readFramebuffer(5, 3);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x : {0, 4}) {
            const auto c = frame->pixelColor(x, y);
            const float* want = rowColours[2 - y];
            EXPECT_NEAR(c.red, want[0], 0.01) << x << "," << y;
            EXPECT_NEAR(c.green, want[1], 0.01) << x << "," << y;
            EXPECT_NEAR(c.blue, want[2], 0.01) << x << "," << y;
        }
    }
    glDeleteRenderbuffers(1, &rb);
    glDeleteFramebuffers(1, &fbo);
}

// Every pixel of the frame read back is GL's own colour, rows turned over and alpha 255, in
// either colour format and for an even and an odd number of rows.
TEST(GLDrawable, ReadsEveryPixelAsGLHoldsItUprightAndOpaque) {
    auto context = phone::GLContext::create();
    for (GLenum storage : {GLenum(GL_RGBA8_OES), GLenum(GL_RGB565)}) {
        for (int height : {6, 7}) {
            const int width = 9;
            GLuint fbo = 0, rb = 0;
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            // A different colour and alpha in every pixel.
            glEnable(GL_SCISSOR_TEST);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    glScissor(x, y, 1, 1);
                    glClearColor(x / 8.f, y / 6.f, ((x * 7 + y * 3) % 11) / 10.f, ((x + y) % 4) / 3.f);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
            }
            glDisable(GL_SCISSOR_TEST);
            std::vector<uint8_t> gl(static_cast<size_t>(width * height * 4));
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
            const phone::ImagePtr frame = phone::GLContext::readFramebuffer(width, height);
            ASSERT_NE(frame, nullptr);
            const std::vector<uint8_t> shown = frame->rgbaPixels();
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint8_t* want = &gl[static_cast<size_t>(((height - 1 - y) * width + x) * 4)];
                    const uint8_t* got = &shown[static_cast<size_t>((y * width + x) * 4)];
                    EXPECT_EQ(got[0], want[0]) << storage << " " << x << "," << y;
                    EXPECT_EQ(got[1], want[1]) << storage << " " << x << "," << y;
                    EXPECT_EQ(got[2], want[2]) << storage << " " << x << "," << y;
                    EXPECT_EQ(got[3], 255) << storage << " " << x << "," << y;
                }
            }
            glDeleteRenderbuffers(1, &rb);
            glDeleteFramebuffers(1, &fbo);
        }
    }
}
