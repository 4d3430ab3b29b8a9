// The small shared controls: their numbers and what a touch does to them.
#include <gtest/gtest.h>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/VKArcProgressBar.h"
#include "app/Foundation/ZRCABasicAnimation.h"
#include "app/Foundation/ZRColorButton.h"
#include "app/Foundation/ZRDashView.h"
#include "app/Foundation/ZRDateSelectView.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRIndicatorView.h"
#include "app/Foundation/ZRMerSwitch.h"
#include "app/Foundation/ZRTextField.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

namespace {
// Four different colours, so that each place in a gradient shows which entry of the list it came
// from.
const phone::Color c0(1, 0, 0, 1), c1(0, 1, 0, 1), c2(0, 0, 1, 1), c3(1, 1, 0, 1);
}

class SharedControlsTest : public ShellTest {};

TEST_F(SharedControlsTest, DashesAndTouchArea) {
    ZRDashView dash(phone::Rect(0, 0, 20, 1));
    auto rects = dash.dashRects();
    // A dash is 6 points long and a new one starts every 10. Over 20 points they start at 0 and
    // 10; one at 20 would begin at the very end and is left out.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1], phone::Rect(10, 0, 6, 1));
    dash.setFrame({0, 0, 0, 1});
    EXPECT_TRUE(dash.dashRects().empty());
    // Direction 1 runs the dashes down the height instead of along the width, and the other side
    // gives their thickness.
    dash.direction = 1;
    dash.setFrame({0, 0, 2, 25});
    rects = dash.dashRects();
    ASSERT_EQ(rects.size(), 3u);
    // The third dash starts at 20 and keeps its full 6 points, reaching 26 in a view 25 high: the
    // last dash is not cut to fit.
    EXPECT_EQ(rects[2], phone::Rect(0, 20, 2, 6));

    ZRExpandButton button(phone::Rect(0, 0, 20, 20));
    // A margin of 10 widens the touch area of a 20 point button to -10 through 30 on both axes, so
    // -9 is in and -11 is out.
    button.setExpandMargin(10);
    EXPECT_TRUE(button.pointInside({-9, 25}));
    EXPECT_FALSE(button.pointInside({-11, 0}));
    // A negative margin shrinks the area: 5 points off each side leave 5 through 15, and a touch
    // at 2 misses although it is on the button.
    button.setExpandMargin(-5);
    EXPECT_FALSE(button.pointInside({2, 2}));
}

