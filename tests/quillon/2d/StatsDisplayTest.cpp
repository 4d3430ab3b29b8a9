// Character-map labels, and the Director's statistics display built from three of them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FrameSceneFixture.h"
#include "quillon/2d/QLLabelAtlas.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;
using quillon::testing::FlatFrameTest;

namespace {

class StatsTest : public FlatFrameTest {
protected:
    StatsTest() : FlatFrameTest(160, 96, 20.0) {}

    // A blank texture of the given size in pixels.
    Texture2D* texture(int w, int h) {
        std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 255);
        auto* image = new Image();
        EXPECT_TRUE(image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), w, h, 8));
        auto* t = new Texture2D();
        EXPECT_TRUE(t->initWithImage(image));
        image->release();
        t->autorelease();
        return t;
    }
};

}  // namespace

TEST_F(StatsTest, EachByteSelectsOneCellOfTheMap) {
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("5", texture(120, 64), 12, 32, '.'));
    EXPECT_EQ(label->getItemsPerRow(), 10);
    const ColoredTexturedQuad* q = label->getTextureAtlas()->getQuads();
    // '5' is cell 7: the eighth of the first row.
    EXPECT_FLOAT_EQ(q[0].topLeft.uv.u, 0.7f);
    EXPECT_FLOAT_EQ(q[0].bottomRight.uv.u, 0.8f);
    EXPECT_FLOAT_EQ(q[0].topLeft.uv.v, 0.0f);
    EXPECT_FLOAT_EQ(q[0].bottomRight.uv.v, 0.5f);
    EXPECT_EQ(q[0].topRight.position, Vec3(12, 32, 0));

    // A byte below the first character wraps to cell 255, row 25 of a two-row map: it draws
    // nothing (an empty quad) instead of sampling outside the texture.
    label->setString("-");
    EXPECT_LE(q[0].topLeft.uv.v, 1.0f);
    EXPECT_LE(q[0].bottomLeft.uv.v, 1.0f);
    EXPECT_EQ(q[0].topRight.position, q[0].bottomLeft.position);

    // The atlas grows for a longer text and never shrinks; only the text's own quads are drawn.
    label->setString("55555");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5);
    q = label->getTextureAtlas()->getQuads();
    EXPECT_EQ(q[4].bottomLeft.position, Vec3(48, 0, 0));
    label->setString("55");
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5);
    EXPECT_EQ(label->getQuadsToDraw(), 2);
    EXPECT_TRUE(label->getContentSize().equals(Size(24, 32)));
    label->setString("");
    EXPECT_EQ(label->getQuadsToDraw(), 0);
    EXPECT_TRUE(label->getContentSize().equals(Size(0, 32)));
    label->setTag(4);
    label->setString("1.5");
    EXPECT_EQ(label->getDescription(), "<LabelAtlas | Tag = 4, Label = '1.5'>");

    // A missing texture fails the label.
    EXPECT_FALSE(LabelAtlas::create()->initWithString("1", nullptr, 12, 32, '.'));
}

TEST_F(StatsTest, ColoursFollowTheOpacityRule) {
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("00", texture(120, 64), 12, 32, '.'));
    label->setColor(Color3B(200, 100, 50));
    label->setOpacity(128);
    const ColoredTexturedQuad* q = label->getTextureAtlas()->getQuads();
    // A straight-alpha texture: the colour stays, the opacity goes into alpha, on every quad.
    EXPECT_FALSE(label->isOpacityModifyRGB());
    EXPECT_EQ(q[1].bottomLeft.color, Color4B(200, 100, 50, 128));
    // A text written afterwards carries the plain colour until the next colour change.
    label->setString("000");
    q = label->getTextureAtlas()->getQuads();  // the atlas grew
    EXPECT_EQ(q[2].topRight.color, Color4B(200, 100, 50, 128));
}

TEST_F(StatsTest, TheDisplayShowsFrameRateDrawCallsAndVerticesBottomLeft) {
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 160, 96));
    director->runWithScene(scene);
    step();
    EXPECT_EQ(director->getFPSLabel(), nullptr);  // off by default: no labels made

    director->setDisplayStats(true);
    for (int i = 0; i < 30; ++i) step();
    LabelAtlas* fps = director->getFPSLabel();
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(director->getDrawnBatchesLabel(), nullptr);
    ASSERT_NE(director->getDrawnVerticesLabel(), nullptr);
    // Smoothed over the frames, at a steady 1/60 s; the frame took no time on the test's clock.
    EXPECT_NEAR(director->getFrameRate(), 60, 1.5);
    EXPECT_TRUE(std::regex_match(fps->getString(), std::regex(R"(\d+\.\d / 0\.000)"))) << fps->getString();
    // The layer is one call of four vertices, then come the labels of the frame before.
    EXPECT_TRUE(std::regex_match(director->getDrawnBatchesLabel()->getString(), std::regex(R"(GL calls: +\d+)")))
        << director->getDrawnBatchesLabel()->getString();
    EXPECT_TRUE(std::regex_match(director->getDrawnVerticesLabel()->getString(), std::regex(R"(GL verts: +\d+)")))
        << director->getDrawnVerticesLabel()->getString();
    EXPECT_EQ(fps->getPosition(), Vec2(0, 0));
    EXPECT_EQ(director->getDrawnBatchesLabel()->getPosition(), Vec2(0, 22));
    EXPECT_EQ(director->getDrawnVerticesLabel()->getPosition(), Vec2(0, 44));
    EXPECT_NE(director->getTextureCache()->getTextureForKey("/ql_fps_images"), nullptr);

    // The glyphs are drawn white over the scene along the bottom, and nowhere above the three rows.
    int white = 0;
    const std::vector<uint8_t> px = frame->pixels();
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 160; ++x) {
            const uint8_t* p = &px[static_cast<size_t>((y * 160 + x) * 4)];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_EQ(frame->pixel(150, 90), 0x0000FFFFu);
}

TEST_F(StatsTest, TheGlyphImageIsAPNGCharacterMapOfTwelveByThirtyTwoCells) {
    const unsigned char* data = nullptr;
    ssize_t length = 0;
    Director::getStatsGlyphImage(&data, &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<ssize_t>(fpsImagesLength()), length);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithImageData(data, length));
    EXPECT_EQ(image->getWidth() % 12, 0);
    EXPECT_EQ(image->getHeight(), 32);
    // Every byte of "GL verts:" and the digits lands inside the map; spaces wrap past it.
    const int cells = image->getWidth() / 12;
    for (char c : std::string("0123456789./:GLcalsvert")) EXPECT_LT(c - '.', cells) << c;
    // The bottom row is clear, so the cells that wrapped bytes select draw nothing.
    const unsigned char* rgba = image->getData();
    for (int x = 0; x < image->getWidth(); ++x) EXPECT_EQ(rgba[((31 * image->getWidth()) + x) * 4 + 3], 0);
    image->release();
}
