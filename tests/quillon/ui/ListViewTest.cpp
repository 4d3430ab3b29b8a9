// The list view (items, gap, gravity, inner size, closest item, snapping, selection) and the
// page view (pages the view's size, turning by a fast swipe and settling by a slow one, the
// first and last pages, the dots).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLTexture2D.h"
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

// A list of 1,000 logical rows drawn from one model: each row's colour encodes its index
// (red the low byte, green the high one), so a pixel tells which row is drawn there.
class ListViewReuseTest : public UITest {
protected:
    static constexpr float kRow = 20;
    static constexpr ssize_t kCount = 1000;

    static Color3B colourOf(ssize_t index) {
        return Color3B(static_cast<uint8_t>(index & 0xff), static_cast<uint8_t>(index >> 8), 90);
    }
    ListView* makeList(float gap = 0) {
        ListView* list = ListView::create();
        list->setContentSize(Size(100, 100));
        list->setPosition(Vec2(10, 10));
        list->setItemsMargin(gap);
        list->setScrollBarEnabled(false);
        Layout* model = Layout::create();
        model->setContentSize(Size(80, kRow));
        model->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        model->setTouchEnabled(true);
        list->setItemModel(model);
        list->setFillItemCallback([this](Widget* item, ssize_t index) {
            ++fills;
            static_cast<Layout*>(item)->setBackGroundColor(colourOf(index));
            item->setName(std::to_string(index));
        });
        list->setTotalItemCount(kCount);
        list->addEventListener([this](Ref*, ListView::EventType e) { selection.push_back(static_cast<int>(e)); });
        scene->addChild(list);
        step();
        return list;
    }
    // The indexes whose rows reach into the view, from the container's place.
    static void shownRange(ListView* list, ssize_t& first, ssize_t& last) {
        const float stride = kRow + list->getItemsMargin();
        const float top = list->getInnerContainerSize().height;
        const float viewBottom = -list->getInnerContainer()->getBottomEdge();
        first = std::max<ssize_t>(0, static_cast<ssize_t>(std::floor((top - viewBottom - 100) / stride)));
        last = std::min<ssize_t>(kCount - 1, static_cast<ssize_t>(std::floor((top - viewBottom) / stride)));
    }
    // Every live row carries its own index at its own place, every shown row is live, the rest
    // are not, and the frame shows each row's colour where the row stands.
    void expectRowsAreRight(ListView* list) {
        const float stride = kRow + list->getItemsMargin();
        const float top = list->getInnerContainerSize().height;
        EXPECT_TRUE(sizeIs(list->getInnerContainerSize(), 100, kCount * kRow + (kCount - 1) * list->getItemsMargin()));
        for (Widget* item : list->getItems()) {
            const ssize_t index = list->getIndex(item);
            EXPECT_EQ(item->getName(), std::to_string(index));
            EXPECT_NEAR(item->getTopEdge(), top - index * stride, 1e-3) << index;
            EXPECT_EQ(item->getParent(), list->getInnerContainer());
        }
        ssize_t first, last;
        shownRange(list, first, last);
        for (ssize_t i = first; i <= last; ++i) EXPECT_NE(list->getItem(i), nullptr) << i;
        // Shown rows plus one row's margin on either side (the default), one more for a cut row.
        EXPECT_LE(list->getItems().size(), last - first + 1 + 4);
        EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), list->getItems().size());
        EXPECT_LE(list->getReusableItemCount(), 100 / stride + 8);

        step();
        const float bottom = list->getInnerContainer()->getBottomEdge();
        for (int y = 11; y < 110; y += 3) {
            const float inContainer = static_cast<float>(y) + 0.5f - 10 - bottom;
            const float fromTop = top - inContainer;
            const ssize_t index = static_cast<ssize_t>(std::floor(fromTop / stride));
            const float intoRow = fromTop - index * stride;
            if (intoRow < 1 || intoRow > kRow - 1 || index < 0 || index >= kCount) continue;  // an edge or a gap
            const Color3B c = colourOf(index);
            EXPECT_TRUE(pixelIs(40, y, (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (90u << 8) | 0xff)) << index;
        }
    }
    // A fast swipe along y (positive: upwards, towards later rows), then the glide to rest.
    void fling(float perFrame) {
        const float start = perFrame > 0 ? 15 : 105;  // inside the view, which spans 10 … 110
        press(50, start);
        step();
        for (int i = 1; i <= 3; ++i) {
            move(50, start + perFrame * i);
            step();
        }
        release(50, start + perFrame * 3);
        for (int i = 0; i < 600 && list_->isAutoScrolling(); ++i) step();
        step();
    }

    ListView* list_ = nullptr;
    int fills = 0;
    std::vector<int> selection;
};

