// Progress timers: radial fans and bar strips built in alpha space, their rebuild rules, and the
// visible part drawn as pixels; the progress action that drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SpriteTestSupport.h"
#include "quillon/2d/QLActionProgressTimer.h"
#include "quillon/2d/QLProgressTimer.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Each test builds its timers afresh and compares geometry in fractions of the picture, so one
// table of expected points serves whatever the pixel size is. The stored percentage is the thread
// through the tests: a change of it builds vertices, while setting the same value again builds
// nothing.
class ProgressTimerTest : public SpriteSceneTest {
protected:
    // A timer over a 40 x 20 picture whose quad starts at the origin: positions / size are the
    // alpha-space points.
    ProgressTimer* timer(ProgressTimer::Type type, bool reverse = false) {
        // The null texture is enough here, because the geometry tests read vertex positions and
        // never draw.
        auto* t = ProgressTimer::create(Sprite::createWithTexture(nullptr, Rect(0, 0, 40, 20)));
        t->setType(type);
        t->setReverseDirection(reverse);
        return t;
    }
    // Dividing by 40 and 20 fits only timers made by timer(). A timer without geometry has a count
    // of 0, so the loop never touches its null vertex pointer and the result is empty.
    static std::vector<Vec2> alphaPoints(const ProgressTimer* t) {
        std::vector<Vec2> points;
        for (int i = 0; i < t->getVertexDataCount(); ++i) {
            const Vec2& p = t->getVertexData()[i].position;
            points.emplace_back(p.x / 40, p.y / 20);
        }
        return points;
    }
    static ::testing::AssertionResult pointsAre(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
        // The sizes are compared first, and a mismatch keeps the loop from running, so expected is
        // never indexed past its end. On failure the actual points are printed.
        bool same = actual.size() == expected.size();
        for (size_t i = 0; same && i < actual.size(); ++i) {
            same = std::fabs(actual[i].x - expected[i].x) < 1e-4f && std::fabs(actual[i].y - expected[i].y) < 1e-4f;
        }
        if (same) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const Vec2& p : actual) failure << "(" << p.x << ", " << p.y << ") ";
        return failure;
    }
};

}  // namespace

TEST_F(ProgressTimerTest, RadialFansSweepFromTwelveOClock) {
    struct Case {
        bool reverse;
        float percentage;
        std::vector<Vec2> points;
    };
    const Vec2 mid(0.5f, 0.5f), top(0.5f, 1);
    // The fan is the midpoint, twelve o'clock, each corner passed, then the hit point on the edge.
    // At 80 percent the sweep is 288 degrees, past the corners at 45, 135 and 225. The remaining
    // 72 degrees (0.4 pi) put the hit on the left edge at 0.5 + 0.5 / tan(72) = about 0.66.
    const Case cases[] = {
        {false, 0, {mid, top, top}},
        {false, 25, {mid, top, Vec2(1, 1), Vec2(1, 0.5f)}},
        {true, 50, {mid, top, Vec2(0, 1), Vec2(0, 0), Vec2(0.5f, 0)}},
        {false, 100, {mid, top, Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1), top}},
        {false, 80, {mid, top, Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 0.5f + 0.5f / std::tan(0.4f * 3.1415927f))}},
    };
    for (const Case& c : cases) {
        ProgressTimer* t = timer(ProgressTimer::Type::RADIAL, c.reverse);
        // A new timer already holds 0, so setting 0 directly would build no fan to compare. Going
        // through 1 first makes the 0 a real change; for the other cases the second call is the
        // one that changes nothing.
        t->setPercentage(c.percentage == 0 ? 1 : c.percentage);  // 0 is the stored value already
        t->setPercentage(c.percentage);
        EXPECT_TRUE(pointsAre(alphaPoints(t), c.points)) << c.reverse << " " << c.percentage;
    }

    // Within one corner only the hit point moves; passing a corner rebuilds with one vertex more.
    ProgressTimer* t = timer(ProgressTimer::Type::RADIAL);
    // 20 and 30 percent are 72 and 108 degrees, both between the corners at 45 and 135, so the fan
    // is midpoint, top, one corner and hit point. 40 percent is 144 degrees and adds the second
    // corner.
    t->setPercentage(20);
    t->setPercentage(30);
    EXPECT_EQ(t->getVertexDataCount(), 4);
    t->setPercentage(40);
    EXPECT_EQ(t->getVertexDataCount(), 5);
    // 144 degrees is 36 (0.2 pi) short of six o'clock, so the hit lies on the bottom edge at x =
    // 0.5 + 0.5 * tan(36) = about 0.86.
    EXPECT_TRUE(pointsAre({alphaPoints(t).back()}, {Vec2(0.5f + 0.5f * std::tan(0.2f * 3.1415927f), 0)}));
}