TEST_F(SharedControlsTest, ArcProgressFillsByTheRangeAndSplitsItsColours) {
    VKArcProgressBar arc(phone::Rect(0, 0, 100, 100));
    EXPECT_EQ(arc.minData(), 0);
    EXPECT_EQ(arc.maxData(), 80);
    // 40 of the default range 0 to 80 fills half the arc.
    arc.setdata(40, false);
    EXPECT_DOUBLE_EQ(arc.progressLayer()->strokeEnd(), 0.5);
    // Values outside the range are ignored and not clamped. Clamping would leave the arc empty
    // after -1, while here it stays at 0.5.
    arc.setdata(81, false);
    arc.setdata(-1, false);
    EXPECT_DOUBLE_EQ(arc.progressLayer()->strokeEnd(), 0.5);
    // The fraction leaves the minimum out of the numerator (harmless with the default 0).
    arc.setMinData(20);
    arc.setMaxData(100);
    // 60 / (100 - 20) = 0.75.
    arc.setdata(60, false);
    EXPECT_DOUBLE_EQ(arc.progressLayer()->strokeEnd(), 0.75);

    // Reads the sublayers afresh on each call, because setting the colours changes which gradient
    // layers there are. An entry of another layer type would come back null.
    auto gradients = [&] {
        std::vector<std::shared_ptr<phone::GradientLayer>> out;
        for (const auto& l : arc.gradientContainer()->sublayers())
            out.push_back(std::dynamic_pointer_cast<phone::GradientLayer>(l));
        return out;
    };
    // Three colours make two gradients side by side. The left runs c0 to c1 and the right is
    // listed from its outer colour, c2 to c1, so both halves meet in c1.
    arc.setGradientColorList({c0, c1, c2});
    auto g = gradients();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->colors(), (std::vector<phone::Color>{c0, c1}));
    EXPECT_EQ(g[1]->colors(), (std::vector<phone::Color>{c2, c1}));
    EXPECT_EQ(g[0]->locations(), (std::vector<double>{1.0 / 3, 1.0 / 2}));
    EXPECT_EQ(g[1]->frame(), phone::Rect(50, 0, 50, 100));
    // With four colours the right half has its own pair, again listed from the last colour back:
    // c3, c2.
    arc.setGradientColorList({c0, c1, c2, c3});
    g = gradients();
    EXPECT_EQ(g[1]->colors(), (std::vector<phone::Color>{c3, c2}));
    // The custom locations are set before the colours, and the gradient built from the new list
    // then carries them.
    arc.setCustomLocations({0.2, 0.8});
    arc.setGradientColorList({c0, c1});
    g = gradients();
    // Two colours need no split, so a single gradient covers the arc.
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0]->startPoint(), phone::Point(0, 1));
    EXPECT_EQ(g[0]->locations(), (std::vector<double>{0.2, 0.8}));
    // The progress layer masks the gradients, so colour shows just where the arc's stroke has been
    // drawn.
    EXPECT_EQ(arc.gradientContainer()->mask(), arc.progressLayer());

    // A new frame rebuilds the layers and keeps the progress.
    arc.setFrame({0, 0, 200, 200});
    EXPECT_EQ(arc.progressLayer()->frame(), phone::Rect(0, 0, 200, 200));
    EXPECT_DOUBLE_EQ(arc.progressLayer()->strokeEnd(), 0.75);
    // The colours outlive the rebuild too: the two colour list still gives its one gradient.
    EXPECT_EQ(gradients().size(), 1u);
    // A range of no width (a pool of no capacity) empties the arc instead of dividing by zero.
    arc.setMinData(0);
    arc.setMaxData(0);
    arc.setdata(0, false);
    EXPECT_EQ(arc.progressLayer()->strokeEnd(), 0);
}

TEST_F(SharedControlsTest, ArcProgressAnimatesOnlyWhenAskedAndAllowed) {
    auto arc = std::make_shared<VKArcProgressBar>(phone::Rect(0, 0, 100, 100));
    window->addSubview(arc);
    // Set without animation, so that the next call has a known start: it runs from 0 to 40 / 80 =
    // 0.5.
    arc->setdata(0, false);  // the arc starts full
    arc->setdata(40, true);
    EXPECT_TRUE(arc->progressLayer()->animationForKey("strokeEnd"));
    advance(0.5);
    double shown = std::get<double>(arc->progressLayer()->presentationValueForKeyPath("strokeEnd"));
    EXPECT_GT(shown, 0.05);  // eased in: slow at first
    EXPECT_LT(shown, 0.5);
    // With an animation time of zero even a call that asks for animation sets the value directly,
    // and the earlier animation is gone from its key.
    arc->setAnimatedTime(0);
    arc->setdata(20, true);
    EXPECT_FALSE(arc->progressLayer()->animationForKey("strokeEnd"));
    EXPECT_DOUBLE_EQ(arc->progressLayer()->strokeEnd(), 0.25);
}

