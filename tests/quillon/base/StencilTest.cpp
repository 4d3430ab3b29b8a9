/*
 * Checks nested stencil clipping by drawing shapes and reading pixels back from a 40 by 40 frame.
 * Each manager is taken through onBeforeVisit, its shape, onAfterDrawStencil, its children and
 * onAfterVisit, and the inner cycle lies wholly among the outer one's children. The current layer
 * is static and shared by the managers, so each begin needs its end, the inner one first.
 */
#include <gtest/gtest.h>

#include "tests/quillon/2d/FrameSceneFixture.h"
#include "quillon/base/QLStencilStateManager.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"

using namespace quillon;
using quillon::testing::near;
using quillon::testing::FrameSceneTest;

namespace {
class StencilTest : public FrameSceneTest {
protected:
    StencilTest() : FrameSceneTest(40, 40, 10.0) {}

    void SetUp() override {
        // Leaves before the GL calls below if the base fixture failed to set up.
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Fills a rectangle given in clip coordinates with a colour, through the current stencil state.
    void fill(float x0, float y0, float x1, float y1, const GLfloat* color) {
        // With both matrices at identity the corners pass through as clip coordinates. The two
        // pops at the end restore what the scene had.
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
        program->use();
        program->setUniformsForBuiltins();
        program->setUniformLocationWith4fv(program->getUniformLocation("u_color"), color, 1);
        const GLfloat v[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        // With no buffer bound, GL reads the vertices from the local array, which therefore has to
        // live until the draw call.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, v);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    }
};
const GLfloat kWhite[4] = {1, 1, 1, 1};
const GLfloat kRed[4] = {1, 0, 0, 1};
}  // namespace

TEST_F(StencilTest, NestedClippingIntersectsTheShapesAndInvertedShowsOutside) {
    for (bool inverted : {false, true}) {
        // Wipes the colours and stencil bits of the previous pass, which would otherwise show in
        // this one.
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        StencilStateManager outer, inner;
        inner.setInverted(inverted);
        outer.onBeforeVisit();
        EXPECT_EQ(StencilStateManager::getCurrentLayer(), 0);
        EXPECT_EQ(outer.getLayerMaskAndBelow(), 1u);
        fill(-1, -1, 0, 1, kWhite);  // the left half
        outer.onAfterDrawStencil();
        inner.onBeforeVisit();
        // Layer 1 owns bit 2, and with the outer layer's bit 1 below it the mask is 3.
        EXPECT_EQ(inner.getLayerMaskAndBelow(), 3u);
        fill(-1, 0, 1, 1, kWhite);  // the top half
        inner.onAfterDrawStencil();
        fill(-1, -1, 1, 1, kRed);  // the children: everything red
        inner.onAfterVisit();
        outer.onAfterVisit();
        EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        // Rows count from the bottom, so (10, 30) is clip (-0.5, 0.5), inside both shapes.
        const uint32_t topLeft = frame->pixel(10, 30), bottomLeft = frame->pixel(10, 10);
        const uint32_t topRight = frame->pixel(30, 30), bottomRight = frame->pixel(30, 10);
        // Red survives where the left and top halves meet, or, with the inner one inverted, in the
        // left half outside the top.
        EXPECT_TRUE(near(topLeft, inverted ? 0x000000FF : 0xFF0000FF)) << std::hex << topLeft;
        EXPECT_TRUE(near(bottomLeft, inverted ? 0xFF0000FF : 0x000000FF)) << std::hex << bottomLeft;
        EXPECT_TRUE(near(topRight, 0x000000FF)) << std::hex << topRight;  // the shapes draw no colour
        EXPECT_TRUE(near(bottomRight, 0x000000FF)) << std::hex << bottomRight;
    }
}
