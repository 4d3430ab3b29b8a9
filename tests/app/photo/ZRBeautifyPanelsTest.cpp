// The beautify screen's tool bar and panels: page flags following a paged grid, switching
// functions, the smoothing buttons and whitening slider, the filter strip and strength, the frame
// strip, and the filters that come with the app (each a real table, each visibly different).
#include <gtest/gtest.h>

#include <vector>

#include "app/photo/ZRBeautifyOperationView.h"
#include "app/photo/ZRBeautifyPagesFlagView.h"
#include "app/photo/ZRFilterService.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {

using zestrel::testing::ShellTest;

// One event as it arrived, held by value so a test can read it after the call that raised it has
// returned.
struct PanelEvent {
    std::string name;
    phone::UserInfo info;
};

// Stands where the beautify screen stands: at the end of the panels' router events.
class PanelEventRecorder : public phone::View {
public:
    using phone::View::View;
    // Events are kept in order of arrival and not passed further up, so the count and the
    // positions in the list are exactly what the panels sent.
    void routerEventWithName(const std::string& name, const phone::UserInfo& info) override { events.push_back({name, info}); }
    std::vector<PanelEvent> events;
};

// The value under the panel's key, of the key's one type (missing or of another type fails).
template <class T>
T panelValue(const phone::UserInfo& info, const phone::UserInfoKey<T>& key) {
    // A missing value fails the expectation but does not stop the test, so the null pointer must
    // not be read: a default T is returned instead.
    const T* value = phone::userInfoValue(info, key);
    EXPECT_TRUE(value) << key.name;
    return value ? *value : T();
}

class ZRBeautifyPanelsTest : public ShellTest {
protected:
    // The base set-up comes first because it provides the window. The bar goes inside the
    // recorder, not straight into the window, so that events travelling up from the panels reach
    // it.
    void SetUp() override {
        ShellTest::SetUp();
        host = std::make_shared<PanelEventRecorder>(window->bounds());
        window->addSubview(host);
        bar = std::make_shared<ZRBeautifyOperationView>(phone::Rect(0, 435, 375, 232), false, false);
        host->addSubview(bar);
        window->layoutIfNeeded();
    }
    std::shared_ptr<PanelEventRecorder> host;
    std::shared_ptr<ZRBeautifyOperationView> bar;
};

TEST_F(ZRBeautifyPanelsTest, PageFlagsFollowTheOffsetRoundedUp) {
    ZRBeautifyPagesFlagView flags(3, 4, 3);
    // Three flags of 4 points with two gaps of 3 between them: 3 * 4 + 2 * 3 = 18.
    EXPECT_EQ(flags.bounds().size, phone::Size(18, 4));
    // Index of the flag in the selected colour, or -1 when none has it. The loop does not stop at
    // a match, so with two coloured flags the later one would be returned.
    auto current = [&] {
        int k = -1;
        for (long i = 0; i < 3; ++i)
            if (flags.flag(i)->backgroundColor() == flags.selectColor) k = int(i);
        return k;
    };
    struct Case {
        double offset;
        // The expected flag is the offset over 375, rounded up: 187 / 375 is just under a half and
        // gives 1. From 1125 on the result is 3 or more, past the last flag, so none is marked.
        // -20 would round up to 0, yet it too must mark none.
        int flag;
    } cases[] = {{0, 0}, {375, 1}, {187, 1}, {750, 2}, {1125, -1}, {1500, -1}, {-20, -1}};
    for (const Case& c : cases) {
        flags.changeFlagWithPageWidth(375, c.offset);
        EXPECT_EQ(current(), c.flag) << c.offset;
    }
    ZRBeautifyPagesFlagView single(1, 4, 3);
    EXPECT_TRUE(single.subviews().empty()) << "one page shows no flags";
    // With no flags to colour, the call only has to return without touching one.
    single.changeFlagWithPageWidth(375, 0);
}