TEST_F(SharedControlsTest, ColorButtonPlateTakesTheHighlightWhilePressed) {
    auto button = std::make_shared<ZRColorButton>(phone::Rect(0, 0, 100, 40));
    window->addSubview(button);
    button->setDefaultColor(ColorHelper::zestrelColor());
    button->setBottomColor(ColorHelper::colorWithHexString("e8bd00"));
    // The plate is the second subview, above the bottom colour. It is 2 points shorter than the
    // button, so a strip of that colour stays visible below it.
    auto* plate = button->subviews()[1].get();
    EXPECT_EQ(plate->frame(), phone::Rect(0, 0, 100, 38));
    window->touchDown(0, {50, 20});
    // Without a highlight colour the pressed plate turns clear instead of keeping its default
    // colour; lifting the finger restores it.
    EXPECT_EQ(plate->backgroundColor(), phone::Color::clear());  // no highlight colour set
    window->touchUp(0, {50, 20});
    EXPECT_EQ(plate->backgroundColor(), ColorHelper::zestrelColor());
    button->setHighlightColor(c0);
    // Highlighting from code takes the same path as a touch.
    button->setHighlighted(true);
    EXPECT_EQ(plate->backgroundColor(), c0);
}

TEST_F(SharedControlsTest, SwitchTogglesByTapAndTellsItsDelegateEveryTime) {
    struct Delegate : ZRMerSwitchDelegate {
        std::vector<bool> told;
        void clickChangeSwitchType(ZRMerSwitch&, bool on) override { told.push_back(on); }
    } delegate;
    auto sw = std::make_shared<ZRMerSwitch>(phone::Point(10, 10));
    window->addSubview(sw);
    sw->setDelegate(&delegate);
    EXPECT_EQ(sw->frame(), phone::Rect(10, 10, 40, 24));
    // The middle of the switch: 10 + 40 / 2 and 10 + 24 / 2.
    tap({30, 22});
    advance(ZRMerSwitch::kAnimationSeconds);
    EXPECT_TRUE(sw->isSwirchOn());
    // The thumb's centre stays 12 points, half the height, from either end: 40 - 12 = 28 when on
    // and 12 when off.
    EXPECT_EQ(sw->thumb()->center().x, 28);
    EXPECT_EQ(sw->indicator()->frame().width(), 28);
    EXPECT_EQ(sw->thumb()->layer()->borderColor(), ColorHelper::rgbColorWithRed(243, 213, 11));
    sw->setIsSwirchOn(true);  // already on: nothing moves, the delegate still hears it
    EXPECT_EQ(delegate.told, (std::vector<bool>{true, true}));
    tap({30, 22});
    advance(ZRMerSwitch::kAnimationSeconds);
    EXPECT_EQ(sw->thumb()->center().x, 12);
    EXPECT_EQ(delegate.told.back(), false);
}

TEST_F(SharedControlsTest, DateSheetOffersTomorrowOnward) {
    ZRDateSelectView sheet(phone::Rect(0, 400, 375, 267));
    const phone::Date tomorrow = ZRDateHelper::sharedHelper().nextDayWithDate(phone::Date::now());
    EXPECT_EQ(sheet.datePicker()->minimumDate(), std::optional<phone::Date>(tomorrow));
    EXPECT_EQ(sheet.datePicker()->date(), tomorrow);
    EXPECT_EQ(sheet.datePicker()->locale(), "zh_Hans_CN");
    // A pick before the minimum date is moved up to it.
    sheet.datePicker()->userPickedDate(phone::Date::now());  // today is not offered
    EXPECT_EQ(sheet.datePicker()->date(), tomorrow);
    // 375 - 115 = 260, which leaves 15 points to the right of the button's 100.
    EXPECT_EQ(sheet.doneButton()->frame(), phone::Rect(375 - 115, 0, 100, 54));

    std::optional<std::pair<phone::Date, bool>> done;
    bool cancelled = false;
    // The flag comes back as the block's second argument, so one block can tell which of two dates
    // was chosen.
    sheet.isStartTime = true;
    sheet.completeBtnClick = [&](phone::Date d, bool start) { done = std::make_pair(d, start); };
    sheet.cancelBtnClick = [&] { cancelled = true; };
    const phone::Date later = tomorrow.addingTimeInterval(5 * 86400);
    sheet.setDefaultDate(later);
    // The sheet was not added to a window, so a tap could not reach it; the button's event is sent
    // directly.
    sheet.doneButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->first, later);
    EXPECT_TRUE(done->second);
    sheet.cancelButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    EXPECT_TRUE(cancelled);
}

