// The carousel: item placement by offset, swiping with paging and bounce, the current index.
#include <gtest/gtest.h>

#include <cmath>

#include "Look.h"
#include "phone/ui/Carousel.h"
#include "phone/ui/ImageView.h"
#include "UIFixture.h"

using namespace phone;
using phone::testing::keepLook;

namespace {

// Drives a carousel of five 100-point cards inside a window and checks where the cards land, how
// swipes settle and which index is current. The data source and delegate are one object whose
// fields the tests change to switch the custom placement off or push cards back in depth. Frames
// are read only after the window has laid out, and scrolling runs on the fixture's clock, so a
// test advances time, lays out and then compares. Expected positions repeat the delegate's own
// formula with numbers filled in.
constexpr double kPi = 3.14159265358979323846;

// Five cards placed as the custom-card panel places its pictures: shrinking to 0.6 away from
// the middle, on an arc of radius r.
class Cards : public CarouselDataSource, public CarouselDelegate {
public:
    int numberOfItemsInCarousel(Carousel&) override { return n; }
    std::shared_ptr<View> viewForItemAtIndex(Carousel&, int index, std::shared_ptr<View> reusing) override {
        if (reusing) return reusing;
        auto v = std::make_shared<ImageView>(Rect(0, 0, 100, 120));
        v->setBackgroundColor(Color::fromRGB255(40 * index, 120, 255 - 40 * index));
        return v;
    }
    // Falls linearly with the distance and meets the 0.6 floor at 0.8 of an item: 0.5 gives 0.75,
    // 0.8 and beyond give 0.6. The sign is dropped, so both sides of the middle match.
    static double scaleFor(double o) {
        double a = std::fabs(o);
        if (a == 0) return 1;
        if (a >= 1) return 0.6;
        return std::max(0.6, 1 - a / 2);
    }
    std::optional<CarouselItemTransform> itemTransformForOffset(Carousel& c, double o,
                                                                const CarouselItemTransform& base) override {
        if (!custom) return std::nullopt;
        double w = c.itemWidth(), f = 1.18;
        // For 100-point items and n = 5 this is 59 / tan(pi / 20), about 372.5. The max keeps the
        // radius from falling under half the spaced item width when n is small.
        double r = std::max(w * f / 2, (w * f / 2) / std::tan(kPi / 4 / n));
        CarouselItemTransform t = base;
        t.scaleX = t.scaleY = scaleFor(o);
        t.translateX = r * std::sin(o / n * kPi / 2) * f;
        t.translateZ = depth;
        return t;
    }
    std::optional<double> alphaForItemWithOffset(Carousel&, double o) override {
        return custom ? std::optional<double>(scaleFor(o)) : std::nullopt;
    }
    double valueForOption(Carousel&, CarouselOption option, double value) override {
        // Without wrapping there is a first and a last card, which the bounce and past-the-end
        // checks rely on. Other options keep the value the carousel passes in.
        return option == CarouselOption::Wrap ? 0 : value;
    }
    void carouselCurrentItemIndexDidChange(Carousel&) override { ++changes; }

    int n = 5;
    bool custom = true;
    double depth = 0;
    int changes = 0;
};

class CarouselTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        window->setBackgroundColor(Color::white());
        carousel = std::make_shared<Carousel>(Rect(0, 100, 375, 200));
        carousel->setPagingEnabled(true);
        carousel->setBounceDistance(0.5);
        carousel->setDelegate(&cards);
        carousel->setDataSource(&cards);
        window->addSubview(carousel);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // The carousel was given bare addresses of cards, and it was added to a window that the
        // base fixture owns. Both links are cut while cards still exists.
        carousel->setDataSource(nullptr);
        carousel->setDelegate(nullptr);
        UiScreensTest::TearDown();
    }
    // Moves in six even steps, lifts at the final point with no further delay, then runs the clock
    // past the settling scroll. The closing layout makes frames and stacking order match the final
    // offset.
    void swipe(double dx, double seconds) {
        Point p(187, 200);
        window->touchDown(0, p);
        for (int i = 1; i <= 6; ++i) {
            advance(seconds / 6);
            window->touchMove(0, Point(p.x + dx * i / 6, p.y));
        }
        window->touchUp(0, Point(p.x + dx, p.y));
        advance(Carousel::kScrollDuration + 0.05);
        window->layoutIfNeeded();
    }
    View& item(int i) { return *carousel->itemViewAtIndex(i); }

    Cards cards;
    std::shared_ptr<Carousel> carousel;
};

