// Stickers: the template list cut into pages and filtered for the photo's situation (fewer than
// two templates included), the cell-to-template mapping, a template's frame rule and data texts,
// the route sticker, the default frame, and the stage's ids and selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/photo/ZRStickerImageView.h"
#include "app/photo/ZRStickerOperationView.h"
#include "app/photo/ZRStickerService.h"
#include "app/photo/ZRStickerStageView.h"
#include "phone/foundation/AppFolders.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {

using zestrel::testing::ShellTest;

// Ids run from 0 to n-1 in list order, so an id in a result also tells the template's original
// position. With `runningFirstTwo`, ids 0 and 1 are the run templates.
phone::Json stickerTestList(int n, bool runningFirstTwo = false) {
    phone::Json list = phone::Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"width", 10}, {"height", 10}, {"id", i}, {"is_running_type", runningFirstTwo && i < 2}});
    return list;
}

class ZRStickerTest : public ShellTest {
protected:
    // A bundle of its own holding only this sticker2.plist.
    void useTemplates(const phone::Json& list) {
        const std::string folder = root + "/bundle";
        std::filesystem::create_directories(folder);
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>";
        // Only the id and the run flag reach the plist, not width or height. An empty list still
        // gives a valid plist holding an empty array.
        for (const auto& t : list)
            text += "<dict><key>id</key><integer>" + std::to_string(t["id"].get<int>()) + "</integer><key>is_running_type</key>" +
                    (t["is_running_type"].get<bool>() ? "<true/>" : "<false/>") + "</dict>";
        text += "</array></plist>\n";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the bundle roots point to the folder.
        std::ofstream(folder + "/sticker2.plist") << text;
        phone::AppFolders::setBundleRoots({folder});
    }
    // Flattens the pages, so a test can compare which templates are left, and in what order, apart
    // from where the pages are cut.
    static std::vector<int> ids(const phone::Json& pages) {
        std::vector<int> out;
        for (const auto& p : pages)
            for (const auto& t : p) out.push_back(t["id"].get<int>());
        return out;
    }
};

TEST_F(ZRStickerTest, ListsAreCutIntoPagesOfEight) {
    // A full last page is not followed by an empty one (16 gives 8 and 8), and an empty list gives
    // no pages rather than one empty page.
    struct Case {
        int count;
        std::vector<size_t> pages;
    } cases[] = {{17, {8, 8, 1}}, {16, {8, 8}}, {5, {5}}, {0, {}}};
    for (const Case& c : cases) {
        const phone::Json pages = ZRStickerService::getNeedListWithOriginalList(stickerTestList(c.count));
        std::vector<size_t> sizes;
        for (const auto& p : pages) sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.pages) << c.count;
    }
    // Cells run down the columns while templates run along the rows of four: an even row r maps to
    // r/2 and an odd one to 4 + r/2, so cell 2 shows template 1 and cell 3 template 5. The
    // section, which is the page, stays as it is.
    const int map[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (int row = 0; row < 8; ++row) EXPECT_EQ(ZRStickerService::indexPathChange({row, 2}), phone::IndexPath(map[row], 2));
    EXPECT_FALSE(ZRStickerService::indexPathChange({8, 0}));
}

