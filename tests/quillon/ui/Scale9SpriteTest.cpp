// The nine-slice sprite in real frames: corners kept while edges and centre stretch, the simple
// quad, the mesh for zero insets and for caps wider than the whole, slicing off, the gray look,
// flipping, and an image that cannot be loaded.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/ui/UIScale9Sprite.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::kBlack;
using quillon::testing::kBlue;
using quillon::testing::kGreen;
using quillon::testing::kRed;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

// Pixel checks read the frame drawn by the last step(), while mesh checks read the triangles of
// the inner sprite. The grid image gives corners, edges and centre their own colours, so one pixel
// tells which slice covers a place; wide.png is plain white and serves where colour does not
// matter.
class Scale9SpriteTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A 30 x 30 image of 10-pixel cells: red corners, green edges, a blue centre.
        image("grid.png", 30, 30,
              "-fill '#00ff00' -draw 'rectangle 0,0 29,29' -fill '#ff0000' -draw 'rectangle 0,0 9,9' "
              "-draw 'rectangle 20,0 29,9' -draw 'rectangle 0,20 9,29' -draw 'rectangle 20,20 29,29' "
              "-fill '#0000ff' -draw 'rectangle 10,10 19,19'");
        image("wide.png", 90, 30, "-fill white -draw 'rectangle 0,0 89,29'");
    }
    // The sprite at the frame's bottom left, its anchor at (0, 0).
    Scale9Sprite* placed(const std::string& file, Size size) {
        Scale9Sprite* s = Scale9Sprite::create(path(file));
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(Vec2::ZERO);
        // The rectangle is the centre slice in image pixels, not four margins: on the 30 x 30 grid
        // it leaves caps of 10 on every side.
        s->setCapInsets(Rect(10, 10, 10, 10));
        s->setPreferredSize(size);
        scene->addChild(s);
        step();
        return s;
    }
    // Needs a sprite that has an image: getSprite() is null after a failed load, and this helper
    // does not check for it.
    static const TrianglesCommand::TriangleList& mesh(Scale9Sprite* s) {
        return s->getSprite()->getPolygonInfo().triangles;
    }
    // A sliced mesh numbers its vertices row by row from the bottom left, four to a row: 0 to 3
    // are the columns of the bottom row, and 0, 4, 8 and 12 start the rows.
    static float vx(Scale9Sprite* s, int i) { return mesh(s).vertices[i].position.x; }
    static float vy(Scale9Sprite* s, int i) { return mesh(s).vertices[i].position.y; }
};

}  // namespace

TEST_F(Scale9SpriteTest, SlicingKeepsTheCornersAndStretchesEdgesAndCentre) {
    Scale9Sprite* s = placed("grid.png", Size(90, 60));
    look("scale9-sliced");
    // Four columns by four rows of shared vertices make 16; nine cells of two triangles each need
    // 9 x 6 = 54 indices.
    EXPECT_EQ(mesh(s).vertexCount, 16);
    EXPECT_EQ(mesh(s).indexCount, 54);
    EXPECT_TRUE(pixelIs(5, 5, kRed));
    // The top right corner keeps its 10 x 10 points, so it covers x 80 to 90 and y 50 to 60.
    EXPECT_TRUE(pixelIs(84, 54, kRed));
    EXPECT_TRUE(pixelIs(20, 5, kGreen));  // the bottom edge, stretched to 70 (its ends blend)
    EXPECT_TRUE(pixelIs(70, 5, kGreen));
    EXPECT_TRUE(pixelIs(5, 30, kGreen));
    EXPECT_TRUE(pixelIs(45, 30, kBlue));
    // Just past the right end at 90, and in the next check just above the top at 60: nothing may
    // spill over the preferred size.
    EXPECT_TRUE(pixelIs(95, 30, kBlack));
    EXPECT_TRUE(pixelIs(45, 65, kBlack));
}

TEST_F(Scale9SpriteTest, TheSimpleTypeStretchesTheWholeImageAsOneQuad) {
    Scale9Sprite* s = placed("grid.png", Size(90, 60));
    s->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    step();
    EXPECT_EQ(mesh(s).vertexCount, 4);
    // Fatal on a mismatch, because the loop below reads six indices. The two triangles share the
    // diagonal between vertices 1 and 2.
    ASSERT_EQ(mesh(s).indexCount, 6);
    const unsigned short expected[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh(s).indices[i], expected[i]);
    // The scale is 90 / 30 = 3 across and 60 / 30 = 2 up. A sliced corner would end at x = 10, so
    // red at 15 shows that the corner was stretched too.
    EXPECT_TRUE(pixelIs(15, 10, kRed));    // the corner cell is now 30 x 20
    EXPECT_TRUE(pixelIs(45, 30, kBlue));
    EXPECT_TRUE(pixelIs(45, 10, kGreen));
}