TEST_F(ZRBeautifyPanelsTest, TheButtonsSwitchPanelsAndAHiddenPanelKeepsItsState) {
    EXPECT_EQ(bar->kFunctionBtnHeight(), 50);
    // The panel takes what the button row leaves of the bar's height: 232 - 50 = 182.
    EXPECT_EQ(bar->grindingOperationView()->frame(), phone::Rect(0, 50, 375, 182));
    // Four equal columns of 93.75 points have their centres at the odd eighths of the width:
    // 46.875, 140.625, 234.375 and 328.125.
    const double centres[4] = {375 / 8.0, 3 * 375 / 8.0, 5 * 375 / 8.0, 7 * 375 / 8.0};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(bar->functionButton(i)->center().x, centres[i]);
    EXPECT_TRUE(bar->functionButton(0)->isSelect());
    EXPECT_FALSE(bar->grindingOperationView()->isHidden());
    // A choice other than the starting one is made before the panel is hidden. Its tag, 1003, is
    // looked for again once the panel is back.
    bar->grindingOperationView()->btnClick(*bar->grindingOperationView()->button(3));
    tapView(*bar->functionButton(1));
    EXPECT_TRUE(bar->grindingOperationView()->isHidden());
    EXPECT_FALSE(bar->filterOperationView()->isHidden());
    EXPECT_TRUE(bar->functionButton(1)->isSelect());
    EXPECT_FALSE(bar->functionButton(0)->isSelect());
    tapView(*bar->functionButton(1));
    EXPECT_FALSE(bar->filterOperationView()->isHidden()) << "the selected button again changes nothing";
    tapView(*bar->functionButton(0));
    EXPECT_EQ(bar->grindingOperationView()->lastClickBtnTag(), 1003);
}

TEST_F(ZRBeautifyPanelsTest, SmoothingButtonsReportNewLevelsAndTheSliderReportsOnRelease) {
    auto* panel = bar->grindingOperationView();
    // Levels run against the button order, as 5 minus the index: button 3 sends 2, button 0 sends
    // 5 and button 4 sends 1. The repeated tap on button 3 sends nothing, so four taps leave three
    // events.
    tapView(*panel->button(3));
    tapView(*panel->button(3));
    tapView(*panel->button(0));
    tapView(*panel->button(4));
    ASSERT_EQ(host->events.size(), 3u) << "the selected button raises nothing";
    EXPECT_EQ(host->events[0].name, ZRBeautifyGrindingDegreeEvent);
    EXPECT_EQ(panelValue(host->events[0].info, ZRBeautifyGrindingDegreeKey), 2);
    EXPECT_EQ(panelValue(host->events[1].info, ZRBeautifyGrindingDegreeKey), 5);
    EXPECT_EQ(panelValue(host->events[2].info, ZRBeautifyGrindingDegreeKey), 1);
    host->events.clear();
    // A drag of the thumb to the right end, released inside: one event with the value.
    phone::Slider* slider = panel->slider();
    // The touches below are given to the window, so the slider's bounds are first converted out of
    // its own coordinates.
    const phone::Rect f = slider->convertRectToView(slider->bounds(), nullptr);
    window->touchDown(0, phone::Point(f.minX() + 14, f.midY()));
    // The last move is 390 points from the slider's left end, more than the whole bar's width of
    // 375, so the thumb is pulled past the right end before the release.
    for (int x = 30; x <= 400; x += 30) {
        window->touchMove(0, phone::Point(f.minX() + x, f.midY()));
        advance(0.01);
    }
    EXPECT_TRUE(host->events.empty()) << "dragging raises nothing";
    window->touchUp(0, phone::Point(f.maxX() - 5, f.midY()));
    advance(0);
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].name, ZRBeautifyGrindingWhiteEvent);
    EXPECT_DOUBLE_EQ(panelValue(host->events[0].info, ZRBeautifyGrindingWhiteKey), 1.0);
}

TEST_F(ZRBeautifyPanelsTest, ChoosingAFilterSetsTheStrengthAndTheSliderSendsItWithTheTable) {
    auto* panel = bar->filterOperationView();
    // Row 2 is chosen below, so the list must hold at least three entries.
    ASSERT_GE(panel->filterList().size(), 3u);
    panel->didSelectItemAtIndexPath(*panel->collectionView(), phone::IndexPath(2, 0));
    EXPECT_DOUBLE_EQ(panel->slider()->value(), 1.0);
    panel->didSelectItemAtIndexPath(*panel->collectionView(), phone::IndexPath(2, 0));
    // The count of one also shows that setting the slider to 1.0 for the new filter raised no
    // strength event of its own.
    ASSERT_EQ(host->events.size(), 1u) << "the chosen filter again raises nothing";
    EXPECT_EQ(host->events[0].name, ZRBeautifyFilterTypeEvent);
    EXPECT_EQ(panelValue(host->events[0].info, ZRBeautifyFilterNameKey), "lookup_cool");
    panel->slider()->setValue(1.5);
    // The handler is called by hand after the value is set. The strength event carries the table's
    // name as well, so its receiver need not remember which filter was chosen.
    panel->sliderDidChange(*panel->slider());
    EXPECT_EQ(host->events.back().name, ZRBeautifyFilterDegreeEvent);
    EXPECT_DOUBLE_EQ(panelValue(host->events.back().info, ZRBeautifyFilterDegreeKey), 1.5);
    EXPECT_EQ(panelValue(host->events.back().info, ZRBeautifyFilterNameKey), "lookup_cool");
    panel->didSelectItemAtIndexPath(*panel->collectionView(), phone::IndexPath(0, 0));
    EXPECT_DOUBLE_EQ(panel->slider()->value(), 0.0);
    EXPECT_EQ(panelValue(host->events.back().info, ZRBeautifyFilterNameKey), "");
}

