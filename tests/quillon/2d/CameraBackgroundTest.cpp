// What a camera sees: the frustum test of boxes, and the background brushes of its pass (the
// sky box filling the frame from a cube texture turned with the camera).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameSceneFixture.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLCameraBackgroundBrush.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTextureCube.h"

using namespace quillon;
using quillon::testing::FrameSceneTest;

namespace {

class CameraTest : public FrameSceneTest {
protected:
    CameraTest() : FrameSceneTest(32, 24, 10.0) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
        dir = std::filesystem::temp_directory_path() / ("ql-sky-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        FrameSceneTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Six one-colour faces in the order +X, -X, +Y, -Y, +Z, -Z.
    std::vector<std::string> writeFaces() {
        std::vector<std::string> paths;
        for (int i = 0; i < 6; ++i) {
            const uint32_t c = kFaceColours[i];
            std::vector<unsigned char> px(8 * 8 * 4);
            for (size_t p = 0; p < 64; ++p) {
                px[p * 4] = static_cast<unsigned char>(c >> 24);
                px[p * 4 + 1] = static_cast<unsigned char>(c >> 16);
                px[p * 4 + 2] = static_cast<unsigned char>(c >> 8);
                px[p * 4 + 3] = 255;
            }
            paths.push_back((dir / ("face" + std::to_string(i) + ".png")).string());
            phone::Image::fromRGBA(8, 8, px.data())->writeToFile(paths.back());
        }
        return paths;
    }
    // The face the view direction (0, 0, -1) of a camera's turn points at.
    static int faceSeenBy(const Camera* camera) {
        Mat4 m = camera->getNodeToWorldTransform();
        const float d[3] = {-m.m[8], -m.m[9], -m.m[10]};
        int axis = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::fabs(d[i]) > std::fabs(d[axis])) axis = i;
        }
        return axis * 2 + (d[axis] < 0 ? 1 : 0);
    }
    static constexpr uint32_t kFaceColours[6] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF,
                                                 0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF};
    std::filesystem::path dir;
};

// A full-frame quad at clip depth z in one colour, through whatever depth state is set.
void fillAtDepth(float z, const GLfloat* color) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    program->use();
    program->setUniformsForBuiltins(Mat4::IDENTITY);
    program->setUniformLocationWith4fv(program->getUniformLocation("u_color"), color, 1);
    const GLfloat v[] = {-1, -1, z, 1, -1, z, 1, 1, z, -1, 1, z};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL::bindVAO(0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, v);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

AABB box(float x0, float y0, float z0, float x1, float y1, float z1) { return AABB(Vec3(x0, y0, z0), Vec3(x1, y1, z1)); }

}  // namespace

TEST_F(CameraTest, BoxesOutsideOnePlaneOfTheViewAreNotVisible) {
    director->setProjection(Director::Projection::_2D);  // 32 x 24 points, z from -1024 to 1024
    Camera* camera = Camera::create();
    const struct {
        AABB box;
        bool visible;
        const char* what;
    } cases[] = {
        {box(4, 4, 0, 10, 10, 0), true, "inside"},
        {box(-20, 4, 0, -1, 10, 0), false, "wholly left"},
        {box(40, 4, 0, 50, 10, 0), false, "wholly right"},
        {box(4, 30, 0, 10, 40, 0), false, "wholly above"},
        {box(-5, -5, 0, 5, 5, 0), true, "straddling the bottom-left corner"},
        {box(-100, -100, -10, 100, 100, 10), true, "around the whole view"},
        {box(4, 4, -2000, 10, 10, -1500), false, "beyond the far plane"},
        {box(4, 4, 1500, 10, 10, 2000), false, "behind the near plane"},
        {box(4, 4, -1500, 10, 10, 0), true, "through the far plane"},
    };
    for (const auto& c : cases) EXPECT_EQ(camera->isVisibleInFrustum(&c.box), c.visible) << c.what;
    EXPECT_FALSE(camera->isVisibleInFrustum(nullptr));

    // Moving the camera rebuilds the planes at the next test.
    const AABB here = box(4, 4, 0, 10, 10, 0), there = box(104, 4, 0, 110, 10, 0);
    camera->setPosition(100, 0);
    EXPECT_FALSE(camera->isVisibleInFrustum(&here));
    EXPECT_TRUE(camera->isVisibleInFrustum(&there));

    // A perspective camera sees what lies in front of it and nothing behind the eye.
    director->setProjection(Director::Projection::_3D);
    Camera* eye = Camera::create();
    const AABB centre = box(10, 8, -1, 20, 16, 1), behind = box(10, 8, 500, 20, 16, 600);
    const AABB farAway = box(10, 8, -9000, 20, 16, -8000);
    EXPECT_TRUE(eye->isVisibleInFrustum(&centre));
    EXPECT_FALSE(eye->isVisibleInFrustum(&behind));
    EXPECT_FALSE(eye->isVisibleInFrustum(&farAway));
}