// No insets are set here. The 90 x 30 image is then cut into caps of 30 and 10, which keep their
// size, and the centre takes the rest: 120 - 60 = 60 wide and 60 - 20 = 40 high.
TEST_F(Scale9SpriteTest, ZeroInsetsCutTheImageInThirds) {
    Scale9Sprite* s = Scale9Sprite::create(path("wide.png"));
    s->setPreferredSize(Size(120, 60));
    scene->addChild(s);
    step();
    // Columns of 30 | 60 | 30 and rows of 10 | 40 | 10.
    EXPECT_EQ(vx(s, 1), 30);
    EXPECT_EQ(vx(s, 2), 90);
    EXPECT_EQ(vx(s, 3), 120);
    EXPECT_EQ(vy(s, 4), 10);
    EXPECT_EQ(vy(s, 8), 50);
}

TEST_F(Scale9SpriteTest, CapsWiderThanThePreferredSizeCollapseTheCentre) {
    Scale9Sprite* s = Scale9Sprite::create(path("wide.png"));
    s->setCapInsets(Rect(30, 10, 30, 10));  // caps of 30 on both sides
    s->setPreferredSize(Size(20, 30));
    scene->addChild(s);
    step();
    EXPECT_EQ(vx(s, 0), 0);
    // The caps want 30 + 30 = 60 points but have 20, so each shrinks by 20 / 60 to 10. Vertices 1
    // and 2 then share x = 10: the centre has no width, and the caps meet without overlapping.
    EXPECT_EQ(vx(s, 1), 10);
    EXPECT_EQ(vx(s, 2), 10);
    EXPECT_EQ(vx(s, 3), 20);
}

TEST_F(Scale9SpriteTest, ChangingInsetsKeepsTheSize) {
    Scale9Sprite* s = placed("grid.png", Size(90, 60));
    s->setCapInsets(Rect(5, 5, 20, 20));
    EXPECT_TRUE(sizeIs(s->getContentSize(), 90, 60));
    EXPECT_EQ(s->getInsetLeft(), 5);
    // The right inset is derived from the image width: 30 - 5 - 20 = 5.
    EXPECT_EQ(s->getInsetRight(), 5);
    s->setInsetLeft(12);
    // Moving the left inset holds the right one at 5, so the centre's width becomes 30 - 12 - 5 =
    // 13. The vertical values stay as they were.
    EXPECT_TRUE(s->getCapInsets().equals(Rect(12, 5, 13, 20)));
    EXPECT_TRUE(sizeIs(s->getContentSize(), 90, 60));
}

TEST_F(Scale9SpriteTest, SlicingOffDrawsTheImageAtItsNaturalSize) {
    Scale9Sprite* s = placed("grid.png", Size(90, 60));
    s->setScale9Enabled(false);
    step();
    // Centred on the content: the 30 x 30 image from (30, 15).
    EXPECT_TRUE(pixelIs(35, 20, kRed));
    EXPECT_TRUE(pixelIs(45, 30, kBlue));
    // This point lies inside the 90 x 60 content, but the unsliced image does not reach it.
    EXPECT_TRUE(pixelIs(5, 5, kBlack));
    // The insets and the preferred size outlive the switch: slicing comes back as 16 vertices with
    // a corner at the origin, without setting either again.
    s->setScale9Enabled(true);
    step();
    EXPECT_TRUE(pixelIs(5, 5, kRed));
    EXPECT_EQ(mesh(s).vertexCount, 16);
}

TEST_F(Scale9SpriteTest, TheGrayLookSurvivesANewImage) {
    Scale9Sprite* s = placed("grid.png", Size(30, 30));
    s->setState(Scale9Sprite::State::GRAY);
    step();
    const uint32_t gray = pixel(5, 5);  // red as luminance: 0.2126 x 255
    // 0.2126 x 255 is about 54, or 0x36 in each colour channel, with full alpha. The tolerance of
    // 3 leaves room for rounding.
    EXPECT_TRUE(quillon::testing::near(gray, 0x363636FF, 3)) << std::hex << gray;
    s->initWithFile(path("wide.png"));
    // Compared by pointer: the lookup by name hands out one shared state, so the new image must be
    // using that same object.
    EXPECT_EQ(s->getSprite()->getGLProgramState(),
              GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_UI_GRAY_SCALE));
}

