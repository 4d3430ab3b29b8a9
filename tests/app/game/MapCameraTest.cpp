// The map's camera: drag and glide, pinch within the scale limits, the clamp that keeps the map
// over the window, and scrolling a point to the centre.
#include <gtest/gtest.h>

#include "app/game/MainScene.h"
#include "app/game/MapLayer.h"
#include "tests/app/game/GameSceneFixture.h"

namespace zestrel::testing {
namespace {

using quillon::Vec2;

class MapCameraTest : public GameSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameSceneTest::SetUp());
        scene = MainScene::create();
        ASSERT_NE(scene, nullptr);
        map = scene->mapLayer;
        map->setMillisecondClock([this] { return ms; });
        show(scene);
        // A touch stops the opening scroll to the role.
        map->onTouchesBegan({finger(0, Vec2(1, 1), Vec2(1, 1))}, nullptr);
        map->onTouchesEnded({finger(0, Vec2(1, 1), Vec2(1, 1))}, nullptr);
        map->setScale(1);
        map->setPosition(Vec2(375, 667));
        map->clampToEdges();
    }
    quillon::Touch* finger(int id, Vec2 from, Vec2 to) {
        auto* t = new quillon::Touch();
        t->setTouchInfo(id, from.x, 1334 - from.y);
        t->setTouchInfo(id, to.x, 1334 - to.y);
        t->autorelease();
        return t;
    }
    // One finger dragged by `d` per 1/60 s sample, `samples` times, then lifted after `pause` ms.
    void flick(Vec2 d, int samples, int64_t pause = 0) {
        Vec2 at(375, 667);
        map->onTouchesBegan({finger(0, at, at)}, nullptr);
        for (int i = 0; i < samples; ++i) {
            ms += 16;
            map->onTouchesMoved({finger(0, at, at + d)}, nullptr);
            at += d;
        }
        ms += pause;
        map->onTouchesEnded({finger(0, at, at)}, nullptr);
    }
    MainScene* scene = nullptr;
    MapLayer* map = nullptr;
    int64_t ms = 1000;
};

TEST_F(MapCameraTest, aFlickGlidesOnAndAPausedDragOrATapDoesNot) {
    // 4 samples of 1.28 points each 16 ms apart, and a last one of 0 at lift: 5.12 points in
    // 0.064 s = 80 points per second; the glide goes 0.7 x 80 = 56 points over (80/5)^(1/4) = 2 s.
    const Vec2 before = map->getPosition();
    flick(Vec2(1.28f, 0), 4);
    ASSERT_TRUE(map->isAutoMoving());
    const Vec2 lifted = map->getPosition();
    EXPECT_NEAR(lifted.x - before.x, 5.12f, 0.01f);
    stepSeconds(2.2);
    EXPECT_FALSE(map->isAutoMoving());
    EXPECT_NEAR(map->getPosition().x - lifted.x, 56, 0.5);

    flick(Vec2(20, 0), 4, 500);
    EXPECT_FALSE(map->isAutoMoving());
    const Vec2 at = map->getPosition();
    map->onTouchesBegan({finger(0, Vec2(375, 667), Vec2(375, 667))}, nullptr);
    ms += 100;
    map->onTouchesEnded({finger(0, Vec2(375, 667), Vec2(375, 667))}, nullptr);
    EXPECT_FALSE(map->isAutoMoving());
    EXPECT_EQ(map->getPosition(), at);
}

TEST_F(MapCameraTest, aPinchStaysWithinTheScaleLimitsAndTheNextStartsFromTheClampedScale) {
    EXPECT_NEAR(map->getMinScale(), 1334.0f / 1800, 1e-5);
    EXPECT_NEAR(map->getMaxScale(), map->getMinScale() * 1.5f, 1e-5);
    const Vec2 a(275, 667), b(475, 667);
    // Both fingers arrive together: no drag starts; their first move begins the pinch (at the
    // scale it has), the next ones pinch it in far below the minimum.
    map->onTouchesBegan({finger(0, a, a), finger(1, b, b)}, nullptr);
    map->onTouchesMoved({finger(0, a, a), finger(1, b, b)}, nullptr);
    EXPECT_FLOAT_EQ(map->getScale(), 1);
    map->onTouchesMoved({finger(0, a, Vec2(365, 667)), finger(1, b, Vec2(385, 667))}, nullptr);
    EXPECT_FLOAT_EQ(map->getScale(), map->getMinScale());
    map->onTouchesMoved({finger(0, a, Vec2(370, 667)), finger(1, b, Vec2(380, 667))}, nullptr);
    EXPECT_FLOAT_EQ(map->getScale(), map->getMinScale());
    map->onTouchesEnded({finger(0, a, a), finger(1, b, b)}, nullptr);
    // Spreading twice as far from the clamped scale: 2 x min, held at max.
    const Vec2 c(325, 667), d(425, 667);
    map->onTouchesBegan({finger(0, c, c), finger(1, d, d)}, nullptr);
    map->onTouchesMoved({finger(0, c, a), finger(1, d, b)}, nullptr);
    EXPECT_FLOAT_EQ(map->getScale(), map->getMaxScale());
    // The map always covers the window.
    const quillon::Rect box = map->getBoundingBox();
    EXPECT_LE(box.getMinX(), 0.01f);
    EXPECT_LE(box.getMinY(), 0.01f);
    EXPECT_GE(box.getMaxX(), 749.99f);
    EXPECT_GE(box.getMaxY(), 1333.99f);
}

