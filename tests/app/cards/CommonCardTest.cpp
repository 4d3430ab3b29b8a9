// The common cards (the punch panel's list) against the API double: fetched, built by default,
// saved, and read by the panel and the pickers.
#include <gtest/gtest.h>

#include <functional>

#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRCardSchedule.h"
#include "tests/app/cards/CardFixture.h"

using namespace zestrel::testing;

namespace {

// Runs the card service's common list through fetching, building, saving and reading, with a
// server double on one side and the local store on the other. A test seeds the local store through
// the store helpers, or the server through SQL on the double's tables, calls the service, then
// waits for the answer before it looks at the stored list, the requests sent and the count of
// change notifications. Replies arrive after the call returns, so a check made straight after a
// call sees the old state. Seeding goes around the service, so that any request or notification a
// test counts comes from the calls under test.
class CommonCardTest : public CardTest {
protected:
    ZRCardService& cards() { return ZRCardService::sharedService(); }

    void SetUp() override {
        CardTest::SetUp();
        // The observer captures this, so its token has to be given back in TearDown; a
        // notification posted after the fixture is gone would otherwise write to a dead counter.
        // Adding it after the base SetUp and removing it before the base TearDown keeps the count
        // to the test itself.
        changedToken = phone::NotificationCenter::defaultCenter().addObserver(
            ZRCardService::kCommonCardDidChangeNotification, [this](const phone::Notification&) { ++changed; });
    }
    void TearDown() override {
        phone::NotificationCenter::defaultCenter().removeObserver(changedToken);
        CardTest::TearDown();
    }

    std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        // The ids keep the sequence the service returns, so comparing this vector checks the order
        // of the list as well as its members.
        for (auto& c : cards().commondCards()) ids.push_back(c->cardId);
        return ids;
    }

    void storeCommon(const std::vector<std::string>& ids) {
        std::vector<std::shared_ptr<ZRCommonCard>> list;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto c = std::make_shared<ZRCommonCard>();
            c->cardId = ids[i];
            // The position in the argument becomes the order, so storeCommon({"100", "101"})
            // stores 100 with order 0 and 101 with order 1.
            c->order = static_cast<int64_t>(i);
            list.push_back(c);
        }
        ZRDataService::sharedService().addObjects(list);
    }

    std::shared_ptr<ZRCustomCard> storeCustom(const std::string& id, const std::string& name, bool enable = true) {
        auto c = std::make_shared<ZRCustomCard>();
        c->cardId = id;
        c->name = name;
        c->unit = "次";
        c->icon = "custom_card_02";
        c->enable = enable;
        ZRDataService::sharedService().addObject(c);
        return c;
    }

    static std::vector<int64_t> integers(const phone::Json& list) {
        std::vector<int64_t> out;
        // Card ids are strings in the records but numbers in the request, hence the comparison
        // with integers here and with std::to_string where the two meet.
        for (const auto& e : list) out.push_back(e.get<int64_t>());
        return out;
    }

    phone::ObserverToken changedToken;
    int changed = 0;
};

