/*
 * Checks how layers turn their settings into event listeners and their colours into four corner
 * values. The first test sends hand-made touches through the Director's dispatcher to a layer in a
 * running scene and counts which callback they reach. The second needs no running scene, as it
 * reads the corner colours straight after the setters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLEventTouch.h"
#include "quillon/base/QLTouch.h"

using namespace quillon;
using quillon::testing::SceneTest;

namespace {
// Counts the two delivery styles apart: began goes up once per touch delivered singly, all by the
// size of each batch. A touch sent once must therefore change just one of them.
class TouchLayer : public Layer {
public:
    static TouchLayer* create() {
        auto* l = new TouchLayer();
        l->init();
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override { all += static_cast<int>(touches.size()); }
    int began = 0;
    int all = 0;
};

Color4F corner(LayerColor* layer, int i) { return layer->getCornerColors()[i]; }
}  // namespace

TEST_F(SceneTest, LayerListenersFollowItsTouchModeAndSwallowSetting) {
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    // Touches sent while the dispatcher is disabled would reach no listener.
    dispatcher->setEnabled(true);
    auto* scene = Scene::create();
    auto* layer = TouchLayer::create();
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    scene->addChild(layer);
    director->runWithScene(scene);
    // One pass of the main loop lets the scene take over as the running one before any touch is
    // sent.
    static_cast<DisplayLinkDirector*>(director)->mainLoop();

    // Created with new and not autoreleased; the release near the end of the test balances it.
    Touch* touch = new Touch();
    touch->setTouchInfo(1, 5, 5);
    auto send = [&] {
        EventTouch event;
        event.setTouches({touch});
        dispatcher->dispatchEvent(&event);
    };
    layer->setTouchEnabled(true);
    EventListener* first = layer->getTouchListener();
    layer->setTouchEnabled(true);
    // Enabling twice must keep the one listener, as a second registration would deliver each touch
    // twice.
    EXPECT_EQ(layer->getTouchListener(), first);
    send();
    EXPECT_EQ(layer->all, 1);
    EXPECT_EQ(layer->began, 0);

    // The mode decides the listener's type, so a change on an enabled layer has to swap the
    // listener.
    layer->setTouchMode(TouchMode::ONE_BY_ONE);
    auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(layer->getTouchListener());
    ASSERT_NE(oneByOne, nullptr);
    EXPECT_TRUE(oneByOne->isSwallowTouches());
    send();
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->all, 1);
    layer->setSwallowsTouches(false);
    // The listener is fetched anew, because the setting may be applied by replacing it, which
    // would leave oneByOne stale.
    EXPECT_FALSE(static_cast<EventListenerTouchOneByOne*>(layer->getTouchListener())->isSwallowTouches());
    layer->setTouchEnabled(false);
    EXPECT_EQ(layer->getTouchListener(), nullptr);
    send();
    EXPECT_EQ(layer->began, 1);

    layer->setKeyboardEnabled(true);
    EXPECT_NE(layer->getKeyboardListener(), nullptr);
    layer->setKeyboardEnabledAlias(false);
    EXPECT_EQ(layer->getKeyboardListener(), nullptr);
    EXPECT_EQ(layer->getDescription(), "<Layer | Tag = -1>");
    touch->release();
    director->end();
    // end() takes effect in the next pass of the main loop, so one more pass is run to finish the
    // shutdown.
    static_cast<DisplayLinkDirector*>(director)->mainLoop();
}

TEST_F(SceneTest, ColourLayersSpreadTheirColourOverTheCorners) {
    auto* layer = LayerColor::create(Color4B(255, 0, 0, 128), 100, 50);
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::STRAIGHT_OVER);
    EXPECT_TRUE(layer->getContentSize().equals(Size(100, 50)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corner(layer, i).r, 1);
        // 128 / 255 is 0.50196: the corners hold the colour as floats, with the alpha not
        // multiplied into red.
        EXPECT_NEAR(corner(layer, i).a, 0.50196f, 1e-5);
    }
    struct Case {
        Vec2 vector;
        bool compressed;
        float k[4];  // share of the start colour per corner: bottom-left, bottom-right, top-left, top-right
    };
    // For (2, 1) compressed, the corners project to 0, 2, 1 and 3 along the vector; dividing by 3
    // and subtracting from 1 gives 1, 0.333, 0.667 and 0. Uncompressed, the unit vector's
    // projection from the centre is divided by the square root of 2, so bottom-left gets 0.5 +
    // 0.6708 / 1.4142 = 0.974. A zero vector has no direction and leaves the start colour
    // everywhere.
    const Case cases[] = {
        {Vec2(0, -1), true, {0, 0, 1, 1}},
        {Vec2(1, 0), true, {1, 0, 1, 0}},
        {Vec2(1, 1), true, {1, 0.5f, 0.5f, 0}},
        {Vec2(2, 1), true, {1, 0.3333333f, 0.6666667f, 0}},
        {Vec2(2, 1), false, {0.9743416f, 0.3418861f, 0.6581139f, 0.0256584f}},
        {Vec2(0, 0), true, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Fading from white to black makes the red channel equal to the start colour's share.
        auto* gradient = LayerGradient::create(Color4B(255, 255, 255, 255), Color4B(0, 0, 0, 255), c.vector);
        gradient->setCompressedInterpolation(c.compressed);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corner(gradient, i).r, c.k[i], 1e-5) << c.vector.x << "," << c.vector.y << " corner " << i;
        }
    }
    auto* faded = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    faded->setOpacity(128);
    // Both end colours are opaque, so the layer's opacity alone sets the corner's alpha.
    EXPECT_NEAR(corner(faded, 0).a, 128 / 255.0f, 1e-5);
}
