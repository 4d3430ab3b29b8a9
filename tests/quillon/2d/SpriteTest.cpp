// Sprites and their frames: texture rectangles and coordinates, trimming, flips, colour and
// blending, the white fallback texture, culling, and frames drawn as pixels from a sheet made
// at test time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "SpriteTestSupport.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLUtils.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class SpriteTest : public SpriteSceneTest {
protected:
    // 128 x 64: red (0,0)-(31,31), green (32,0)-(63,31), blue (0,32)-(31,63), and at (96,0) an
    // 8 x 16 region holding a 16 x 8 picture stored turned clockwise: yellow left half (on top),
    // cyan right half (below).
    Texture2D* sheetTexture() {
        image("sheet.png", 128, 64,
              "-fill red -draw 'rectangle 0,0 31,31' -fill lime -draw 'rectangle 32,0 63,31' "
              "-fill blue -draw 'rectangle 0,32 31,63' -fill yellow -draw 'rectangle 96,0 103,7' "
              "-fill cyan -draw 'rectangle 96,8 103,15'");
        return director->getTextureCache()->addImage(path("sheet.png"));
    }
    static Vec3 pos(const ColoredTexturedVertex& v) { return v.position; }
};

bool uvIs(const Tex2F& uv, float u, float v) { return std::fabs(uv.u - u) < 1e-6f && std::fabs(uv.v - v) < 1e-6f; }

}  // namespace

TEST_F(SpriteTest, TextureCoordinatesAreRatiosSwappedByFlipsAndRotation) {
    Texture2D* texture = sheetTexture();
    ASSERT_NE(texture, nullptr);
    struct Case {
        bool rotated, flipX, flipY;
        float blU, blV, trU, trV;  // bottom-left and top-right corners
    };
    const float l = 10 / 128.f, t = 20 / 64.f;
    const Case cases[] = {
        {false, false, false, l, 60 / 64.f, 40 / 128.f, t},
        {false, true, false, 40 / 128.f, 60 / 64.f, l, t},
        {false, false, true, l, t, 40 / 128.f, 60 / 64.f},
        {true, false, false, l, t, 50 / 128.f, 50 / 64.f},
        {true, true, false, l, 50 / 64.f, 50 / 128.f, t},
        {true, false, true, 50 / 128.f, t, l, 50 / 64.f},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(10, 20, 30, 40), c.rotated);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setTextureRect(Rect(10, 20, 30, 40), c.rotated, Size(30, 40));
        const ColoredTexturedQuad quad = sprite->getQuad();
        EXPECT_TRUE(uvIs(quad.bottomLeft.uv, c.blU, c.blV)) << c.rotated << c.flipX << c.flipY;
        EXPECT_TRUE(uvIs(quad.topRight.uv, c.trU, c.trV)) << c.rotated << c.flipX << c.flipY;
    }
}

