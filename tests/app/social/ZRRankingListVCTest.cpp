/*
 * Checks the ranking screen: the medal or number in a row, the bar at the bottom with the own
 * place, the posters, paging and a like given from the card. Most tests fill the double with users
 * whose listValue decides the order, while others replace the userList reply to get a bar text or
 * an empty board. The bar is tested by splitting its attributed labels into pieces of text with
 * their font size. The screen is opened through one helper that returns after the first page has
 * ended, whether or not it brought rows.
 */
#include <gtest/gtest.h>

#include "app/social/ZRRankingListVC.h"
#include "app/social/ZRSNSNotifications.h"
#include "app/social/ZRTankinListCell.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/LoadMoreFooter.h"
#include "tests/app/social/SocialScreensFixture.h"

using zestrel::testing::ApiDouble;

namespace {
class ZRRankingListVCTest : public zestrel::testing::SocialScreensTest {
protected:
    // The count taken beforehand lets one test open several screens, as the bar and poster tests
    // do.
    std::shared_ptr<ZRRankingListVC> openRanking() {
        const size_t before = requests("userList.shtml");
        auto s = open(std::make_shared<ZRRankingListVC>());
        EXPECT_TRUE(waitFor([&] { return requests("userList.shtml") == before + 1; }));
        EXPECT_TRUE(waitForFirstPage(*s));
        advance(0.5);
        return s;
    }
    // The values fall by one from 200, so r0 leads, r1 follows with 199, and the order is fixed
    // without ties.
    void ranked(int count) {
        for (int i = 0; i < count; ++i) user("r" + std::to_string(i), {{"listValue", 200 - i}});
    }
    // The runs of an attributed label: text and font size.
    static std::vector<std::pair<std::string, double>> runs(const phone::Label& label) {
        std::vector<std::pair<std::string, double>> out;
        if (!label.attributedText()) return out;
        const std::string& text = label.attributedText()->string();
        // Run ranges count UTF-16 units while the string is UTF-8, so a plain substr would cut in
        // the wrong place. In "连续打卡15天上榜" the "15" starts at unit 4 but at byte 12. A run without
        // a font reports size 0.
        for (const auto& run : label.attributedText()->runs()) {
            out.push_back({phone::unicode::utf16Substring(text, run.range.location, run.range.length),
                           run.attributes.font ? run.attributes.font->pointSize() : 0});
        }
        return out;
    }
};
}  // namespace

TEST_F(ZRRankingListVCTest, RowsShowMedalsPlacesAndStations) {
    struct Case {
        int64_t ranking;
        const char* medal;
        const char* cityName;
        int64_t cityId;
        const char* site;
        const char* place;
    };
    // Rankings 1 to 3 have a medal each and 4 falls back to the number. A ranking of 0 gets the
    // same medal as 1. The station rules match the friends rows: id 0 shows the name as the
    // station, and an empty name blanks both labels.
    const Case cases[] = {
        {1, "Billboard_03.png", "出发点", 0, "出发点", ""}, {2, "Billboard_14.png", "上海", 7, "第7站", "上海"},
        {3, "Billboard_20.png", "", 4, "", ""},              {4, nullptr, "杭州", 2, "第2站", "杭州"},
        {0, "Billboard_03.png", "苏州", 1, "第1站", "苏州"},
    };
    for (const Case& c : cases) {
        auto cell = std::make_shared<ZRTankinListCell>();
        auto u = std::make_shared<ZRSNSUser>();
        u->ranking = c.ranking;
        u->cityName = c.cityName;
        u->cityId = c.cityId;
        u->listValue = 12;
        cell->setSnUser(u);
        EXPECT_EQ(cell->rankImageView()->isHidden(), c.medal == nullptr) << c.ranking;
        EXPECT_EQ(cell->rankLabel()->isHidden(), c.medal != nullptr) << c.ranking;
        // Ranking 4 is the one case without a medal, so the else branch can compare with a fixed
        // "4".
        if (c.medal) EXPECT_EQ(cell->rankImageView()->image(), phone::imageNamed(c.medal)) << c.ranking;
        else EXPECT_EQ(cell->rankLabel()->text(), "4");
        EXPECT_EQ(cell->siteLab()->text(), c.site) << c.ranking;
        EXPECT_EQ(cell->placeLab()->text(), c.place) << c.ranking;
        EXPECT_EQ(cell->nickNameLab()->text(), "Velmora用户");
        EXPECT_EQ(cell->dayLabel()->text(), "12");
    }
}