TEST_F(ZRStickerTest, IndoorRunsLoseTheSecondTemplateAndCheckInsTheRunTemplates) {
    useTemplates(stickerTestList(10, true));
    ZRStickerService service;
    EXPECT_EQ(ids(service.getAllStickersList(false)), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // An indoor run drops the template at position 1 only. Template 0 stays although it is flagged
    // as a run template too.
    EXPECT_EQ(ids(service.getAllStickersList(true)), std::vector<int>({0, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(service.getAllStickersList(true).size(), 2u) << "pages cut again from the rest";
    EXPECT_EQ(ids(service.getStickersListBesideRunningRelated()), std::vector<int>({2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ZRStickerTest, FewerThanTwoTemplatesOrNoFileGiveWhatThereIs) {
    // One service is used across three bundle changes, so it must read the list at each call and
    // not keep an earlier one.
    ZRStickerService service;
    useTemplates(stickerTestList(1));
    // With a single template there is no second one to remove, so the indoor filter must leave the
    // list alone.
    EXPECT_EQ(ids(service.getAllStickersList(true)), std::vector<int>({0}));
    useTemplates(stickerTestList(0));
    EXPECT_TRUE(service.getAllStickersList(true).empty());
    phone::AppFolders::setBundleRoots({root + "/nothing-here"});
    // A missing file gives no list at all, which differs from the empty array above, yet the
    // filtered result is empty in both cases.
    EXPECT_FALSE(service.getList());
    EXPECT_TRUE(service.getStickersListBesideRunningRelated().empty());
}

// What the panel raises for a tap: the template itself as the event's user info (its members
// under their own names), which the beautify screen reads back whole; an empty place raises
// nothing.
TEST_F(ZRStickerTest, ATappedPreviewRaisesItsTemplateAsTheEventsUserInfo) {
    useTemplates(stickerTestList(9));
    // Stands in for the screen above the panel: events climb from the panel to its superview, so
    // the panel must be added to it before the taps. It records the sticker event alone and passes
    // nothing further up.
    struct Catcher : phone::View {
        using phone::View::View;
        std::vector<phone::UserInfo> raised;
        void routerEventWithName(const std::string& name, const phone::UserInfo& info) override {
            if (name == ZRBeautifyStickerTypeEvent) raised.push_back(info);
        }
    };
    auto catcher = std::make_shared<Catcher>(phone::Rect(0, 0, 375, 200));
    auto panel = std::make_shared<ZRStickerOperationView>(phone::Rect(0, 0, 375, 200), false, false);
    catcher->addSubview(panel);
    auto* cv = panel->collectionView();
    panel->didSelectItemAtIndexPath(*cv, phone::IndexPath(2, 0));  // the second column's top: template 1
    // Nine templates leave only template 8 on page 2, at place 0. Cell 1 maps to place 4, which
    // has no template.
    panel->didSelectItemAtIndexPath(*cv, phone::IndexPath(1, 1));  // page 2's second place: empty
    // A count of one shows that the empty place raised nothing, and it must hold before
    // `raised[0]` is read.
    ASSERT_EQ(catcher->raised.size(), 1u);
    const phone::UserInfo& info = catcher->raised[0];
    ASSERT_TRUE(phone::userInfoValue<phone::Json>(info, "id"));
    EXPECT_EQ(*phone::userInfoValue<phone::Json>(info, "id"), 1);
    EXPECT_FALSE(info.count("template")) << "not wrapped under a key of its own";
    auto back = ZRStickerTemplateOfUserInfo(info);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["id"], 1);
    EXPECT_EQ((*back)["is_running_type"], false);
    EXPECT_FALSE(ZRStickerTemplateOfUserInfo({}));
}

TEST_F(ZRStickerTest, ElementsArePlacedFromTheirCorner) {
    // The canvas is 200 by 100. Place type 3 measures from the bottom right: x = 200 - 40 - 10 =
    // 150 and y = 100 - 20 - 5 = 75. Type 1 measures from the top right and type 0 from the top
    // left. A margin of -1 centres that axis, as in (200 - 40) / 2 = 80 or (100 - 20) / 2 = 40. A
    // width and height of -1 fill the canvas and the margins are ignored. An unknown place type
    // keeps the size but puts the element at the origin.
    struct Case {
        phone::Json element;
        phone::Rect frame;
    } cases[] = {
        {{{"width", -1}, {"height", -1}, {"place_type", 2}, {"marginX", 7}, {"marginY", 7}}, {0, 0, 200, 100}},
        {{{"width", 40}, {"height", 20}, {"place_type", 3}, {"marginX", 10}, {"marginY", 5}}, {150, 75, 40, 20}},
        {{{"width", 40}, {"height", 20}, {"place_type", 3}, {"marginX", -1}, {"marginY", 5}}, {80, 75, 40, 20}},
        {{{"width", 40}, {"height", 20}, {"place_type", 1}, {"marginX", 10}, {"marginY", 5}}, {150, 5, 40, 20}},
        {{{"width", 40}, {"height", 20}, {"place_type", 0}, {"marginX", 10}, {"marginY", -1}}, {10, 40, 40, 20}},
        {{{"width", 40}, {"height", 20}, {"place_type", 7}, {"marginX", 10}, {"marginY", 5}}, {0, 0, 40, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(ZRStickerImageView::getNeedFrameWithDic(c.element, 200, 100), c.frame) << c.element.dump();
}

TEST_F(ZRStickerTest, DataTextsComeFromTheRunAndTheCard) {
    ZRShareRunningData run;
    run.distance = "5.20";
    run.totalTimeCost = "00:30:01";
    run.speed = "5'46\"";
    run.calorie = "300";
    // The place text keeps the province and the city without their suffixes and drops the
    // district.
    run.mapAdressComponent = "浙江省杭州市西湖区";
    auto card = std::make_shared<ZRCalendarCard>();
    card->name = "跑步";
    card->cardId = ZRCalendarCard::kRunCardId;
    card->runResult = std::make_shared<ZRRunningResult>();
    // Text 7 is formatted from this number with two decimals, while text 1 takes the run data's
    // string as it is and adds the unit.
    card->runResult->distance = 5.2;
    ZRStickerImageView view(phone::Json::object(), run, card);
    EXPECT_EQ(view.getLabeltextWithDataType(1), "5.20km");
    EXPECT_EQ(view.getLabeltextWithDataType(2), "00:30:01");
    EXPECT_EQ(view.getLabeltextWithDataType(4), "浙江 杭州");
    EXPECT_EQ(view.getLabeltextWithDataType(5), "300kcal");
    EXPECT_EQ(view.getLabeltextWithDataType(6), "跑步");
    EXPECT_EQ(view.getLabeltextWithDataType(7), "5.20 公里");
    EXPECT_FALSE(view.getLabeltextWithDataType(42));
    // The view shares the card and works out its texts when asked, so a change made after
    // construction shows. An indoor run gives its own label in place of the address.
    card->runResult->type = ZRRunningResult::kIndoor;
    EXPECT_EQ(view.getLabeltextWithDataType(4), "室内跑步");

    auto weight = std::make_shared<ZRCalendarCard>();
    weight->cardId = ZRCalendarCard::kWeightCardId;
    weight->weightResult = std::make_shared<ZRWeightResult>();
    // Text 7 depends on the card's kind and needs no run data: weight has two decimals, steps are
    // a whole number, and a custom card brings its own unit.
    weight->weightResult->currentValue = 61.5;
    EXPECT_EQ(ZRStickerImageView(phone::Json::object(), std::nullopt, weight).getLabeltextWithDataType(7), "61.50 kg");
    auto walk = std::make_shared<ZRCalendarCard>();
    walk->cardId = ZRCalendarCard::kWalkCardId;
    walk->walkResult = std::make_shared<ZRWalkResult>();
    walk->walkResult->currentValue = 8000;
    EXPECT_EQ(ZRStickerImageView(phone::Json::object(), std::nullopt, walk).getLabeltextWithDataType(7), "8000 步");
    auto custom = std::make_shared<ZRCalendarCard>();
    custom->cardId = "99";
    custom->cardResult = std::make_shared<ZRCardResult>();
    custom->cardResult->value = 30;
    custom->cardResult->unit = "分钟";
    EXPECT_EQ(ZRStickerImageView(phone::Json::object(), std::nullopt, custom).getLabeltextWithDataType(7), "30 分钟");
}

TEST_F(ZRStickerTest, TheDefaultFrameCentresTheStickerAndARouteStickerIsItsPicture) {
    ZRStickerImageView plain(phone::Json{{"width", 100}, {"height", 60}, {"tips_list", phone::Json::array()}}, std::nullopt, nullptr);
    // The sticker is centred in a 375 by 375 square: (375 - 100) / 2 = 137.5 and (375 - 60) / 2 =
    // 157.5.
    EXPECT_EQ(plain.defaultFrame(), phone::Rect(137.5, 157.5, 100, 60));
    ZRShareRunningData run;
    run.traceImage = phone::Image::withColor(phone::Color(1, 0, 0, 1), phone::Size(120, 90));
    ZRStickerImageView route(phone::Json{{"width", 10}, {"height", 10}, {"tips_list", {{{"type", 1}, {"data_type", 0}}}}}, run, nullptr);
    // The route picture's size wins over the template's own 10 by 10.
    EXPECT_EQ(route.bounds().size, phone::Size(120, 90));
    auto image = route.needImage();
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->pixelColor(image->pixelWidth() / 2, image->pixelHeight() / 2).red, 1, 0.01);
}

TEST_F(ZRStickerTest, TheStageGivesOutIdsOnceAndKeepsOneSelected) {
    auto stage = ZRStickerStageView::create(phone::Rect(0, 0, 375, 375));
    window->addSubview(stage);
    auto sticker = [] {
        auto s = std::make_shared<ZRStickerImage>();
        s->image = phone::Image::withColor(phone::Color(0, 0, 1, 1), phone::Size(100, 60));
        s->defaultFrame = phone::Rect(137.5, 157.5, 100, 60);
        return s;
    };
    stage->addStickerItemWithImg(sticker());
    stage->addStickerItemWithImg(sticker());
    const auto& items = stage->allStickerItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->stickerItemId(), 1);
    EXPECT_EQ(items[1]->stickerItemId(), 2);
    // The item reaches 13.5 beyond the picture on each side: 137.5 - 13.5 = 124, 157.5 - 13.5 =
    // 144, 100 + 27 = 127 and 60 + 27 = 87.
    EXPECT_EQ(items[0]->frame(), phone::Rect(124, 144, 127, 87));
    EXPECT_FALSE(items[0]->isOnFirst());
    EXPECT_TRUE(items[1]->isOnFirst()) << "the new sticker shows its handles";
    items[0]->deleteViewClick();
    EXPECT_EQ(stage->allStickerItems().size(), 1u);
    stage->addStickerItemWithImg(sticker());
    // Ids are not reused after a deletion. Numbering by count would give 2 again and clash with
    // the sticker still on the stage.
    EXPECT_EQ(stage->allStickerItems().back()->stickerItemId(), 3);
    // The argument is an id, not an index: sticker 2 is now first in the list.
    stage->makeStickerItemBecomeFirstRespond(2);
    EXPECT_EQ(stage->currentStickerItem()->stickerItemId(), 2);
    EXPECT_EQ(stage->subviews().back().get(), stage->currentStickerItem()) << "brought to the front";
    stage->clearAllOnFirst();
    for (const auto& item : stage->allStickerItems()) {
        EXPECT_FALSE(item->isOnFirst());
        EXPECT_TRUE(item->deleteView()->isHidden());
    }
}

}  // namespace