TEST_F(ProgressTimerTest, BarsGrowFromTheirMidpointAlongTheChangingAxes) {
    struct Case {
        Vec2 rate, midpoint;
        bool reverse;
        std::vector<Vec2> points;
    };
    // Each strip runs top left, bottom left, top right, bottom right. An axis with rate 1 shrinks
    // to the percentage and one with rate 0 stays full. The midpoint decides where the shrunken
    // span sits: at 30 percent it covers 0 to 0.3 for midpoint 0, 0.7 to 1 for midpoint 1, and
    // 0.35 to 0.65 for 0.5.
    const Case cases[] = {
        {Vec2(1, 0), Vec2(0, 0.5f), false, {Vec2(0, 1), Vec2(0, 0), Vec2(0.3f, 1), Vec2(0.3f, 0)}},
        {Vec2(1, 0), Vec2(1, 0.5f), false, {Vec2(0.7f, 1), Vec2(0.7f, 0), Vec2(1, 1), Vec2(1, 0)}},
        {Vec2(0, 1), Vec2(0.5f, 0), false, {Vec2(0, 0.3f), Vec2(0, 0), Vec2(1, 0.3f), Vec2(1, 0)}},
        {Vec2(1, 1), Vec2(0.5f, 0.5f), false, {Vec2(0.35f, 0.65f), Vec2(0.35f, 0.35f), Vec2(0.65f, 0.65f), Vec2(0.65f, 0.35f)}},
        // Reversed: a zero-width strip left of the bar and the rest of the picture right of it.
        {Vec2(1, 0), Vec2(0, 0.5f), true,
         {Vec2(0, 1), Vec2(0, 0), Vec2(0, 1), Vec2(0, 0), Vec2(0.3f, 1), Vec2(0.3f, 0), Vec2(1, 1), Vec2(1, 0)}},
    };
    for (const Case& c : cases) {
        ProgressTimer* t = timer(ProgressTimer::Type::BAR, c.reverse);
        t->setBarChangeRate(c.rate);
        t->setMidpoint(c.midpoint);
        // Set last, so that the strip is built with this case's rate and midpoint already in
        // place.
        t->setPercentage(30);
        EXPECT_TRUE(pointsAre(alphaPoints(t), c.points)) << c.rate.x << c.rate.y << c.midpoint.x << c.reverse;
    }
}

TEST_F(ProgressTimerTest, SettingsClampAndDropTheGeometryUntilTheNextChange) {
    ProgressTimer* t = timer(ProgressTimer::Type::RADIAL);
    EXPECT_EQ(t->getVertexDataCount(), 0);  // nothing to draw before the first change
    t->setPercentage(-5);
    EXPECT_EQ(t->getPercentage(), 0);
    t->setPercentage(250);
    EXPECT_EQ(t->getPercentage(), 100);
    // Each component is clamped on its own: -1 becomes 0 and 2 becomes 1.
    t->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(t->getMidpoint(), Vec2(0, 1));
    t->setMidpoint(Vec2(0.5f, 0.5f));

    // Builds a fan first, so that the null pointer after the type change shows geometry being
    // dropped rather than never made.
    t->setPercentage(40);
    t->setType(ProgressTimer::Type::BAR);
    EXPECT_EQ(t->getVertexData(), nullptr);
    t->setPercentage(40);  // unchanged: still nothing
    EXPECT_EQ(t->getVertexData(), nullptr);
    t->setPercentage(50);
    EXPECT_EQ(t->getVertexDataCount(), 4);
    // The four vertices of the plain bar go at once; the reversed bar gets its eight, two strips
    // of four, at the next percentage change.
    t->setReverseDirection(true);
    EXPECT_EQ(t->getVertexDataCount(), 0);

    // A new sprite rebuilds at once and gives its size; colour comes from the sprite.
    t->setPercentage(60);
    Sprite* wide = Sprite::createWithTexture(nullptr, Rect(0, 0, 80, 10));
    t->setSprite(wide);
    EXPECT_TRUE(t->getContentSize().equals(Size(80, 10)));
    EXPECT_EQ(t->getVertexDataCount(), 8);
    t->setColor(Color3B(10, 20, 30));
    // The colour was set after the strips were built, so this also shows that existing vertices
    // are recoloured without a new percentage. Vertex 5 belongs to the second strip.
    EXPECT_EQ(t->getVertexData()[5].color, Color4B(10, 20, 30, 255));
}

