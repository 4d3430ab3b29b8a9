// The list view (items, gap, gravity, inner size, closest item, snapping, selection) and the
// page view (pages the view's size, turning by a fast swipe and settling by a slow one, the
// first and last pages, the dots).
#include <gtest/gtest.h>

#include <vector>

#include "quillon/2d/QLSprite.h"
#include "quillon/ui/UIListView.h"
#include "quillon/ui/UIPageView.h"
#include "quillon/ui/UIPageViewIndicator.h"
#include "tests/quillon/ui/UIFixture.h"

using namespace quillon;
using namespace quillon::ui;
using quillon::testing::sizeIs;
using quillon::testing::UITest;

namespace {

Widget* listItem(float width, float height) {
    Widget* item = Widget::create();
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(Size(width, height));
    item->setTouchEnabled(true);
    return item;
}

class ListViewTest : public UITest {
protected:
    ListView* makeList(int items, float itemHeight, float gap, Size size = Size(100, 320)) {
        ListView* list = ListView::create();
        list->setContentSize(size);
        list->setItemsMargin(gap);
        list->setBounceEnabled(true);
        for (int i = 0; i < items; ++i) list->pushBackCustomItem(listItem(50, itemHeight));
        scene->addChild(list);
        step();
        return list;
    }
};

TEST_F(ListViewTest, ItemsStackWithTheGapAndTheInnerContainerFitsThem) {
    ListView* list = makeList(3, 100, 10, Size(100, 200));
    EXPECT_TRUE(sizeIs(list->getInnerContainerSize(), 100, 320));
    // Top down from the top edge, centred horizontally by default? The default gravity (centre
    // vertical) belongs to horizontal lists, so the linear layout's own default holds.
    EXPECT_FLOAT_EQ(list->getItem(0)->getTopEdge(), 320);
    EXPECT_FLOAT_EQ(list->getItem(1)->getTopEdge(), 210);
    EXPECT_FLOAT_EQ(list->getItem(2)->getTopEdge(), 100);
    auto* p1 = dynamic_cast<LinearLayoutParameter*>(list->getItem(1)->getLayoutParameter());
    ASSERT_NE(p1, nullptr);
    EXPECT_FLOAT_EQ(p1->getMargin().top, 10);
    EXPECT_FLOAT_EQ(dynamic_cast<LinearLayoutParameter*>(list->getItem(0)->getLayoutParameter())->getMargin().top, 0);

    list->setGravity(ListView::Gravity::RIGHT);
    step();
    EXPECT_FLOAT_EQ(list->getItem(0)->getRightEdge(), 100);

    // An empty list's container is the view's size, whatever the gap.
    ListView* empty = makeList(0, 100, 10, Size(100, 200));
    EXPECT_TRUE(sizeIs(empty->getInnerContainerSize(), 100, 200));
    EXPECT_EQ(empty->getItemClosestTo(Vec2(0, 0), Vec2::ANCHOR_MIDDLE), nullptr);
    empty->startSnapScroll();
    EXPECT_FALSE(empty->isAutoScrolling());
    EXPECT_EQ(empty->getItem(-1), nullptr);
}

TEST_F(ListViewTest, TheClosestItemAndScrollingToAnItem) {
    ListView* list = makeList(10, 50, 0, Size(100, 100));
    // Items from the top: item i spans 500 − 50 (i + 1) … 500 − 50 i.
    EXPECT_EQ(list->getIndex(list->getItemClosestTo(Vec2(25, 480), Vec2::ANCHOR_MIDDLE)), 0);
    EXPECT_EQ(list->getIndex(list->getItemClosestTo(Vec2(25, 130), Vec2::ANCHOR_MIDDLE)), 7);
    EXPECT_EQ(list->getIndex(list->getItemClosestTo(Vec2(25, -100), Vec2::ANCHOR_MIDDLE)), 9);
    EXPECT_EQ(list->getIndex(list->getCenterItem()), 0);  // the top shows items 0 and 1; tie: the first

    list->scrollToItem(5, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
    step(70);
    EXPECT_EQ(list->getIndex(list->getCenterItem()), 5);
    // Item 5's middle (y 225) on the view's middle (50): the container at y = −175.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -175);
    list->scrollToItem(42, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);  // no such item: nothing
    EXPECT_FALSE(list->isAutoScrolling());
}

TEST_F(ListViewTest, SnappingBringsTheNearestItemOntoTheAnchorWhenScrollingEnds) {
    ListView* list = makeList(10, 50, 0, Size(100, 100));
    list->setSnapType(ListView::SnapType::CENTER);
    step(70);
    // The centre item's middle sits on the view's middle.
    Widget* centre = list->getCenterItem();
    Vec2 middle = list->getItemPositionAtAnchor(centre, Vec2::ANCHOR_MIDDLE) + list->getInnerContainerPosition();
    EXPECT_FLOAT_EQ(middle.y, 50);

    // A slow drag that stops between items settles on the nearest one.
    press(50, 40);
    step();
    for (int i = 1; i <= 4; ++i) {
        move(50, 40 + 5 * i);
        step(20);
    }
    release(50, 60);
    step(70);
    middle = list->getItemPositionAtAnchor(list->getCenterItem(), Vec2::ANCHOR_MIDDLE) + list->getInnerContainerPosition();
    EXPECT_FLOAT_EQ(middle.y, 50);
}

TEST_F(ListViewTest, PressesOnItemsAreReportedAndTheSelectionFollowsRemovals) {
    ListView* list = makeList(4, 50, 0, Size(100, 100));
    std::vector<int> selection;
    list->addEventListener([&](Ref*, ListView::EventType e) { selection.push_back(static_cast<int>(e)); });
    tap(20, 80);  // the first item
    EXPECT_EQ(selection, (std::vector<int>{0, 1}));
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    tap(20, 30);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    list->removeChild(list->getItem(0));
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    list->removeChild(list->getItem(0));
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    list->removeAllChildren();
    EXPECT_TRUE(list->getItems().empty());

    ::testing::internal::CaptureStdout();
    list->setItemModel(nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Can't set a nullptr to item model!"), std::string::npos);
}

class PageViewTest : public UITest {
protected:
    PageView* makePages(int count, bool indicator = false) {
        PageView* pages = PageView::create();
        pages->setContentSize(Size(100, 100));
        if (indicator) pages->setIndicatorEnabled(true);
        for (int i = 0; i < count; ++i) {
            Layout* page = Layout::create();
            pages->addPage(page);
        }
        scene->addChild(pages);
        step();
        return pages;
    }
    // A swipe of `perFrame` points a frame along x for three frames, lifted a frame later (four
    // frames: 15 points a frame is 675 points per second), then the settling.
    void swipe(float perFrame) {
        press(50, 50);
        step();
        for (int i = 1; i <= 3; ++i) {
            move(50 + perFrame * i, 50);
            step();
        }
        release(50 + perFrame * 3, 50);
        step(90);
    }
};

TEST_F(PageViewTest, PagesTakeTheViewsSizeAndAFastSwipeTurnsOnePage) {
    PageView* pages = makePages(3);
    for (auto* page : pages->getItems()) EXPECT_TRUE(sizeIs(page->getContentSize(), 100, 100));
    EXPECT_TRUE(sizeIs(pages->getInnerContainerSize(), 300, 100));
    std::vector<ssize_t> turns;
    pages->addEventListener([&](Ref*, PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });

    swipe(-15);  // 600 points per second to the left
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -100);
    swipe(-15);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    swipe(-15);  // past the last page: back onto it
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200);
    EXPECT_EQ(turns, (std::vector<ssize_t>{1, 2}));

    swipe(5);  // 225 points per second: settles on the nearest page
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200);
}