TEST_F(CommonCardTest, AnEmptyServerListBuildsTheDefaultListOnceTheServerAcceptsIt) {
    storeCustom("10002", "读书");
    storeCustom("10003", "练字");
    storeCustom("10004", "旧卡", false);
    // The refusal is used up by one request, so the first setCommon fails and the one after the
    // second fetch is accepted.
    api.failWithServerError(ApiDouble::api("setCommon"), 1);
    cards().getCommonCardsWithParams({{"is_new", 1}});
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(ApiDouble::api("setCommon")).size() == 1; }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("systemCommon")).params["is_new"], 1);
    // The predicate never holds, so this just lets 0.2 seconds pass. The wait above ends when the
    // request is seen, which may be before its refusal is handled, and checking for an unchanged
    // list at that point would prove nothing.
    waitFor([] { return false; }, 0.2);
    EXPECT_TRUE(cards().commondCards().empty());  // refused: nothing stored
    EXPECT_EQ(changed, 0);

    cards().getCommonCardsWithParams({{"is_new", 0}});
    // The notification is the signal to wait for here: the request alone would not show that the
    // accepted list has been stored.
    ASSERT_TRUE(waitFor([&] { return changed == 1; }));
    auto sent = api.lastRequest(ApiDouble::api("setCommon")).params;
    auto added = integers(sent["add_cards"]);
    EXPECT_TRUE(sent["cancel_cards"].empty());
    // Enabled custom cards first (by id, descending), then the ordinary cards by the default
    // order of names; a name the order does not know goes last.
    ASSERT_EQ(added.size(), 2u + 27u);
    // Cards 10003 and 10002 are enabled; 10004 was stored disabled and is left out, which is why
    // two custom cards and not three precede the 27 ordinary ones.
    EXPECT_EQ(added[0], 10003);
    EXPECT_EQ(added[1], 10002);
    EXPECT_EQ(added[2], 100);  // 健身
    EXPECT_EQ(added[3], 101);  // 俯卧撑
    EXPECT_EQ(added[27], 125); // 台球
    EXPECT_EQ(added[28], 99);  // 太极
    auto stored = cards().commondCards();
    ASSERT_EQ(stored.size(), added.size());
    // The stored list has to match the sent one position by position, with order running from 0 to
    // 28 without gaps.
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i]->cardId, std::to_string(added[i]));
        EXPECT_EQ(stored[i]->order, static_cast<int64_t>(i));
    }
    EXPECT_EQ(stored[0]->name, "练字");
    EXPECT_EQ(stored[2]->name, "健身");
    EXPECT_EQ(stored[2]->unit, "分钟");

    // With a list on the device, an empty server list changes nothing.
    api.db().exec("DELETE FROM common_cards");
    // The accepted default list was saved in the double's table, so it is deleted there first to
    // make the server's answer empty again while the device still holds 29 cards.
    cards().getCommonCardsWithParams({{"is_new", 0}});
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(ApiDouble::api("systemCommon")).size() == 3; }));
    waitFor([] { return false; }, 0.2);
    // Both requests are from the earlier fetches, one refused and one accepted; the third fetch
    // adds none.
    EXPECT_EQ(api.requestsTo(ApiDouble::api("setCommon")).size(), 2u);
    EXPECT_EQ(cards().commondCards().size(), added.size());
}

TEST_F(CommonCardTest, TheServersListReplacesTheStoredOne) {
    storeCommon({"100", "101", "102", "103"});
    struct Row {
        const char* id;
        const char* name;
        int sort;
    } rows[] = {{"105", "瑜伽", 1}, {"104", "散步", 0}, {"10001", "读书", 2}};
    // The rows go in as 105, 104, 10001 with sort values 1, 0, 2, so neither insertion order nor
    // id order of the first two gives the expected result by accident: sorting yields 104, 105,
    // 10001.
    for (const auto& r : rows)
        api.db().exec("INSERT INTO common_cards VALUES (?, ?, ?, '分钟', 'icon', '', 3, ?)", {"u1001", r.id, r.name, r.sort});
    cards().getCommonCardsWithParams({{"is_new", 0}});
    // Waiting on the size works because four cards are stored and three come back. With equal
    // counts the wait would end before the reply.
    ASSERT_TRUE(waitFor([&] { return storedIds().size() == 3; }));
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"104", "105", "10001"}));
    EXPECT_EQ(cards().commondCards()[0]->name, "散步");
    EXPECT_EQ(changed, 0);  // a fetch posts nothing
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("setCommon")).empty());

    // A failed fetch leaves it as it was.
    api.failWithServerError(ApiDouble::api("systemCommon"), 1);
    cards().getCommonCardsWithParams({{"is_new", 0}});
    ASSERT_TRUE(waitFor([&] { return api.requestsTo(ApiDouble::api("systemCommon")).size() == 2; }));
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(storedIds().size(), 3u);
}