// The desktop's wheel: each notch is a pinch of one move (the fingers land 120 points apart and
// move once, by the notch's factor 1.1), lifted when the wheel rests; slow notches are pinches of
// their own. Each zooms from where its fingers landed.
TEST_F(MapCameraTest, aPinchOfOneMoveZoomsAndSlowNotchesZoomEachTime) {
    auto notch = [this](float factor) {
        const Vec2 centre(375, 667);
        const Vec2 half0(60, 0), half1(60 * factor, 0);
        map->onTouchesBegan({finger(0, centre - half0, centre - half0), finger(1, centre + half0, centre + half0)}, nullptr);
        map->onTouchesMoved({finger(0, centre - half0, centre - half1), finger(1, centre + half0, centre + half1)}, nullptr);
        const float zoomed = map->getScale();
        map->onTouchesEnded({finger(0, centre - half1, centre - half1), finger(1, centre + half1, centre + half1)}, nullptr);
        return zoomed;
    };
    EXPECT_NEAR(notch(1.1f), 1.1f, 1e-5);
    EXPECT_NEAR(map->getScale(), 1.1f, 1e-5);
    // Three slow notches out: 1.1 / 1.1^3, still above the least scale.
    EXPECT_NEAR(notch(1 / 1.1f), 1.0f, 1e-5);
    EXPECT_NEAR(notch(1 / 1.1f), 1 / 1.1f, 1e-5);
    EXPECT_NEAR(notch(1 / 1.1f), 1 / 1.21f, 1e-5);
    EXPECT_GT(map->getScale(), map->getMinScale());
}

TEST_F(MapCameraTest, draggingAnEdgeIntoTheWindowSnapsBackInTheSameMove) {
    // Far right: the map's left edge would come 5000 points into the window.
    map->onTouchesBegan({finger(0, Vec2(100, 600), Vec2(100, 600))}, nullptr);
    map->onTouchesMoved({finger(0, Vec2(100, 600), Vec2(5100, 600))}, nullptr);
    EXPECT_NEAR(map->getBoundingBox().getMinX(), 0, 0.01);
    map->onTouchesMoved({finger(0, Vec2(100, 600), Vec2(100, 9000))}, nullptr);
    EXPECT_NEAR(map->getBoundingBox().getMinY(), 0, 0.01);
}

TEST_F(MapCameraTest, scrollingToAPointCentresItUnlessTheClampHoldsItOffCentre) {
    const Vec2 middle(1311, 900);
    map->centerOnPoint(middle, 1);
    stepSeconds(1.2);
    const quillon::Rect box = map->getBoundingBox();
    EXPECT_NEAR(box.getMinX() + middle.x * map->getScale(), 375, 0.5);
    EXPECT_NEAR(box.getMinY() + middle.y * map->getScale(), 667, 0.5);
    EXPECT_TRUE(map->isPointOnScreen(middle));
    // The map's lower left corner stays at the window's corner.
    map->centerOnPoint(Vec2(10, 10), 1);
    stepSeconds(1.2);
    EXPECT_NEAR(map->getBoundingBox().getMinX(), 0, 0.01);
    EXPECT_NEAR(map->getBoundingBox().getMinY(), 0, 0.01);
    EXPECT_TRUE(map->isPointOnScreen(Vec2(0, 0)));
    EXPECT_FALSE(map->isPointOnScreen(Vec2(2622, 1800)));
    // A new touch stops a scroll where it is.
    map->centerOnPoint(middle, 1);
    step();
    map->onTouchesBegan({finger(0, Vec2(1, 1), Vec2(1, 1))}, nullptr);
    EXPECT_FALSE(map->isAutoMoving());
}

}  // namespace
}  // namespace zestrel::testing