TEST_F(SpriteTest, ATrimmedFrameIsCentredInItsUntrimmedBoxAndMovedByItsOffset) {
    Texture2D* texture = sheetTexture();
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 40), false, Vec2(2, -3), Size(50, 60));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(50, 60)));
    ColoredTexturedQuad quad = sprite->getQuad();
    EXPECT_EQ(pos(quad.bottomLeft), Vec3(12, 7, 0));
    EXPECT_EQ(pos(quad.topRight), Vec3(42, 47, 0));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    // Flipping afterwards mirrors the vertices; applying the frame while flipped moves the
    // offset instead: the same span either way.
    sprite->setFlippedX(true);
    quad = sprite->getQuad();
    EXPECT_EQ(pos(quad.bottomLeft).x, 38);
    EXPECT_EQ(pos(quad.bottomRight).x, 8);
    sprite->setSpriteFrame(frame);
    quad = sprite->getQuad();
    EXPECT_EQ(pos(quad.bottomLeft).x, 8);
    EXPECT_EQ(pos(quad.bottomRight).x, 38);
    // Flipping twice restores the first positions; setting the same flag again changes nothing.
    sprite->setFlippedY(true);
    sprite->setFlippedY(true);
    sprite->setFlippedY(false);
    EXPECT_EQ(pos(sprite->getQuad().bottomLeft), Vec3(8, 7, 0));

    sprite->setTextureRect(Rect(0, 0, 10, 10));
    EXPECT_FALSE(sprite->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, ColourFollowsOpacityAndTheTexturesAlphaKind) {
    Texture2D* premultiplied = sheetTexture();
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    Sprite* sprite = Sprite::createWithTexture(premultiplied);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    EXPECT_EQ(sprite->getQuad().topLeft.color, Color4B(128, 64, 0, 128));
    sprite->setOpacity(100);
    EXPECT_EQ(sprite->getQuad().bottomRight.color, Color4B(100, 50, 0, 100));

    // The white texture has straight alpha: colour channels stay as they are.
    Sprite* plain = Sprite::create();
    EXPECT_EQ(plain->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    plain->setColor(Color3B(255, 128, 0));
    plain->setOpacity(128);
    EXPECT_EQ(plain->getQuad().topLeft.color, Color4B(255, 128, 0, 128));
    // Setting the texture already held keeps a blend pair set by hand.
    plain->setBlendFunc(BlendFunc::ADDITIVE);
    plain->setTexture(plain->getTexture());
    EXPECT_EQ(plain->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(SpriteTest, SpritesWithoutATextureShareTheWhiteOne) {
    Sprite* a = Sprite::create();
    Sprite* b = Sprite::createWithTexture(nullptr, Rect(0, 0, 4, 4));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTexture(), director->getTextureCache()->getTextureForKey("/ql_2x2_white_image"));
    EXPECT_TRUE(a->getContentSize().equals(Size::ZERO));
    // A missing image file is a failure, not a white sprite; a missing texture by name is.
    EXPECT_EQ(Sprite::create(path("missing.png")), nullptr);
    {
        LogLines log;
        EXPECT_EQ(Sprite::create(std::string()), nullptr);
        EXPECT_TRUE(log.has("Call Sprite::initWithFile with blank resource filename."));
    }
    b->setTexture(path("missing.png"));
    EXPECT_EQ(b->getTexture(), a->getTexture());
    EXPECT_TRUE(b->getTextureRect().equals(Rect::ZERO));
}

TEST_F(SpriteTest, FramesKeepTheirPixelsAndLoadATextureByNameOnEveryAsk) {
    sheetTexture();
    auto* byName = new SpriteFrame();
    byName->initWithTextureFilename(path("sheet.png"), Rect(32, 0, 32, 32), false, Vec2::ZERO, Size(32, 32));
    Texture2D* texture = byName->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(byName->getTexture(), texture);
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // the cache's only: the frame keeps none

    // A clone shares the texture but not the mesh.
    PolygonInfo mesh;
    ASSERT_TRUE(SpriteFrameCache::buildPolygonInfo(Size(128, 64), Size(32, 32), {0, 0, 32, 0, 0, 32},
                                                   {32, 0, 64, 0, 32, 32}, {0, 1, 2}, mesh));
    byName->setPolygonInfo(mesh);
    byName->setTexture(texture);
    EXPECT_TRUE(byName->hasPolygonInfo());
    SpriteFrame* copy = byName->clone();
    EXPECT_FALSE(copy->hasPolygonInfo());
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(texture->getReferenceCount(), 3u);
    EXPECT_TRUE(copy->getRect().equals(Rect(32, 0, 32, 32)));
    byName->release();

    // A frame whose image cannot be loaded gives the white texture.
    auto* lost = new SpriteFrame();
    lost->initWithTextureFilename(path("gone.png"), Rect(0, 0, 8, 8), false, Vec2::ZERO, Size(8, 8));
    EXPECT_EQ(lost->getTexture(), nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrame(lost);
    EXPECT_EQ(sprite->getTexture(), director->getTextureCache()->getTextureForKey("/ql_2x2_white_image"));
    lost->release();

    // A sprite made from a plain texture describes its rectangle with a new frame each time.
    Sprite* plain = Sprite::createWithTexture(texture, Rect(1, 2, 3, 4));
    SpriteFrame* first = plain->getSpriteFrame();
    SpriteFrame* second = plain->getSpriteFrame();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->getRect().equals(second->getRect()));
    EXPECT_TRUE(plain->isFrameDisplayed(first));
}

TEST_F(SpriteTest, FramesFromASheetDrawAsTheirPictures) {
    Texture2D* texture = sheetTexture();
    auto* scene = Scene::create();
    // Red at the bottom left, green scaled up at the top left, blue at the bottom right.
    auto* red = Sprite::createWithTexture(texture, Rect(0, 0, 32, 32));
    red->setAnchorPoint(Vec2::ZERO);
    scene->addChild(red);
    auto* green = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(32, 0, 32, 32), false,
                                                                               Vec2::ZERO, Size(32, 32)));
    green->setScale(0.5f);
    green->setPosition(8, 56);
    scene->addChild(green);
    auto* blue = Sprite::createWithTexture(texture, Rect(0, 32, 32, 32));
    blue->setPosition(48, 16);
    blue->setOpacity(128);
    scene->addChild(blue);
    // The turned frame: yellow left, cyan right, whatever the storage.
    auto* turned = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(96, 0, 16, 8), true,
                                                                                Vec2::ZERO, Size(16, 8)));
    turned->setPosition(48, 48);
    scene->addChild(turned);
    show(scene);

    EXPECT_TRUE(pixelIs(16, 16, kRed));
    EXPECT_TRUE(pixelIs(8, 56, kGreen));
    EXPECT_TRUE(pixelIs(20, 56, kBlack));
    EXPECT_TRUE(pixelIs(48, 16, 0x000080FF));  // half opacity over black
    EXPECT_TRUE(pixelIs(44, 48, kYellow));
    EXPECT_TRUE(pixelIs(52, 48, kCyan));
    EXPECT_TRUE(pixelIs(48, 40, kBlack));
    // Four sprites of one texture and blend pair are one draw call.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 1);
}