TEST_F(CommonCardTest, SavingAListCancelsWhatLeavesIt) {
    // Against the new list 101, 100, 1, the cards that leave are 102, 10001 and 10000, and
    // cancel_cards names them in their stored order.
    storeCommon({"100", "101", "102", "10001", "10000"});
    storeCustom("10001", "读书");
    storeCustom("10000", "练字");
    auto target = std::make_shared<ZRCardTarget>();
    target->targetId = "plan-7";
    target->cardId = "102";
    target->numberOfWeekDays = 3;
    ZRDataService::sharedService().addObject(target);
    // The plan also exists in the double under the same id as the local target, so the deletion
    // that follows from dropping card 102 has something to remove on the server.
    api.db().exec("INSERT INTO card_plans(id, user, card_id, plan_value, weeks) VALUES ('plan-7', 'u1001', '102', 3, '')");

    // Refused: the list stays, but the target and the custom card record are gone already.
    api.failWithServerError(ApiDouble::api("setCommon"), 1);
    bool failed = false;
    cards().setCommonCards(std::vector<std::string>{"101", "100", "1"}, [] { ADD_FAILURE(); },
                           [&](const phone::Error&) { failed = true; });
    ASSERT_TRUE(settle(failed));
    auto sent = api.lastRequest(ApiDouble::api("setCommon")).params;
    EXPECT_EQ(integers(sent["add_cards"]), (std::vector<int64_t>{101, 100, 1}));
    EXPECT_EQ(integers(sent["cancel_cards"]), (std::vector<int64_t>{102, 10001, 10000}));
    // The target goes through its own delPlanCard request, separate from setCommon, so it needs
    // its own wait and its removal does not depend on the list being accepted.
    ASSERT_TRUE(waitFor([&] { return store()->objects<ZRCardTarget>().count() == 0; }));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("delPlanCard")).params["plan_id"], "plan-7");
    EXPECT_FALSE(cards().getCustomCardWithId("10001"));
    EXPECT_TRUE(cards().getCustomCardWithId("10000"));  // only ids above 10000 go here
    EXPECT_EQ(storedIds().size(), 5u);
    EXPECT_EQ(changed, 0);

    // Accepted; the stored records themselves may be handed back. The walking card is sent but
    // not kept.
    std::vector<std::shared_ptr<ZRCommonCard>> list = {cards().commondCards()[1], cards().commondCards()[0]};
    auto walk = std::make_shared<ZRCommonCard>();
    walk->cardId = "1";
    list.push_back(walk);
    bool done = false;
    cards().setCommonCards(list, [&] { done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(integers(api.lastRequest(ApiDouble::api("setCommon")).params["add_cards"]),
              (std::vector<int64_t>{101, 100, 1}));
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"101", "100"}));
    // Card 100 had order 0 before and gets 1 now: order follows the position in the saved list,
    // not the value the record came with.
    EXPECT_EQ(cards().commondCards()[1]->order, 1);
    EXPECT_EQ(changed, 1);

    // The same list again cancels nothing and is rebuilt in order.
    done = false;
    cards().setCommonCards(std::vector<std::string>{"101", "100"}, [&] { done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_TRUE(api.lastRequest(ApiDouble::api("setCommon")).params["cancel_cards"].empty());
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"101", "100"}));
}

