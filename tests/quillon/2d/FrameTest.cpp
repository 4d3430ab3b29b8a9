/*
 * Draws layers, shapes and outlines into a small off-screen frame and reads single pixels back,
 * along with checks of buffer counts and node state. The scene tests build a scene, hand it to the
 * Director and call step(), which moves the clock and runs one update and draw, so a change to a
 * node shows in the pixels only after the next step. The polyline test draws straight into the
 * frame buffer without a scene, and the atlas test looks at node state alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FrameSceneFixture.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLAtlasNode.h"
#include "quillon/2d/QLDrawingPrimitives.h"
#include "quillon/2d/QLDrawNode.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"
#include "tests/support/FailingRealloc.h"

using namespace quillon;
using quillon::testing::FlatFrameTest;

namespace {
// Points and pixels coincide in this 64 x 48 frame, so node coordinates can be read as pixel
// positions, with the origin at the bottom left.
class FrameTest : public FlatFrameTest {
protected:
    FrameTest() : FlatFrameTest(64, 48, 50.0) {}
};
}  // namespace

TEST_F(FrameTest, LayersShapesAndAMovingNodeDrawFrameByFrame) {
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    // Gradient over the right half: red on top, green at the bottom.
    auto* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255));
    gradient->setContentSize(Size(32, 48));
    gradient->setPosition(32, 0);
    scene->addChild(gradient);
    // A white 8 x 8 square drawn at the origin of a node the test moves by actions.
    auto* shapes = DrawNode::create();
    const Vec2 square[4] = {Vec2(0, 0), Vec2(8, 0), Vec2(8, 8), Vec2(0, 8)};
    shapes->drawPolygon(square, 4, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
    shapes->setPosition(2, 2);
    scene->addChild(shapes);
    shapes->runAction(MoveBy::create(1, Vec2(16, 0)));

    director->runWithScene(scene);
    step(0.1);  // zero time step; the scene enters and draws
    EXPECT_TRUE(pixelIs(16, 24, 0x0000FFFF));  // the blue layer
    // Each check accepts two neighbouring shades. A linear blend over 48 rows gives red 255 * 46.5
    // / 48 = 247 at row 46, which passes as 0xF5 (245) within the tolerance of 2.
    EXPECT_TRUE(pixelIs(48, 46, 0xFA0500FF) || pixelIs(48, 46, 0xF50A00FF));
    EXPECT_TRUE(pixelIs(48, 1, 0x05FA00FF) || pixelIs(48, 1, 0x0AF500FF));
    EXPECT_TRUE(pixelIs(5, 5, 0xFFFFFFFF));  // the square at its start
    EXPECT_TRUE(pixelIs(13, 5, 0x0000FFFF));

    step(0.1);  // the move's first tick: t = 0
    // The tick at t = 0 adds no time, so these five steps alone make up the half second: 2 + 16 *
    // 0.5 = 10. The square then covers x from 10 to 18, and pixel 5 shows the blue layer again.
    for (int i = 0; i < 5; ++i) step(0.1);  // elapsed 0.5: moved by 8
    EXPECT_FLOAT_EQ(shapes->getPositionX(), 10);
    EXPECT_TRUE(pixelIs(13, 5, 0xFFFFFFFF));
    EXPECT_TRUE(pixelIs(5, 5, 0x0000FFFF));
    for (int i = 0; i < 5; ++i) step(0.1);
    EXPECT_FLOAT_EQ(shapes->getPositionX(), 18);
    EXPECT_TRUE(pixelIs(21, 5, 0xFFFFFFFF));
}

TEST_F(FrameTest, ABorderedPolygonIsDrawnOverItsFill) {
    auto* scene = Scene::create();
    auto* shapes = DrawNode::create();
    const Vec2 square[4] = {Vec2(10, 10), Vec2(40, 10), Vec2(40, 40), Vec2(10, 40)};
    shapes->drawPolygon(square, 4, Color4F(1, 0, 0, 1), 3, Color4F(0, 1, 0, 1));
    // The fill is a fan of 4 - 2 = 2 triangles, 6 vertices, and the border adds 6 for each of the
    // 4 edges: 6 + 24 = 30.
    EXPECT_EQ(shapes->getBufferCount(), 30);
    // One vertex cannot make a polygon; nothing is written past the buffer.
    shapes->drawPolygon(square, 1, Color4F(1, 0, 0, 1), 3, Color4F(0, 1, 0, 1));
    EXPECT_EQ(shapes->getBufferCount(), 30);
    scene->addChild(shapes);
    director->runWithScene(scene);
    step(0.1);
    EXPECT_TRUE(pixelIs(25, 25, 0xFF0000FF));  // fill
    EXPECT_TRUE(pixelIs(25, 10, 0x00FF00FF));  // on the border
    EXPECT_TRUE(pixelIs(25, 4, 0x000000FF));   // outside
}

namespace {
// An atlas node that fills its first quad with the whole texture.
class OneTileAtlas : public AtlasNode {
public:
    // The override is required of a concrete atlas node, because the base version raises an
    // assertion.
    void updateAtlasValues() override { setQuadsToDraw(1); }
};

// Makes an opaque white texture that the caller owns and must release. With alpha at 255 the bytes
// are the same in both modes, so the premultiplied flag is the only difference between two
// textures of one size.
Texture2D* solidTexture(int w, int h, bool premultiplied) {
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 255);
    auto* image = new Image();
    image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), w, h, 8, premultiplied);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    return texture;
}
}  // namespace

TEST_F(FrameTest, AtlasNodesFollowTheirTexturesAlphaMode) {
    Texture2D* premultiplied = solidTexture(32, 16, true);
    Texture2D* straight = solidTexture(32, 16, false);
    auto* node = new OneTileAtlas();
    ASSERT_TRUE(node->initWithTexture(premultiplied, 8, 8, 4));
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::PREMULTIPLIED_OVER);
    EXPECT_TRUE(node->isOpacityModifyRGB());
    // Tiles of 8 x 8 in a 32 x 16 texture give 32 / 8 = 4 in a row and 16 / 8 = 2 in a column.
    EXPECT_EQ(node->getItemsPerRow(), 4);
    EXPECT_EQ(node->getItemsPerColumn(), 2);
    node->setOpacity(128);
    node->setColor(Color3B(200, 100, 50));
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
    // With premultiplied alpha the displayed colour is scaled by the opacity, 200 * 128 / 255 =
    // 100, while getColor() still returns the colour that was set.
    EXPECT_EQ(node->getDisplayedColor(), Color3B(100, 50, 25));
    node->setTexture(straight);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::STRAIGHT_OVER);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    EXPECT_FALSE(node->initWithTexture(nullptr, 8, 8, 4));
    // The qualified call bypasses the override in OneTileAtlas and reaches the base version.
    EXPECT_THROW(static_cast<AtlasNode*>(node)->AtlasNode::updateAtlasValues(), quillon::testing::AssertionRaised);
    node->release();
    premultiplied->release();
    straight->release();
}

TEST_F(FrameTest, PolylinesDrawOpaqueWhiteOutlines) {
    // Unbinding first makes the test depend on applyDefaultFrameBuffer(): without it the line
    // would land outside the frame that pixelIs() reads.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    director->applyDefaultFrameBuffer();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    EXPECT_FALSE(DrawingPrimitives::isReady());
    // The half-pixel offset runs the line through the pixel centres of row 20, so it does not fall
    // on the border between two rows.
    const Vec2 line[2] = {Vec2(4.5f, 20.5f), Vec2(60.5f, 20.5f)};
    DrawingPrimitives::drawPolyline(line, 2, false);
    EXPECT_TRUE(DrawingPrimitives::isReady());
    EXPECT_TRUE(pixelIs(30, 20, 0xFFFFFFFF));
    EXPECT_TRUE(pixelIs(30, 30, 0x000000FF));
    // The first draw makes the shader ready; releasing it restores the state that the test began
    // with.
    DrawingPrimitives::releaseShader();
    EXPECT_FALSE(DrawingPrimitives::isReady());
}

TEST_F(FrameTest, APolygonThatFindsNoMemoryIsRefusedAndTheNodeKeepsItsBuffer) {
    auto* scene = Scene::create();
    auto* shapes = DrawNode::create();
    const int startCapacity = shapes->getBufferCapacity();
    std::vector<Vec2> ring;
    for (int i = 0; i < 600; ++i) {
        const double a = 2 * M_PI * i / 600;
        ring.emplace_back(static_cast<float>(32 + 20 * std::cos(a)), static_cast<float>(24 + 20 * std::sin(a)));
    }
    // 600 corners make 598 triangles, 1794 vertices.
    const int needed = 3 * (600 - 2);  // the fan's vertices
    {
        // The grow asks for the capacity plus the larger of it and what is needed.
        quillon_test::FailingRealloc fail(sizeof(ColoredTexturedVertex2D) *
                                          static_cast<size_t>(startCapacity + std::max(startCapacity, needed)));
        shapes->drawPolygon(ring.data(), 600, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
        EXPECT_EQ(fail.failures(), 1);
    }
    // A failed grow must leave capacity and count as they were, so that the old buffer still
    // serves the small square drawn next.
    EXPECT_EQ(shapes->getBufferCapacity(), startCapacity);
    EXPECT_EQ(shapes->getBufferCount(), 0);
    const Vec2 square[4] = {Vec2(2, 2), Vec2(10, 2), Vec2(10, 10), Vec2(2, 10)};
    shapes->drawPolygon(square, 4, Color4F(1, 0, 0, 1), 0, Color4F(0, 0, 0, 0));
    EXPECT_EQ(shapes->getBufferCount(), 6);
    scene->addChild(shapes);
    director->runWithScene(scene);
    step(0.1);
    EXPECT_TRUE(pixelIs(5, 5, 0xFF0000FF));
    EXPECT_TRUE(pixelIs(32, 24, 0x000000FF)) << "the refused polygon is not drawn";

    // With memory available again the same ring is accepted, and its vertices follow the 6 of the
    // square.
    shapes->drawPolygon(ring.data(), 600, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
    EXPECT_EQ(shapes->getBufferCount(), 6 + needed);
    step(0.1);
    EXPECT_TRUE(pixelIs(32, 24, 0xFFFFFFFF));
}

namespace {
// Runs each test with vertex array objects (false) and with plain buffers forced (true).
class DrawNodePaths : public FrameTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        FrameTest::TearDown();
        // The setting lives in a shared instance and would carry over into later tests. It is
        // cleared after the Director's end, so it holds for the whole engine run.
        Configuration::getInstance()->setPlainBuffersForced(false);
    }
};
}  // namespace

TEST_P(DrawNodePaths, PolygonsDrawThroughVertexArraysOrPlainAttributesAndUploadWhenChanged) {
    // This has to come before the nodes are created, since they report their path right after
    // create().
    Configuration::getInstance()->setPlainBuffersForced(GetParam());
    auto* scene = Scene::create();
    auto* left = DrawNode::create();
    auto* right = DrawNode::create();
    EXPECT_EQ(left->usesVertexArrayObjects(), !GetParam());
    const Vec2 a[4] = {Vec2(4, 4), Vec2(28, 4), Vec2(28, 44), Vec2(4, 44)};
    const Vec2 b[4] = {Vec2(36, 4), Vec2(60, 4), Vec2(60, 44), Vec2(36, 44)};
    left->drawPolygon(a, 4, Color4F(1, 0, 0, 1), 0, Color4F(0, 0, 0, 0));
    right->drawPolygon(b, 4, Color4F(0, 1, 0, 1), 0, Color4F(0, 0, 0, 0));
    scene->addChild(left);
    // The layer binds buffers of its own, so the right node cannot rely on state left by the left
    // one. Its 8 x 8 corner reaches below the left polygon, which starts at (4, 4), so pixel (2,
    // 2) is blue.
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 8, 8));  // another buffer user between
    scene->addChild(right);
    director->runWithScene(scene);
    step(0.1);
    EXPECT_TRUE(pixelIs(16, 24, 0xFF0000FF));
    EXPECT_TRUE(pixelIs(48, 24, 0x00FF00FF));
    EXPECT_TRUE(pixelIs(2, 2, 0x0000FFFF));

    // The new polygon has as many vertices as the old one and differs only in colour, so a stale
    // upload would still show green. The left node is not touched and must keep drawing red.
    right->clear();
    right->drawPolygon(b, 4, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
    step(0.1);
    EXPECT_TRUE(pixelIs(48, 24, 0xFFFFFFFF));
    EXPECT_TRUE(pixelIs(16, 24, 0xFF0000FF));
}

INSTANTIATE_TEST_SUITE_P(BufferPaths, DrawNodePaths, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The name becomes part of the test's name, where GoogleTest requires
                             // letters and digits, unique for each value.
                             return info.param ? "PlainBuffers" : "VertexArrayObjects";
                         });