TEST_F(CarouselTest, ItemsArePlacedScaledAndFadedByTheirOffset) {
    ASSERT_EQ(carousel->numberOfItems(), 5);
    EXPECT_EQ(carousel->itemWidth(), 100);
    double r = std::max(59.0, 59.0 / std::tan(kPi / 20));
    struct Case {
        int index;
        double scale, x;
    } cases[] = {
        {0, 1, 187.5},
        {1, 0.6, 187.5 + r * std::sin(1.0 / 5 * kPi / 2) * 1.18},
        {2, 0.6, 187.5 + r * std::sin(2.0 / 5 * kPi / 2) * 1.18},
    };
    for (const Case& c : cases) {
        Rect f = item(c.index).frame();
        EXPECT_NEAR(f.width(), 100 * c.scale, 1e-6) << c.index;
        EXPECT_NEAR(f.midX(), c.x, 1e-6) << c.index;
        EXPECT_NEAR(f.midY(), 100, 1e-6) << "centred in the carousel";
        EXPECT_NEAR(item(c.index).alpha(), c.scale, 1e-9);
    }
    carousel->setScrollOffset(0.5);
    window->layoutIfNeeded();
    EXPECT_NEAR(item(0).frame().width(), 75, 1e-6) << "half an item away: 1 - 0.5 / 2";
    // Item 1 is now at 1 - 0.5 = 0.5 and item 0 at -0.5, so both get the scale 0.75.
    EXPECT_NEAR(item(1).frame().width(), 75, 1e-6);

    // Depth goes through the perspective; without the delegate's placement items sit side by side.
    cards.depth = -100;
    carousel->setScrollOffset(0);
    window->layoutIfNeeded();
    EXPECT_NEAR(item(0).frame().width(), 100 * 500.0 / 600, 1e-6);
    cards.custom = false;
    // The carousel cannot notice a changed field of its delegate, so the new layout has to be
    // requested.
    carousel->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_NEAR(item(2).frame().midX(), 187.5 + 200, 1e-6);
    EXPECT_EQ(item(2).frame().width(), 100);
}

TEST_F(CarouselTest, SwipesPageOneItemAtATimeAndBounceNoFurtherThanTheDistance) {
    keepLook(window->renderImage(2), "carousel-first");
    swipe(-60, 0.15);  // a quick flick left: the next card
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1);
    // The count runs from SetUp, so this also shows that loading the items reported no index
    // change.
    EXPECT_EQ(cards.changes, 1);
    EXPECT_EQ(carousel->subviews().front()->subviews().back().get(), &item(1)) << "the middle card is on top";
    keepLook(window->renderImage(2), "carousel-second");

    swipe(-20, 1);  // a slow short drag: back to where it was
    EXPECT_EQ(carousel->currentItemIndex(), 1);

    // Dragging right past the first card stretches at most half a card, then comes back.
    carousel->setCurrentItemIndex(0);
    Point p(187, 200);
    window->touchDown(0, p);
    for (int i = 1; i <= 10; ++i) {
        advance(0.05);
        window->touchMove(0, Point(p.x + 40 * i, p.y));
    }
    // The finger travelled 400 points, four card widths, yet the offset stops at the bounce
    // distance set in SetUp.
    EXPECT_GE(carousel->scrollOffset(), -0.5);
    EXPECT_LT(carousel->scrollOffset(), 0);
    window->touchUp(0, Point(p.x + 400, p.y));
    advance(Carousel::kScrollDuration + 0.05);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 0);

    carousel->scrollToItemAtIndex(4, true);
    EXPECT_TRUE(carousel->isScrolling());
    advance(Carousel::kScrollDuration / 2);
    EXPECT_GT(carousel->scrollOffset(), 0);
    EXPECT_LT(carousel->scrollOffset(), 4);
    // Half the duration has already passed, so another full one is certain to reach the end.
    advance(Carousel::kScrollDuration);
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    carousel->scrollToItemAtIndex(9, false);
    EXPECT_EQ(carousel->currentItemIndex(), 4) << "past the end stays on the last";
}

}  // namespace