TEST_F(ProgressTimerTest, ARotatedFrameSwapsOnlyTheTextureAxes) {
    image("rot.png", 64, 64, "-fill white -draw 'rectangle 0,0 63,63'");
    Texture2D* texture = director->getTextureCache()->addImage(path("rot.png"));
    // The last argument marks the frame as rotated: it is shown 32 wide and 16 high, but lies 16
    // wide and 32 high in the texture.
    ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(texture, Rect(0, 0, 32, 16), true));
    t->setType(ProgressTimer::Type::BAR);
    t->setBarChangeRate(Vec2(1, 0));
    t->setMidpoint(Vec2(0, 0.5f));
    t->setPercentage(50);
    const ColoredTexturedVertex2D& topRight = t->getVertexData()[2];  // alpha (0.5, 1)
    EXPECT_FLOAT_EQ(topRight.position.x, 16);
    EXPECT_FLOAT_EQ(topRight.position.y, 16);
    // The sprite's u runs over the stored height (16 of 64), v over the width (32 of 64).
    EXPECT_FLOAT_EQ(topRight.u, 16 / 64.f);
    // Both coordinates come to 0.25 by different routes: alpha y of 1 gives u = 1 * 16 / 64, and
    // alpha x of 0.5 gives v = 0.5 * 32 / 64.
    EXPECT_FLOAT_EQ(topRight.v, 16 / 64.f);
}

TEST_F(ProgressTimerTest, OnlyTheVisiblePartIsDrawn) {
    image("square.png", 32, 32, "-fill white -draw 'rectangle 0,0 31,31'");
    Texture2D* texture = director->getTextureCache()->addImage(path("square.png"));
    struct Case {
        ProgressTimer::Type type;
        bool reverse;
        std::vector<std::pair<int, int>> lit, dark;
        // A reversed bar costs two draws, one for each of its strips, even though the left one has
        // no width here.
        int drawCalls;
    };
    // The square covers 16 to 48 on both axes. A quarter sweep lights the upper right quadrant, or
    // the upper left when reversed. The bar's edge is at 16 + 0.3 * 32 = 25.6, so x = 20 lies
    // inside it and x = 30 and 44 beyond it.
    const Case cases[] = {
        {ProgressTimer::Type::RADIAL, false, {{40, 40}}, {{24, 40}, {24, 24}, {40, 24}}, 1},
        {ProgressTimer::Type::RADIAL, true, {{24, 40}}, {{40, 40}, {24, 24}, {40, 24}}, 1},
        {ProgressTimer::Type::BAR, false, {{20, 32}}, {{30, 32}, {44, 32}}, 1},
        {ProgressTimer::Type::BAR, true, {{30, 32}, {44, 32}}, {{20, 32}}, 2},
    };
    for (const Case& c : cases) {
        auto* scene = Scene::create();
        ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(texture));
        t->setType(c.type);
        t->setReverseDirection(c.reverse);
        t->setBarChangeRate(Vec2(1, 0));
        if (c.type == ProgressTimer::Type::BAR) t->setMidpoint(Vec2(0, 0.5f));
        t->setPercentage(c.type == ProgressTimer::Type::RADIAL ? 25 : 30);
        t->setPosition(32, 32);
        scene->addChild(t);
        show(scene);
        for (auto [x, y] : c.lit) EXPECT_TRUE(pixelIs(x, y, kWhite)) << static_cast<int>(c.type) << c.reverse;
        for (auto [x, y] : c.dark) EXPECT_TRUE(pixelIs(x, y, kBlack)) << static_cast<int>(c.type) << c.reverse;
        EXPECT_EQ(director->getRenderer()->getDrawnBatches(), c.drawCalls);
    }
}

TEST_F(ProgressTimerTest, ProgressToDrivesTheTimerWhichClampsItsPercentage) {
    auto* timer = ProgressTimer::create(nullptr);
    timer->setPercentage(40);
    auto* to = ProgressTo::create(2, 100);
    to->startWithTarget(timer);
    // update takes the fraction of the action done, not seconds: from 40 towards 100, half way is
    // 70.
    to->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70);
    auto* over = ProgressTo::create(1, 150);
    timer->setPercentage(0);
    over->startWithTarget(timer);
    // Two thirds of the way from 0 to 150 is 100. The rest of the run passes the limit, and the
    // timer holds it at 100.
    over->update(2.0f / 3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    over->update(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    auto* copy = over->clone();
    timer->setPercentage(20);
    copy->startWithTarget(timer);
    // The clone starts from the 20 the timer holds when the action starts, not from the 0 its
    // original began at.
    copy->update(0);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
    EXPECT_THROW(to->reverse(), AssertionRaised);
    // The target must be a progress timer; a plain node is refused when the action starts.
    EXPECT_THROW(ProgressTo::create(1, 50)->startWithTarget(Node::create()), AssertionRaised);
}
