// The ruler picker: its scale, positioning and clamping, snapping to marks at the end of a drag,
// the delegate's reports, the defaults and a drawn mark.
#include <cmath>

#include "app/stats/ZRRuleView.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/app/stats/StatsScreenFixture.h"

namespace zestrel::testing {
namespace {

// Counts a scroll view's reports so the tests can tell that a ruler passes them on to its own
// delegate. The tests set a range, move the ruler by value or by touch, and compare scroll offset
// and value, which are two forms of one position. Drawing is checked by reading pixels of rendered
// marks.
struct RulerScrollCounter : phone::ScrollViewDelegate {
    int scrolls = 0;
    int endDrags = 0;
    void scrollViewDidScroll(phone::ScrollView&) override { ++scrolls; }
    void scrollViewWillEndDragging(phone::ScrollView&, phone::Point, phone::Point*) override { ++endDrags; }
};

class RulerTest : public StatsScreenTest {
protected:
    // The range 20 to 200 has a mark every 0.1, 10 points apart, so one kilogram is 100 points and
    // a value lies at offset (value - 20) * 100. The ruler is in the window because the drag test
    // sends it touches.
    std::shared_ptr<ZRRuleView> weightRuler() {
        auto r = std::make_shared<ZRRuleView>(phone::Rect(0, 200, 375, 53));
        r->setRangeFrom(20, 200, 0.1, 10);
        window->addSubview(r);
        return r;
    }
};

TEST_F(RulerTest, TheWeightScaleHasAMarkEveryTenthOfAKilogram) {
    auto r = weightRuler();
    EXPECT_NEAR(r->contentView()->steps(), 1800, 1e-9);  // marks 0 to 1800
    // The extra 375 is one ruler width. With mark 0 starting at half of that, 187.5, both the
    // first and the last mark can reach the middle.
    EXPECT_DOUBLE_EQ(r->scrollView()->contentSize().width, 18000 + 375);
    EXPECT_DOUBLE_EQ(r->contentView()->startIndex, 187.5);
    auto height = std::make_shared<ZRRuleView>(phone::Rect(0, 0, 300, 60));
    height->setRangeFrom(80, 250, 1, 10);
    EXPECT_NEAR(height->contentView()->steps(), 170, 1e-9);
}

TEST_F(RulerTest, PositioningClampsToTheRangeAndIsNotRounded) {
    auto r = weightRuler();
    RulerScrollCounter counter;
    r->delegate = &counter;
    struct Case {
        double value, offset, reads;
    } cases[] = {{65.3, 4530, 65.3}, {250, 1800 * 10, 200}, {5, 0, 20}, {62.84305, 4284.305, 62.84305}};
    for (const auto& c : cases) {
        r->setCurrentValue(c.value);
        EXPECT_NEAR(r->scrollView()->contentOffset().x, c.offset, 1e-6) << c.value;
        EXPECT_NEAR(r->currentValue(), c.reads, 1e-9) << c.value;
    }
    EXPECT_GE(counter.scrolls, 3);  // each positioning reports
    // The window keeps the ruler alive beyond this test body while the counter is a local, so the
    // pointer has to be cleared first.
    r->delegate = nullptr;
}

TEST_F(RulerTest, ADragComesToRestOnAMark) {
    auto r = weightRuler();
    struct Case {
        double planned, rest;
    } cases[] = {{456.4, 460}, {455, 460}, {454.9, 450}, {-3, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(r->scrollToOffset({c.planned, 7}).x, c.rest) << c.planned;
    // Only x is snapped; y passes through.
    EXPECT_DOUBLE_EQ(r->scrollToOffset({455, 7}).y, 7);

    RulerScrollCounter counter;
    r->delegate = &counter;
    r->setCurrentValue(60);
    // The finger moves 73 points to the left in ten steps of 16 ms, which raises the value from
    // 60. The three seconds afterwards let the scrolling come to rest before the value is read.
    window->touchDown(0, {200, 220});
    for (int i = 1; i <= 10; ++i) {
        advance(0.016);
        window->touchMove(0, {200 - 7.3 * i, 220});
    }
    window->touchUp(0, {127, 220});
    advance(3);
    // On a mark, the distance from 20 is a whole number of tenths. The tolerance absorbs the
    // floating-point error of dividing by 0.1.
    double steps = (r->currentValue() - 20) / 0.1;
    EXPECT_NEAR(steps, std::round(steps), 1e-6);
    EXPECT_GT(r->currentValue(), 60);
    // Setting the value above also ran with the counter attached, so a count of one shows that
    // only the touch drag reports an end.
    EXPECT_EQ(counter.endDrags, 1);
    EXPECT_GT(counter.scrolls, 5);
    r->delegate = nullptr;
}

TEST_F(RulerTest, UnsetStylesTakeTheDefaultsAndABackwardRangeDrawsNothing) {
    ZRRuleView r(phone::Rect(0, 0, 375, 53));
    auto s = r.style();
    EXPECT_EQ(s.shortSymbolColor, phone::Color::black());
    EXPECT_EQ(s.textColor, phone::Color::black());
    EXPECT_EQ(std::make_tuple(s.shortSymbolHeight, s.middleSymbolHeight, s.longSymbolHeight), std::make_tuple(10.0, 20.0, 30.0));
    EXPECT_DOUBLE_EQ(s.textFont.pointSize(), 10);
    // A negative height counts as unset and falls back to 20, while 42 is taken as given.
    r.middleSymbolHeight = -4;
    r.longSymbolHeight = 42;
    EXPECT_DOUBLE_EQ(r.style().middleSymbolHeight, 20);
    EXPECT_DOUBLE_EQ(r.style().longSymbolHeight, 42);

    auto backwards = std::make_shared<ZRRuleView>(phone::Rect(0, 0, 100, 53));
    backwards->setRangeFrom(50, 40, 1, 10);
    EXPECT_LT(backwards->contentView()->steps(), 0);
    phone::GraphicsContext ctx({100, 53}, 1, false);
    backwards->contentView()->draw(ctx, phone::Rect(0, 0, 100, 53));
    auto img = ctx.makeImage();
    // Marks hang from the top and the shortest default is 10 points, so any mark drawn in this
    // width would cross row 2.
    for (int x = 0; x < img->pixelWidth(); ++x) EXPECT_EQ(img->pixelColor(x, 2).alpha, 0) << x;
}

TEST_F(RulerTest, MarksHangFromTheTopLongOnesEveryTenth) {
    // The range 20 to 22 in tenths gives marks 0 to 20, with mark 0 at x 50 and 10 points between
    // neighbours.
    ZRRuleContentView content(phone::Rect(0, 0, 300, 53), 0.1, 10, 20, 22, 50, ZRRuleView(phone::Rect(0, 0, 100, 53)).style(), 0);
    auto img = content.snapshotImage(1, false);
    ASSERT_TRUE(img);
    // Mark 0 at x 50 is long (30 points), mark 5 at x 100 middle (20), mark 1 at x 60 short (10).
    EXPECT_GT(img->pixelColor(50, 25).alpha, 0.8);
    // The sampled depths separate the lengths: y 15 is inside a middle mark but below a short one,
    // and y 25 is inside a long mark but below a middle one. x 55 is halfway between two marks and
    // must stay empty.
    EXPECT_GT(img->pixelColor(100, 15).alpha, 0.8);
    EXPECT_EQ(img->pixelColor(100, 25).alpha, 0);
    EXPECT_GT(img->pixelColor(60, 5).alpha, 0.8);
    EXPECT_EQ(img->pixelColor(60, 15).alpha, 0);
    EXPECT_EQ(img->pixelColor(55, 5).alpha, 0);
}

}  // namespace
}  // namespace zestrel::testing