TEST_F(Scale9SpriteTest, AMissingFileGivesAnEmptySpriteThatDrawsNothing) {
    Scale9Sprite* s = Scale9Sprite::create(path("missing.png"));
    // A failed load still yields a usable object; just its inner sprite is null. Sizing, placing
    // and drawing it must all cope with that.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSprite(), nullptr);
    s->setPreferredSize(Size(50, 50));
    s->setPosition(Vec2(30, 30));
    scene->addChild(s);
    step();
    EXPECT_TRUE(pixelIs(30, 30, kBlack));
    EXPECT_FALSE(s->initWithSpriteFrameName("no such frame"));
    // Stops the test before back() is called on an empty list. The last entry is compared because
    // it belongs to the failed frame lookup.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "QLSpriteFrame must be non-NULL");
}

TEST_F(Scale9SpriteTest, FlippingStoresANegativeScaleAndReportsUnequalScales) {
    Scale9Sprite* s = Scale9Sprite::create();
    s->setScale(2);
    s->setFlippedX(true);
    EXPECT_EQ(s->getScaleX(), 2);
    // The qualified call bypasses the sprite's own getter. The flip lives in the sign of the
    // node's scale, while the sprite's getter hides that sign and keeps answering 2.
    EXPECT_EQ(s->Node::getScaleX(), -2);
    s->setFlippedX(false);
    EXPECT_EQ(s->Node::getScaleX(), 2);
    s->setScale(1, 3);
    EXPECT_EQ(s->getScale(), 1);
    // Exactly one report: the equal scales and the flips before it raised none. With unequal
    // scales getScale() still answers, with the horizontal one.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Scale9Sprite#scale. ScaleX != ScaleY. Don't know which one to return");
}

TEST_F(Scale9SpriteTest, ARotatedFrameSamplesItsRegionTurned) {
    image("sheet.png", 64, 64, "-fill white -draw 'rectangle 0,0 63,63'");
    Texture2D* texture = director->getTextureCache()->addImage(path("sheet.png"));
    ASSERT_NE(texture, nullptr);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(10, 5, 30, 20), true, Vec2::ZERO, Size(30, 20));
    Scale9Sprite* s = Scale9Sprite::create();
    ASSERT_TRUE(s->initWithSpriteFrame(frame));
    // The size is the frame's untrimmed 30 x 20; the rotation in the sheet does not swap width and
    // height.
    EXPECT_TRUE(sizeIs(s->getContentSize(), 30, 20));
    s->setPreferredSize(Size(60, 40));
    scene->addChild(s);
    step();
    // The region's horizontal texture axis runs up the image.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(mesh(s).vertices[i].uv.u, 10.0f / 64) << i;           // bottom row
    // In an unturned frame a row would share v and a column would share u. Here it is the other
    // way round: the bottom row shares u = 10 / 64 and the left column shares v = 5 / 64, the
    // region's origin in the 64-pixel texture.
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(mesh(s).vertices[4 * j].uv.v, 5.0f / 64) << j;        // left column
}

TEST_F(Scale9SpriteTest, ATrimWiderThanItsCapMovesIntoTheCentre) {
    image("sheet.png", 64, 64, "-fill white -draw 'rectangle 0,0 63,63'");
    Texture2D* texture = director->getTextureCache()->addImage(path("sheet.png"));
    // 50 of 120 points kept; 40 trimmed on the left, 30 on the right.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 50, 30), false, Vec2(5, 0), Size(120, 30));
    Scale9Sprite* s = Scale9Sprite::create();
    ASSERT_TRUE(s->initWithSpriteFrame(frame, Rect(30, 10, 60, 10)));
    s->setPreferredSize(Size(240, 30));
    scene->addChild(s);
    step();
    // Centre scale 3: the left trim becomes 40 + 10 x 2 and the centre 180 - 10 x 3 wide.
    EXPECT_FLOAT_EQ(vx(s, 0), 60);
    EXPECT_FLOAT_EQ(vx(s, 1), 60);
    EXPECT_FLOAT_EQ(vx(s, 2), 210);
    EXPECT_FLOAT_EQ(vx(s, 3), 210);
}