TEST_F(CameraTest, TheDepthBrushResetsOnlyDepthAndPutsBackTheStateItFound) {
    director->setProjection(Director::Projection::_2D);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->applyDefaultFrameBuffer();
    glViewport(0, 0, 32, 24);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 1, 1);
    glClearDepthf(0);  // nothing passes a less-than test against this
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glStencilMask(0x0F);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);

    CameraBackgroundBrush::createDepthBrush(1.0f)->drawBackground(nullptr);
    EXPECT_TRUE(pixelIs(16, 12, 0x0000FFFF, 3));  // colour untouched
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2]);
    EXPECT_FALSE(colorMask[3]);
    GLint stencilMask = 0, depthFunc = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    EXPECT_EQ(stencilMask & 0xFF, 0x0F);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_GREATER);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);

    // The depth is now the far plane everywhere: a quad anywhere nearer passes a less-than test.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const GLfloat red[] = {1, 0, 0, 1}, green[] = {0, 1, 0, 1};
    fillAtDepth(0.8f, red);
    EXPECT_TRUE(pixelIs(16, 12, 0xFF0000FF, 3));
    // A brush of depth 0 writes the middle of the range: behind it fails, in front passes.
    CameraBackgroundBrush::createDepthBrush(0.0f)->drawBackground(nullptr);
    fillAtDepth(0.5f, green);
    EXPECT_TRUE(pixelIs(16, 12, 0xFF0000FF, 3));
    fillAtDepth(-0.5f, green);
    EXPECT_TRUE(pixelIs(16, 12, 0x00FF00FF, 3));
    glDisable(GL_DEPTH_TEST);
    glStencilMask(0xFFFFFFFF);
}