TEST_F(ListViewReuseTest, OnlyTheShownRowsExistAndFlingsBothWaysKeepThemRight) {
    list_ = makeList();
    EXPECT_TRUE(list_->isItemReuseEnabled());
    EXPECT_EQ(list_->getTotalItemCount(), kCount);
    EXPECT_EQ(list_->getIndex(list_->getItems().front()), 0);
    expectRowsAreRight(list_);

    fling(30);
    const float afterFirst = list_->getInnerContainerPosition().y;
    EXPECT_GT(afterFirst, -kCount * kRow + 100 + 200) << "the glide went a long way";
    EXPECT_GT(list_->getIndex(list_->getItems().front()), 10);
    expectRowsAreRight(list_);
    const int fillsAfterFirst = fills;
    EXPECT_GT(fillsAfterFirst, 20) << "rows were filled again on the way";

    fling(-20);
    EXPECT_LT(list_->getInnerContainerPosition().y, afterFirst);
    expectRowsAreRight(list_);
    list_->jumpToItem(960, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
    for (int i = 0; i < 3; ++i) fling(40);  // on to the end and against it
    EXPECT_NEAR(list_->getInnerContainer()->getBottomEdge(), 0, 1e-3);
    EXPECT_NE(list_->getItem(kCount - 1), nullptr);
    expectRowsAreRight(list_);
}

TEST_F(ListViewReuseTest, JumpsAndScrollsToAnIndexFillTheRowsThere) {
    list_ = makeList(4);
    list_->jumpToItem(500, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
    ASSERT_NE(list_->getItem(500), nullptr);
    Vec2 middle = list_->getItemPositionAtAnchor(list_->getItem(500), Vec2::ANCHOR_MIDDLE) + list_->getInnerContainerPosition();
    EXPECT_NEAR(middle.y, 50, 1e-3);
    EXPECT_EQ(list_->getItem(400), nullptr);
    expectRowsAreRight(list_);

    list_->scrollToItem(900, Vec2::ANCHOR_MIDDLE_TOP, Vec2::ANCHOR_MIDDLE_TOP);
    step(70);
    ASSERT_NE(list_->getItem(900), nullptr);
    EXPECT_NEAR(list_->getItem(900)->getTopEdge() + list_->getInnerContainer()->getBottomEdge(), 100, 1e-2);
    expectRowsAreRight(list_);

    list_->jumpToItem(kCount - 1, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);  // held inside the bounds
    EXPECT_NEAR(list_->getInnerContainer()->getBottomEdge(), 0, 1e-3);
    expectRowsAreRight(list_);
    list_->jumpToItem(kCount, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);  // no such index: nothing
    EXPECT_NEAR(list_->getInnerContainer()->getBottomEdge(), 0, 1e-3);

    // The nearest-row search runs over indexes, live or not.
    EXPECT_EQ(list_->getIndex(list_->getCenterItem()), kCount - 3);
    list_->jumpToTop();
    EXPECT_EQ(list_->getIndex(list_->getItems().front()), 0);
    expectRowsAreRight(list_);
}

TEST_F(ListViewReuseTest, TouchesAndTheSelectionReportTheLogicalIndex) {
    list_ = makeList();
    fling(30);
    ASSERT_GT(list_->getIndex(list_->getItems().front()), 10);
    // The row under (40, 60): view y 50 from the view's bottom.
    const float fromTop = list_->getInnerContainerSize().height - (50 - list_->getInnerContainer()->getBottomEdge());
    const ssize_t expected = static_cast<ssize_t>(std::floor(fromTop / kRow));
    selection.clear();
    tap(40, 60);
    EXPECT_EQ(selection, (std::vector<int>{0, 1}));
    EXPECT_EQ(list_->getCurSelectedIndex(), expected);

    // Rows leaving the view keep the selection; switching reuse off empties the list.
    list_->jumpToItem(0, Vec2::ANCHOR_MIDDLE_TOP, Vec2::ANCHOR_MIDDLE_TOP);
    EXPECT_EQ(list_->getCurSelectedIndex(), expected);
    EXPECT_EQ(list_->getItem(expected), nullptr);

    ::testing::internal::CaptureStdout();
    list_->pushBackCustomItem(listItem(50, 50));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("items come from the item model"), std::string::npos);
    list_->setTotalItemCount(0);
    EXPECT_FALSE(list_->isItemReuseEnabled());
    EXPECT_TRUE(list_->getItems().empty());
    EXPECT_EQ(list_->getInnerContainer()->getChildrenCount(), 0);
    list_->pushBackCustomItem(listItem(50, 50));  // a plain list again
    step();
    EXPECT_EQ(list_->getTotalItemCount(), 1);
}

TEST_F(ListViewReuseTest, AFillCallbackThatChangesTheCountLeavesTheListWhole) {
    list_ = makeList();
    ssize_t count = kCount;
    list_->setFillItemCallback([&](Widget* item, ssize_t index) {
        EXPECT_LT(index, count);
        item->setName(std::to_string(index));
        static_cast<Layout*>(item)->setBackGroundColor(colourOf(index));
        if (index == 30 && count == kCount) {
            count = 40;
            list_->setTotalItemCount(count);
        }
    });
    list_->jumpToItem(30, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
    step(2);
    EXPECT_EQ(list_->getTotalItemCount(), 40);
    EXPECT_NE(list_->getItem(0), nullptr) << "a new count shows the top again";
    for (Widget* item : list_->getItems()) EXPECT_EQ(item->getName(), std::to_string(list_->getIndex(item)));
    EXPECT_EQ(list_->getInnerContainer()->getChildrenCount(), list_->getItems().size());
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

TEST_F(PageViewTest, TheIndicatorDrawsTheDotImagesThatShipWithTheResources) {
    const std::vector<std::string> savedRoots = phone::AppFolders::bundleRoots();
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
    FileUtils::getInstance()->purgeCachedEntries();
    PageView* pages = PageView::create();
    pages->setContentSize(Size(100, 100));
    pages->setPosition(Vec2(10, 10));
    pages->setIndicatorEnabled(true);
    for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
    scene->addChild(pages);
    step();
    PageViewIndicator* indicator = pages->getIndicator();
    const Vector<Sprite*>& dots = indicator->getIndexNodes();
    ASSERT_EQ(dots.size(), 3);
    for (Sprite* dot : dots) {
        ASSERT_NE(dot->getTexture(), nullptr);
        EXPECT_NE(dot->getTexture()->getPath().find("/choose_indicator_normal.png"), std::string::npos);
        EXPECT_TRUE(sizeIs(dot->getContentSize(), 10, 10));
    }
    ASSERT_NE(indicator->getCurrentIndexNode()->getTexture(), nullptr);
    EXPECT_NE(indicator->getCurrentIndexNode()->getTexture()->getPath().find("/choose_indicator_seleted.png"),
              std::string::npos);
    // The first page's dot at (−33, 5) from the indicator at (50, 27): the selected disc's colour
    // at its centre, the pale dots' beside it.
    EXPECT_TRUE(pixelIs(10 + 50 - 33, 10 + 27 + 5, 0x3A636FFF, 3));
    EXPECT_FALSE(pixelIs(10 + 50, 10 + 27 + 5, 0x3A636FFF, 40));
    EXPECT_FALSE(pixelIs(10 + 50, 10 + 27 + 5, 0x000000FF, 40));
    look("page-view-indicator");
    phone::AppFolders::setBundleRoots(savedRoots);
    FileUtils::getInstance()->purgeCachedEntries();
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