TEST_F(ZRBeautifyPanelsTest, TheFrameStripMarksItsChoiceAndEmptyPlacesDoNothing) {
    auto* panel = bar->photoOperationView();
    tapView(*bar->functionButton(3));
    ASSERT_EQ(panel->photoGroupList().size(), 2u) << "nine frames: a page of eight and one of one";
    auto* cv = panel->collectionView();
    EXPECT_FALSE(panel->flagView()->subviews().empty());
    panel->didSelectItemAtIndexPath(*cv, phone::IndexPath(0, 0));
    EXPECT_TRUE(host->events.empty()) << "the first place is marked at the start";
    panel->didSelectItemAtIndexPath(*cv, phone::IndexPath(1, 0));
    ASSERT_EQ(host->events.size(), 1u);
    // Places and frames are counted in different orders: place 1 holds frame 5, not frame 2, as
    // when a page of eight is two lines of four and places are counted down the columns.
    EXPECT_EQ(panelValue(host->events[0].info, ZRBeautifyPhotoNameKey), "frame_source_5") << "row 1 is the fifth frame";
    panel->didSelectItemAtIndexPath(*cv, phone::IndexPath(1, 1));
    EXPECT_EQ(host->events.size(), 1u) << "an empty place of the last page";
    // The second number of the index path is the page: the first place of page 1 comes after the
    // eight frames of page 0, so it holds frame 9.
    panel->didSelectItemAtIndexPath(*cv, phone::IndexPath(0, 1));
    EXPECT_EQ(panelValue(host->events.back().info, ZRBeautifyPhotoNameKey), "frame_source_9");
    // Scrolled to the second page and at rest: its flag is the current one.
    cv->setContentOffset(phone::Point(cv->bounds().size.width, 0));
    // The end of scrolling is reported by hand. An offset of exactly one page width gives flag 1.
    panel->scrollViewDidEndDecelerating(*cv);
    EXPECT_EQ(panel->flagView()->flag(1)->backgroundColor(), panel->flagView()->selectColor);
}

TEST_F(ZRBeautifyPanelsTest, EveryFilterOfTheAppIsARealTableAndVisiblyItsOwn) {
    ZRFilterService service;
    auto list = service.getFilterList();
    ASSERT_TRUE(list);
    ASSERT_GE(list->size(), 6u);
    EXPECT_EQ((*list)[0]["filter_lookup_table"], "") << "the first entry has no filter";
    // A spread of colours: greys, skin, sky, grass.
    std::vector<uint8_t> px;
    // Steps of 51 give six levels from 0 to 255 in each channel, so 6 * 6 * 6 = 216 opaque
    // colours, laid out as an image 216 pixels wide and one high.
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51) px.insert(px.end(), {uint8_t(r), uint8_t(g), uint8_t(b), 255});
    auto photo = phone::Image::fromRGBA(int(px.size() / 4), 1, px.data());
    std::vector<std::vector<uint8_t>> results;
    // Entry 0 has no filter and is passed over, so results[i] belongs to list entry i + 1. The
    // failure messages below add 1 for this reason.
    for (size_t i = 1; i < list->size(); ++i) {
        const std::string table = (*list)[i]["filter_lookup_table"];
        EXPECT_TRUE(phone::imageNamed((*list)[i]["filter_preview_image"])) << table;
        auto out = service.createNewImage(photo, table, 1.0);
        ASSERT_TRUE(out) << table;
        results.push_back(out->rgbaPixels());
    }
    // Mean difference per colour channel, on the scale of 0 to 255. Every fourth byte is alpha and
    // is left out of both the sum and the divisor. Both buffers must have the same length, since b
    // is read by a's indexes.
    auto meanDifference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3) sum += std::abs(int(a[i]) - int(b[i]));
        return sum / (a.size() * 3 / 4);
    };
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_GT(meanDifference(results[i], px), 8) << "filter " << i + 1 << " changes the colours";
        // Starting j below i compares each pair once and never a result with itself, which would
        // give 0 and fail.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(meanDifference(results[i], results[j]), 6) << i + 1 << " vs " << j + 1;
    }
    EXPECT_FALSE(service.createNewImage(photo, "no_such_table", 1.0));
    EXPECT_FALSE(service.createNewImage(photo, "", 1.0));
    errors.clear();  // the missing table was reported
}

}  // namespace