TEST_F(PageViewTest, AFastReleaseWhosePageIsGoneSettlesOnTheNearestPage) {
    PageView* pages = makePages(3);
    swipe(-15);
    swipe(-15);
    ASSERT_EQ(pages->getCurrentPageIndex(), 2);
    pages->removeChild(pages->getItem(2));
    pages->removeChild(pages->getItem(1));
    step();
    swipe(-15);  // the current index names no page any more
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
}

TEST_F(PageViewTest, TheIndicatorHasADotPerPageAndMarksThePageInView) {
    PageView* pages = makePages(3, true);
    PageViewIndicator* indicator = pages->getIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getPageCount(), 3);
    EXPECT_FLOAT_EQ(indicator->getPositionX(), 50);
    EXPECT_FLOAT_EQ(indicator->getPositionY(), 27);
    pages->setIndicatorEnabled(true);  // twice: still one
    EXPECT_EQ(pages->getIndicator(), indicator);
    swipe(-15);
    EXPECT_EQ(indicator->getCurrentIndexNode()->getPosition(), indicator->getIndexNodes().at(1)->getPosition());
    indicator->showPage(-1);
    indicator->showPage(3);
    EXPECT_EQ(indicator->getCurrentIndexNode()->getPosition(), indicator->getIndexNodes().at(1)->getPosition());
    pages->setIndicatorEnabled(false);
    EXPECT_EQ(pages->getIndicator(), nullptr);
}

TEST_F(PageViewTest, DotsAreCentredOnTheIndicatorsOrigin) {
    PageViewIndicator* indicator = PageViewIndicator::create();
    indicator->setPageCount(3);
    ASSERT_EQ(indicator->getIndexNodes().size(), 3);
    Size dot = indicator->getIndexNodes().at(0)->getContentSize();
    float step = dot.width + 23;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(indicator->getIndexNodes().at(i)->getPosition(), Vec2((i - 1) * step, dot.height / 2)) << i;
    indicator->setDirection(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(indicator->getIndexNodes().at(i)->getPosition(), Vec2(dot.width / 2, (1 - i) * (dot.height + 23))) << i;
    indicator->setPageCount(0);
    EXPECT_FALSE(indicator->getCurrentIndexNode()->isVisible());
}

}  // namespace