namespace {
// Draws a sprite by hand with a matrix of its own, as a custom node may, and moves that matrix
// far off before the frame is rendered.
class HandDrawingNode : public Node {
public:
    static HandDrawingNode* create(Sprite* sprite) {
        auto* node = new HandDrawingNode();
        node->init();
        node->autorelease();
        node->_sprite = sprite;
        sprite->retain();
        return node;
    }
    ~HandDrawingNode() override { _sprite->release(); }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        Mat4::createTranslation(40, 40, 0, &_scratch);
        _scratch = transform * _scratch;
        _sprite->draw(renderer, _scratch, flags);
        Mat4::createTranslation(-1000, 0, 0, &_scratch);
    }

private:
    Sprite* _sprite = nullptr;
    Mat4 _scratch;
};
}  // namespace

TEST_F(SpriteTest, ASpriteDrawnWithTheCallersMatrixKeepsItAsItWasAndAVisitedOneFollowsItsMoves) {
    auto* scene = Scene::create();
    auto* visited = Sprite::createWithTexture(nullptr, Rect(0, 0, 8, 8));
    visited->setAnchorPoint(Vec2::ZERO);
    scene->addChild(visited);
    auto* byHand = Sprite::createWithTexture(nullptr, Rect(0, 0, 8, 8));
    byHand->setAnchorPoint(Vec2::ZERO);
    scene->addChild(HandDrawingNode::create(byHand));
    show(scene);
    EXPECT_TRUE(pixelIs(44, 44, kWhite));
    EXPECT_TRUE(pixelIs(4, 4, kWhite));

    // The visited one moves each frame; its transform is asked for after the frame as before it.
    for (float x : {16.0f, 24.0f}) {
        visited->setPosition(x, 0);
        step();
        Mat4 expected;
        Mat4::createTranslation(x, 0, 0, &expected);
        EXPECT_EQ(visited->getNodeToParentTransform(), expected);
        EXPECT_TRUE(pixelIs(static_cast<int>(x) + 4, 4, kWhite));
        EXPECT_TRUE(pixelIs(static_cast<int>(x) - 4, 4, kBlack));
    }
    EXPECT_TRUE(pixelIs(44, 44, kWhite));
}

TEST_F(SpriteTest, SpritesOutsideTheScreenQueueNothingUnlessAnotherCameraLooks) {
    auto* scene = Scene::create();
    auto* sprite = Sprite::createWithTexture(nullptr, Rect(0, 0, 8, 8));
    sprite->setPosition(-100, 20);
    scene->addChild(sprite);
    show(scene);
    EXPECT_FALSE(sprite->isInsideBounds());
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 0);

    sprite->setPosition(20, 20);
    step();
    EXPECT_TRUE(sprite->isInsideBounds());
    EXPECT_TRUE(pixelIs(20, 20, kWhite));

    // A second camera sees everything: no culling under it.
    sprite->setPosition(-100, 20);
    sprite->setCameraMask(2);
    auto* camera = Camera::createOrthographic(64, 64, -1024, 1024);
    camera->setCameraFlag(CameraFlag::USER1);
    scene->addChild(camera);
    step();
    EXPECT_TRUE(sprite->isInsideBounds());
}

TEST_F(SpriteTest, ASpriteFromBase64IsTheWholeImage) {
    image("tiny.png", 6, 4, "-fill red -draw 'rectangle 0,0 5,3'");
    ASSERT_EQ(std::system(("base64 -w0 '" + path("tiny.png") + "' > '" + path("tiny.b64") + "'").c_str()), 0);
    std::ifstream in(path("tiny.b64"));
    std::stringstream text;
    text << in.rdbuf();
    Sprite* sprite = utils::createSpriteFromBase64(text.str().c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(6, 4)));
    EXPECT_FALSE(sprite->getTexture()->isAntialiased());

    reports.clear();
    EXPECT_EQ(utils::createSpriteFromBase64("bm90IGFuIGltYWdl"), nullptr);  // "not an image"
    EXPECT_NE(std::find(reports.begin(), reports.end(), "Failed to create image from base64!"), reports.end());
}

TEST_F(SpriteTest, PreconditionsOfFramesAndAnimationsAreReported) {
    auto* unknown = new Sprite();
    EXPECT_THROW(unknown->initWithSpriteFrameName("nowhere"), AssertionRaised);
    unknown->release();
    Sprite* sprite = Sprite::create();
    EXPECT_THROW(sprite->setSpriteFrame(std::string("nowhere")), AssertionRaised);
    try {
        sprite->setDisplayFrameWithAnimationName("walk", 0);
        ADD_FAILURE() << "no report";
    } catch (const AssertionRaised& e) {
        EXPECT_STREQ(e.what(), "QLSprite#setDisplayFrameWithAnimationName: Frame not found");
    }
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}