// The depth brush beside a plain full-viewport quad drawn at its depth with colour writes off and
// the depth test passing always, in states that clip, cull, offset or move that quad: the same
// depth left in the same pixels, and the scissor and depth clear state as they were found.
TEST_F(CameraTest, TheDepthBrushLeavesTheDepthItsQuadWouldInEveryState) {
    director->setProjection(Director::Projection::_2D);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->applyDefaultFrameBuffer();
    const auto quadAsBrush = [](float depth) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
        const GLfloat white[] = {1, 1, 1, 1};
        fillAtDepth(depth, white);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
    };
    const struct {
        const char* what;
        float depth;
        std::function<void()> state;
    } cases[] = {
        {"the whole frame", 1, [] {}},
        {"part of the frame", 1, [] { glViewport(4, 2, 20, 12); }},
        {"a scissor box across the viewport's edge", 1,
         [] {
             glViewport(4, 2, 20, 12);
             glEnable(GL_SCISSOR_TEST);
             glScissor(10, -4, 30, 14);
         }},
        {"a scissor box off the viewport", 1,
         [] {
             glViewport(0, 0, 16, 12);
             glEnable(GL_SCISSOR_TEST);
             glScissor(20, 14, 10, 10);
         }},
        {"the stencil test passing on the left half", 1,
         [] {
             glEnable(GL_STENCIL_TEST);
             glStencilFunc(GL_EQUAL, 1, 0xFF);
         }},
        {"front faces culled", 1,
         [] {
             glEnable(GL_CULL_FACE);
             glCullFace(GL_FRONT);
         }},
        {"clockwise faces in front, back faces culled", 1,
         [] {
             glEnable(GL_CULL_FACE);
             glFrontFace(GL_CW);
         }},
        {"a polygon offset", 1,
         [] {
             glEnable(GL_POLYGON_OFFSET_FILL);
             glPolygonOffset(0, -64);
         }},
        {"the depth range's near half", 1, [] { glDepthRangef(0, 0.5f); }},
        {"a brush at depth 0", 0, [] {}},
    };
    const auto reset = [] {
        glViewport(0, 0, 32, 24);
        glDisable(GL_SCISSOR_TEST);
        glScissor(1, 2, 3, 4);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthRangef(0, 1);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    };
    // Depth 0 everywhere but the stencil 1 on the left half, then the case's state and its
    // brush or quad; then, in plain state, red where the far value was left, green where the
    // middle of the range was (blue where neither).
    const auto picture = [&](const auto& c, bool brush, GLint* scissorAfter, GLfloat* clearDepthAfter) {
        reset();
        glDisable(GL_BLEND);
        glClearColor(0, 0, 1, 1);
        glClearDepthf(0);
        glClearStencil(0);
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 16, 24);
        glClearStencil(1);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        glScissor(1, 2, 3, 4);
        glDisable(GL_SCISSOR_TEST);
        glClearDepthf(0.25f);

        c.state();
        if (brush) {
            CameraBackgroundBrush::createDepthBrush(c.depth)->drawBackground(nullptr);
        } else {
            quadAsBrush(c.depth);
        }
        scissorAfter[4] = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, scissorAfter);
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, clearDepthAfter);

        reset();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_EQUAL);
        const GLfloat red[] = {1, 0, 0, 1}, green[] = {0, 1, 0, 1};
        fillAtDepth(1, red);
        fillAtDepth(0, green);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        return frame->pixels();
    };
    for (const auto& c : cases) {
        GLint brushScissor[5], quadScissor[5];
        GLfloat brushClearDepth = 0, quadClearDepth = 0;
        const std::vector<uint8_t> byBrush = picture(c, true, brushScissor, &brushClearDepth);
        const std::vector<uint8_t> byQuad = picture(c, false, quadScissor, &quadClearDepth);
        EXPECT_TRUE(byBrush == byQuad) << c.what;
        EXPECT_TRUE(std::equal(brushScissor, brushScissor + 5, quadScissor)) << c.what;
        EXPECT_EQ(brushClearDepth, quadClearDepth) << c.what;
    }
    // What the cases show, read off two of them: the whole frame far, and only the box where
    // scissor and viewport meet.
    GLint scissor[5];
    GLfloat clearDepth;
    picture(cases[0], true, scissor, &clearDepth);
    for (auto [x, y] : {std::pair{0, 0}, {31, 23}, {16, 12}}) EXPECT_TRUE(pixelIs(x, y, 0xFF0000FF, 3));
    picture(cases[2], true, scissor, &clearDepth);
    EXPECT_TRUE(pixelIs(12, 6, 0xFF0000FF, 3));  // inside both
    EXPECT_TRUE(pixelIs(6, 6, 0x0000FFFF, 3));   // in the viewport, left of the box
    EXPECT_TRUE(pixelIs(26, 6, 0x0000FFFF, 3));  // in the box, right of the viewport
    reset();
}