TEST_F(ZRRankingListVCTest, TheBarShowsTheOwnPlaceOrTheServersText) {
    ranked(3);
    // 150 lies below the 200, 199 and 198 of the ranked users, which puts the own account in place
    // 4 of 4.
    addSocialUser(api, "me", {{"nickName", "我自己"}, {"listValue", 150}});
    auto s = openRanking();
    ASSERT_EQ(s->userList().size(), 4u);
    EXPECT_FALSE(s->tableView()->loadMoreFooter());  // one page
    ASSERT_TRUE(s->footerView()->rankLabel());
    EXPECT_EQ(runs(*s->footerView()->rankLabel()), (std::vector<std::pair<std::string, double>>{{"4", 19}, {"名", 13}}));
    EXPECT_EQ(runs(*s->footerView()->dayLabel()), (std::vector<std::pair<std::string, double>>{{"150", 19}, {"天", 13}}));
    EXPECT_FALSE(phone::ProgressHUD::isVisible());

    // Not ranked: the server's text, its "15" larger; a text without one all small.
    for (const auto& [message, expected] :
         std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>>{
             {"连续打卡15天上榜", {{"连续打卡", 13}, {"15", 16}, {"天上榜", 13}}}, {"暂无排名", {{"暂无排名", 13}}}}) {
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding by its bare name. It also gives the handler its own copy of the text.
        api.on(ApiDouble::userAPI("userList.shtml"), [message = message](const zestrel::testing::ApiRequest&) {
            auto reply = zestrel::testing::ApiReply::ok(nullptr);
            // The board holds only r0, so the own account has no place and the bar must use the
            // message.
            reply.body["boards"] = {{{"accountId", "r0"}, {"ranking", 1}, {"listValue", 9}}};
            reply.body["message"] = message;
            reply.body["allpageNum"] = 1;
            return reply;
        });
        auto unranked = openRanking();
        ASSERT_TRUE(unranked->footerView()->introLabel()) << message;
        // The bar has either the place label or the text label, so the absent one must be null.
        EXPECT_FALSE(unranked->footerView()->rankLabel());
        EXPECT_EQ(runs(*unranked->footerView()->introLabel()), expected) << message;
    }
}

TEST_F(ZRRankingListVCTest, AnEmptyOrFailedFirstPageShowsThePosterAndKeepsTheBar) {
    api.on(ApiDouble::userAPI("userList.shtml"), [](const zestrel::testing::ApiRequest&) {
        auto reply = zestrel::testing::ApiReply::ok(nullptr);
        // An empty board in a successful reply gets the "no data" poster; the failed request
        // further down gets the network poster.
        reply.body["boards"] = phone::Json::array();
        reply.body["message"] = "暂无排名";
        return reply;
    });
    auto s = openRanking();
    EXPECT_TRUE(s->tableView()->isHidden());
    EXPECT_EQ(s->posterView()->posterTextLabel()->text(), "暂时还没有排行榜数据...");
    EXPECT_FALSE(s->footerView()->isHidden());
    // The bar must still end at the bottom edge of the view when the table is hidden. The
    // tolerance absorbs rounding in the layout.
    EXPECT_NEAR(s->footerView()->frame().maxY(), s->view()->bounds().height(), 0.01);

    // One failure takes precedence over the reply set above, and the first request of the next
    // screen uses it up.
    api.failWithServerError(ApiDouble::userAPI("userList.shtml"), 1);
    auto failed = openRanking();
    EXPECT_EQ(failed->posterView()->posterTextLabel()->text(), "网络有点问题哦…");
    EXPECT_FALSE(phone::ProgressHUD::isVisible());
    errors.clear();
}

TEST_F(ZRRankingListVCTest, FurtherPagesLoadUntilTheServerHasNoMore) {
    ranked(zestrel::testing::kSocialPageSize + 4);
    auto s = openRanking();
    ASSERT_EQ(s->userList().size(), size_t(zestrel::testing::kSocialPageSize));
    auto& footer = s->tableView()->loadMoreFooter();
    ASSERT_TRUE(footer);
    footer->beginRefreshing();
    // The list holds one user more than ranked() adds, so page 2 brings 5 rows and the last
    // ranking is the page size plus 5.
    ASSERT_TRUE(waitFor([&] { return s->userList().size() == size_t(zestrel::testing::kSocialPageSize + 5); }));
    EXPECT_EQ(s->userList().back()->ranking, zestrel::testing::kSocialPageSize + 5);
    settle();
    footer->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return footer->state() == phone::LoadMoreFooter::State::NoMoreData; }));
    // The short second page does not end the paging; page 3 is still asked before the footer
    // reports NoMoreData.
    EXPECT_EQ(last("userList.shtml").params["page_num"], 3);
}

TEST_F(ZRRankingListVCTest, ALikeFromTheCardKeepsTheRowInPlace) {
    ranked(3);
    auto s = openRanking();
    auto& notes = watch(ZRNotificationTypeRankList);
    // Holds the row's object itself, so the checks below compare identity. The notice must carry
    // this very object, the list must keep it at index 1, and the like must be set on it.
    const auto row = s->userList()[1];
    tapRow(*s->tableView(), 1);
    ASSERT_TRUE(waitFor([&] { return card() != nullptr; }));
    EXPECT_EQ(s->selectecIndex(), 1);
    advance(0.4);
    tapView(*card()->praiseBtn());
    ASSERT_TRUE(waitFor([&] { return notes.size() == 1; }));
    EXPECT_EQ(notes.front(), row);
    EXPECT_EQ(s->userList()[1], row);
    EXPECT_TRUE(row->isLike);
    closeCard();
    settle();
}