TEST_F(CommonCardTest, WithoutADatabaseEveryChangeIsRefusedToItsCaller) {
    // Without a user there is no database to write to, and the calls below must report that
    // through their failure blocks.
    ZRDataService::sharedService().setUser(nullptr);
    auto target = std::make_shared<ZRCardTarget>();
    target->cardId = "100";
    auto schedule = std::make_shared<ZRCardSchedule>();
    schedule->cardId = "100";
    auto custom = std::make_shared<ZRCustomCard>();
    custom->cardId = "10001";
    int succeeded = 0, refused = 0;
    auto ok = [&] { ++succeeded; };
    auto no = [&](const phone::Error& e) {
        ++refused;
        EXPECT_EQ(e.domain, ZRHTTPManager::kAPIErrorDomain);
    };
    // Each entry is one changing call with the same two counting blocks. The expected number of
    // refusals is taken from the size of this list, so a new entry is covered without touching the
    // checks.
    const std::vector<std::function<void()>> changes = {
        [&] { cards().setCommonCards(std::vector<std::string>{"100"}, ok, no); },
        [&] { cards().addCustomCardWithParams({{"card_name", "读书"}}, [&](const auto&) { ++succeeded; }, no); },
        [&] { cards().deleteCustomCard(custom, ok, no); },
        [&] { cards().addCardTarget(target, ok, no); },
        [&] { cards().updateCardTarget(target, ok, no); },
        [&] { cards().deleteCardTarget(target, ok, no); },
        [&] { cards().addCardSchedule(schedule, ok, no); },
        [&] { cards().updateCardSchedule(schedule, ok, no); },
        [&] { cards().deleteCardSchedule(schedule, ok, no); },
    };
    for (const auto& change : changes) change();
    // Checked before the run loop gets a turn: a failure block called from inside the service call
    // would run before the caller has finished its own setup.
    EXPECT_EQ(refused, 0) << "never inside the call";
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(refused, static_cast<int>(changes.size()));
    EXPECT_EQ(succeeded, 0);
    EXPECT_TRUE(api.requests().empty());
    EXPECT_TRUE(cards().commondCards().empty());
}

TEST_F(CommonCardTest, PanelAndPickersReadTheList) {
    auto run = cards().getRunCard();
    auto custom = cards().getCardWithId("10001");
    EXPECT_FALSE(custom);
    // The run and weight cards lead the panel, common or not.
    auto panel = cards().commondCardsDataSource();
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_TRUE(panel[0]->isRunCard());
    EXPECT_TRUE(panel[1]->isWeightCard());
    // The two overloads differ on purpose in this state: the run card object counts as common
    // because it leads the panel, while its id "2" is looked up in the stored list, which is
    // empty.
    EXPECT_TRUE(cards().isCommonCard(*run));
    EXPECT_FALSE(cards().isCommonCard("2"));

    storeCustom("10001", "读书");
    storeCustom("10008", "冥想", false);
    storeCommon({"10001", "10009", "100", "2", "8888"});  // 10009 has no record, 8888 no row
    panel = cards().commondCardsDataSource();
    std::vector<std::string> ids;
    for (auto& c : panel) ids.push_back(c->cardId);
    // The fixed pair 2 and 50 comes first, then the list in stored order: 10009 and 8888 are
    // dropped because nothing describes them, and the listed "2" stays, giving the run card a
    // second place.
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "50", "10001", "100", "2"}));
    EXPECT_EQ(panel[2]->name, "读书");
    EXPECT_EQ(panel[2]->icon, "custom_card_02");
    // A custom record supplies the name and icon, and the description comes from the shared
    // template card.
    EXPECT_EQ(panel[2]->desc, cards().getCustomTemplateCard()->desc);
    // Both are run cards, yet they are separate check-ins to be, so they must not share a result
    // id.
    EXPECT_NE(panel[0]->resultId, panel[4]->resultId);
    EXPECT_TRUE(cards().isCommonCard("10001"));
    EXPECT_FALSE(cards().isCommonCard("10008"));

    // What could still be added: enabled custom cards, then the ordinary cards, minus the list.
    auto backup = cards().backupCards();
    // Of the 27 ordinary cards, 100 is already listed, which leaves 26. The custom cards add none,
    // since 10001 is listed and 10008 is disabled.
    ASSERT_EQ(backup.size(), 26u);
    for (auto& c : backup) {
        EXPECT_NE(c->cardId, "100");
        EXPECT_NE(c->cardId, "10001");
        EXPECT_NE(c->cardId, "10008");
        EXPECT_FALSE(c->isManaged());
    }
    // Card 99 comes last in the default list but first here, so the default order of names does
    // not apply to this list.
    EXPECT_EQ(backup[0]->cardId, "99");
}

}  // namespace