TEST_F(CameraTest, BrushesReportTheirKinds) {
    EXPECT_EQ(CameraBackgroundBrush::createNoneBrush()->getBrushType(), CameraBackgroundBrush::BrushType::NONE);
    EXPECT_EQ(CameraBackgroundBrush::createDepthBrush(1)->getBrushType(), CameraBackgroundBrush::BrushType::DEPTH);
    const std::vector<std::string> f = writeFaces();
    auto* sky = CameraBackgroundSkyBoxBrush::create(f[0], f[1], f[2], f[3], f[4], f[5]);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getBrushType(), CameraBackgroundBrush::BrushType::SKYBOX);
    EXPECT_TRUE(sky->isValid());
    EXPECT_NE(sky->getTexture(), nullptr);
    // Any face that cannot be read refuses the brush.
    EXPECT_EQ(CameraBackgroundSkyBoxBrush::create(f[0], f[1], f[2], f[3], f[4], (dir / "missing.png").string()),
              nullptr);
}

TEST_F(CameraTest, TheSkyBoxFillsTheFrameWithTheFaceTheCameraLooksAt) {
    director->setProjection(Director::Projection::_2D);
    director->setClearColor(Color4F(0, 0, 0, 1));
    const std::vector<std::string> f = writeFaces();
    auto* scene = Scene::create();
    Camera* camera = scene->getDefaultCamera();
    camera->setBackgroundBrush(CameraBackgroundSkyBoxBrush::create(f[0], f[1], f[2], f[3], f[4], f[5]));
    director->runWithScene(scene);
    step();
    // Straight ahead is -Z; every pixel samples near that direction, so the whole frame is that face.
    EXPECT_TRUE(pixelIs(16, 12, kFaceColours[5], 3));
    EXPECT_TRUE(pixelIs(6, 5, kFaceColours[5], 3));
    EXPECT_TRUE(pixelIs(26, 19, kFaceColours[5], 3));
    EXPECT_GE(director->getRenderer()->getDrawnBatches(), 1);
    EXPECT_GE(director->getRenderer()->getDrawnVertices(), 8);
    // The state it leaves is what the default state block believes.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(RenderState::StateBlock::_defaultState->isCullFace());
    EXPECT_EQ(RenderState::StateBlock::_defaultState->getDepthFunction(), static_cast<GLenum>(GL_ALWAYS));

    // Moving without turning shows the same sky.
    camera->setPosition3D(Vec3(500, -300, 40));
    step();
    EXPECT_TRUE(pixelIs(16, 12, kFaceColours[5], 3));

    // Turning shows the face the camera now faces.
    for (const Vec3& turn : {Vec3(0, 90, 0), Vec3(0, -90, 0), Vec3(90, 0, 0), Vec3(0, 180, 0)}) {
        camera->setRotation3D(turn);
        step();
        const int face = faceSeenBy(camera);
        EXPECT_NE(face, 5);
        EXPECT_TRUE(pixelIs(16, 12, kFaceColours[face], 3)) << "turned " << turn.x << ", " << turn.y;
    }

    // An inactive sky box draws nothing: the clear colour shows.
    static_cast<CameraBackgroundSkyBoxBrush*>(camera->getBackgroundBrush())->setActived(false);
    step();
    EXPECT_TRUE(pixelIs(16, 12, 0x000000FF, 3));
}

TEST_F(CameraTest, TheSkyBoxDrawsFromPlainBuffersToo) {
    Configuration::getInstance()->setPlainBuffersForced(true);  // before the brush makes its buffers
    director->setProjection(Director::Projection::_2D);
    const std::vector<std::string> f = writeFaces();
    auto* scene = Scene::create();
    Camera* camera = scene->getDefaultCamera();
    camera->setBackgroundBrush(CameraBackgroundSkyBoxBrush::create(f[0], f[1], f[2], f[3], f[4], f[5]));
    camera->setRotation3D(Vec3(0, 90, 0));
    director->runWithScene(scene);
    step();
    EXPECT_TRUE(pixelIs(16, 12, kFaceColours[faceSeenBy(camera)], 3));
    Configuration::getInstance()->setPlainBuffersForced(false);
}
