#pragma once
// A real GL frame for renderer tests: one headless ES 2 context for the test program, a
// 64 x 64 frame buffer with depth and stencil, a renderer and a scheduler. No Director runs, so
// the projection is the identity: tests place geometry in clip space, through ndc(). EGL failing
// to start fails the test loudly. Assertions throw through ThrowingAssertions (MathTestSupport.h).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramStateCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"
#include "tests/quillon/2d/GLFrame.h"
#include "tests/quillon/math/MathTestSupport.h"

namespace quillon {
namespace test {

inline const std::shared_ptr<phone::GLContext>& sharedContextHandle() {
    static std::shared_ptr<phone::GLContext> context = phone::GLContext::create();  // throws: fails loudly
    return context;
}
inline phone::GLContext& sharedContext() {
    sharedContextHandle()->makeCurrent();
    return *sharedContextHandle();
}

using RGBA = std::array<int, 4>;

class GLFrameTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override { setUpFrame(false); }

    void setUpFrame(bool plainBuffers) {
        sharedContext();
        Configuration::getInstance()->gatherGPUInfo();
        Configuration::getInstance()->setPlainBuffersForced(plainBuffers);
        ASSERT_EQ(Director::getInstanceIfExists(), nullptr);
        scheduler = new Scheduler();
        // Start from GL's defaults whatever an earlier test left, so the cache's reset matches GL.
        glext::bindVertexArray(0);
        for (int i = 0; i < 16; ++i) glDisableVertexAttribArray(i);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glActiveTexture(GL_TEXTURE0);
        GL::resetStateCache();
        RenderState::initialize();

        frame = std::make_unique<quillon::testing::GLFrame>(kSize, kSize, sharedContextHandle());
        ASSERT_TRUE(frame->complete());
        glViewport(0, 0, kSize, kSize);

        renderer = new Renderer();
        renderer->initGLView();
    }

    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        delete renderer;
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        RenderState::finalize();
        frame.reset();
        GL::resetStateCache();
        Configuration::getInstance()->setPlainBuffersForced(false);
        scheduler->release();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The pixel at (x, y), y counted from the bottom as GL does.
    RGBA pixel(int x, int y) const {
        unsigned char p[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    Scheduler* scheduler = nullptr;
    Renderer* renderer = nullptr;
    std::unique_ptr<quillon::testing::GLFrame> frame;
};

// Frame pixels (0..64) to clip space.
inline float ndc(float pixels) { return pixels / 32.0f - 1.0f; }

inline ::testing::AssertionResult near(const RGBA& got, const RGBA& want, int tolerance = 3) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "got (" << got[0] << "," << got[1] << "," << got[2] << ","
                                                 << got[3] << ") want (" << want[0] << "," << want[1] << ","
                                                 << want[2] << "," << want[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test
}  // namespace quillon
