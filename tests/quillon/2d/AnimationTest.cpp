// Animations from the cache: looked up by name, shown one frame at a time, and played on a
// sprite by the action system on the Director's clock.
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "quillon/2d/QLAnimate.h"
#include "quillon/2d/QLAnimation.h"
#include "quillon/2d/QLAnimationCache.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class AnimationTest : public SpriteSceneTest {
protected:
    void SetUp() override {
        SpriteSceneTest::SetUp();
        image("strip.png", 24, 8,
              "-fill red -draw 'rectangle 0,0 7,7' -fill lime -draw 'rectangle 8,0 15,7' "
              "-fill blue -draw 'rectangle 16,0 23,7'");
        Texture2D* texture = director->getTextureCache()->addImage(path("strip.png"));
        ASSERT_NE(texture, nullptr);
        for (int i = 0; i < 3; ++i) {
            frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(8.f * i, 0, 8, 8), false, Vec2::ZERO, Size(8, 8)));
        }
    }
    Vector<SpriteFrame*> frames;
};

}  // namespace

TEST_F(AnimationTest, TheCacheAnswersAnimationsByNameUntilItIsDestroyed) {
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
    Animation* walk = Animation::createWithSpriteFrames(frames, 0.1f);
    cache->addAnimation(walk, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), walk);
    EXPECT_FLOAT_EQ(walk->getDuration(), 0.3f);

    Sprite* sprite = Sprite::createWithSpriteFrame(frames.at(0));
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames.at(2)));
    EXPECT_THROW(sprite->setDisplayFrameWithAnimationName("walk", 3), AssertionRaised);

    AnimationCache::destroyInstance();
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), nullptr);
}

TEST_F(AnimationTest, AnimateShowsEachFrameForItsShareOfTheDuration) {
    // Frame units 1, 2, 1 over 0.4 s: red until 0.1 s, green until 0.3 s, then blue.
    Vector<AnimationFrame*> units;
    units.pushBack(AnimationFrame::create(frames.at(0), 1));
    units.pushBack(AnimationFrame::create(frames.at(1), 2));
    units.pushBack(AnimationFrame::create(frames.at(2), 1));
    AnimationCache::getInstance()->addAnimation(Animation::create(units, 0.1f), "blink");

    auto* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrame(frames.at(2));
    sprite->setScale(4);
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    show(scene);
    sprite->runAction(Animate::create(AnimationCache::getInstance()->getAnimation("blink")));
    struct Step {
        int frames;
        uint32_t colour;
    };
    // 1/60 s a frame; the action starts at the first update after it was run.
    for (const Step& s : {Step{2, kRed}, Step{6, kGreen}, Step{12, kBlue}}) {
        step(s.frames);
        EXPECT_TRUE(pixelIs(32, 32, s.colour)) << s.frames;
    }

    // Reversed, the last frame comes first.
    sprite->stopAllActions();
    Animate* back = Animate::create(AnimationCache::getInstance()->getAnimation("blink"))->reverse();
    sprite->runAction(back);
    step(2);
    EXPECT_TRUE(pixelIs(32, 32, kBlue));
    step(20);
    EXPECT_TRUE(pixelIs(32, 32, kRed));
}