TEST_F(SharedControlsTest, IndicatorWidensTheCurrentDot) {
    auto dots = std::make_shared<ZRIndicatorView>(phone::Rect(0, 0, 200, 20));
    window->addSubview(dots);
    dots->setTotalPage(4);
    ASSERT_EQ(dots->dotViews().size(), 4u);
    // Four dots of 6 and three gaps of 6 make 42, centred in the 200 by 20 view.
    EXPECT_EQ(dots->containerView()->frame(), phone::Rect((200 - 42) / 2.0, 7, 42, 6));
    for (const auto& d : dots->dotViews()) EXPECT_EQ(d->backgroundColor(), phone::Color::white());
    // The width is 16 times the percent but at least 6: 0.5 gives 8, 0.375 gives exactly 6, and
    // 0.2 would give 3.2 and is held at 6.
    const struct {
        long page;
        double percent, width;
    } cases[] = {{1, 1, 16}, {1, 0.5, 8}, {2, 0.375, 6}, {2, 0.2, 6}};
    for (const auto& c : cases) {
        dots->setCurrentPage(c.page, c.percent);
        advance(ZRIndicatorView::kAnimationSeconds);
        EXPECT_EQ(dots->currentDotView()->frame().width(), c.width) << c.page << " " << c.percent;
        EXPECT_EQ(dots->currentDotView()->backgroundColor(), phone::Color::white());
    }
    EXPECT_EQ(dots->dotViews()[0]->backgroundColor(), phone::Color::white(1, 0.65));
    // The last case left dot 2 at the narrowest width, so dot 3 starts after three dots and three
    // gaps: 36.
    EXPECT_EQ(dots->dotViews()[3]->frame().x(), 6 * 3 + 6 * 3);
    // With four dots the valid pages are 0 to 3. A page outside them changes nothing, so the
    // current page stays 2.
    dots->setCurrentPage(4, 1);  // no such dot
    dots->setCurrentPage(-1, 1);
    EXPECT_EQ(dots->currentPage(), 2);
    dots->setTotalPage(0);
    EXPECT_TRUE(dots->dotViews().empty());
    dots->setCurrentPage(0, 1);
    // Without dots even page 0 is out of range, and clearing the dots did not reset the page, so
    // it still reads 2.
    EXPECT_EQ(dots->currentPage(), 2);
}

TEST_F(SharedControlsTest, TextFieldUnderlineAndTaggedAnimationCopies) {
    ZRTextField field(phone::Rect(0, 0, 200, 30));
    // The underline is placed during layout, so layout is forced before its frame is read, here
    // and after the new size. It sits half a point above the bottom: 30 - 0.5.
    field.layoutIfNeeded();
    EXPECT_EQ(field.underline()->frame(), phone::Rect(0, 29.5, 200, 0.5));
    field.setFrame({0, 0, 100, 40});
    field.layoutIfNeeded();
    EXPECT_EQ(field.underline()->frame(), phone::Rect(0, 39.5, 100, 0.5));

    auto anim = ZRCABasicAnimation::create("opacity");
    // The tag is a field of this class and not of the plain animation, so copying has to carry it
    // over; otherwise the copy could not be told apart by it.
    anim->exchangeType = 3;
    anim->setDefaultAnimationAttr();
    auto copy = anim->copy();
    EXPECT_EQ(copy->exchangeType, 3);
    // Together these two settings hold the end value after the animation has finished.
    EXPECT_FALSE(copy->removedOnCompletion);
    EXPECT_EQ(copy->fillMode, phone::FillMode::Forwards);
}
