// Custom cards against the API double: made and deleted on the server, checked in, retried and
// deleted from the calendar.
#include <gtest/gtest.h>

#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "tests/app/cards/CardFixture.h"

using namespace zestrel::testing;

namespace {

// Follows a custom card from its creation on the server to its check-ins, its place on the panel
// and its deletion. A card exists locally once the server has given it an id, and that id then
// ties together the record, the common list and the calendar check-ins. Calls report through
// blocks or counters, so a test waits for these before it reads the store. Failures are arranged
// in the double ahead of the call, and the checks then cover both sides: what the server holds and
// what the phone keeps.
class CustomCardTest : public CardTest {
protected:
    ZRCardService& cards() { return ZRCardService::sharedService(); }

    // Makes the asynchronous creation look like a plain call. Both blocks set done, so a refusal
    // ends the wait at once and does not run into the timeout; the result is then null, which
    // callers have to check before using it.
    std::shared_ptr<ZRCustomCard> make(const std::string& name, int common) {
        std::shared_ptr<ZRCustomCard> made;
        bool done = false;
        cards().addCustomCardWithParams({{"card_name", name}, {"icon", "custom_card_04"}, {"unit", "页"}, {"is_common", common}},
                                        [&](const std::shared_ptr<ZRCustomCard>& c) {
                                            made = c;
                                            done = true;
                                        },
                                        [&](const phone::Error& e) {
                                            ADD_FAILURE() << e.description();
                                            done = true;
                                        });
        EXPECT_TRUE(settle(done));
        return made;
    }
};

TEST_F(CustomCardTest, ACardPutOnThePanelComesFirstThere) {
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_shared<ZRCommonCard>();
        c->cardId = std::to_string(100 + i);
        c->order = i;
        ZRDataService::sharedService().addObject(c);
    }
    int posted = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kAddCustomCardNotification, [&](const phone::Notification&) { ++posted; });
    struct Case {
        const char* name;
        int common;
        // The server chooses the id, so "*" holds its place in the expected panel until the card
        // has been made.
        std::vector<std::string> panel;
    } cases[] = {{"读书", 0, {"100", "101"}}, {"练字", 1, {"*", "100", "101"}}};
    // The cases share one store and build on each other: the second panel has no 读书, because the
    // first card was made with is_common 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = make(c.name, c.common);
        ASSERT_TRUE(card);
        EXPECT_TRUE(ZRCalendarCard::isCustomCardId(card->cardId));
        auto stored = cards().getCustomCardWithId(card->cardId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->name, c.name);
        EXPECT_EQ(stored->unit, "页");
        EXPECT_EQ(stored->icon, "custom_card_04");
        EXPECT_TRUE(stored->enable);
        EXPECT_EQ(stored->timeIntervalSince1970, kStart);
        std::vector<std::string> panel;
        for (auto& common : cards().commondCards()) panel.push_back(common->cardId);
        auto expected = c.panel;
        for (auto& id : expected)
            if (id == "*") id = card->cardId;
        EXPECT_EQ(panel, expected);
    }
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    // One notification for each card made, whether or not it went on the panel.
    EXPECT_EQ(posted, 2);
    // The new card takes order 0 and pushes the others down, so 101 moves from order 1 to 2.
    EXPECT_EQ(cards().commondCards()[2]->order, 2);
    // Both stay findable: the card left off the panel is searched and listed like the other.
    EXPECT_EQ(cards().allCustomCards().size(), 2u);
    size_t found = 0;
    for (auto& hit : cards().searchCardsWithName("读书"))
        if (auto custom = std::dynamic_pointer_cast<ZRCustomCard>(hit)) found += custom->name == "读书";
    EXPECT_EQ(found, 1u);
}

TEST_F(CustomCardTest, AddFailuresReachTheFailureBlockAndStoreNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* domain;
        int64_t code;
    } cases[] = {
        {"reply without card_id",
         [&] { api.on(ApiDouble::api("defiontioncard/add"), [](const ApiRequest&) { return ApiReply::ok({{"card_id", ""}}); }); },
         ZRHTTPManager::kAPIErrorDomain, -1},
        {"server refuses", [&] { installCardPaths(api); }, ZRHTTPManager::kAPIErrorDomain, 0},
        {"network down",
         [&] { phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable); },
         ZRHTTPManager::kNetworkErrorDomain, ZRHTTPManager::kNetworkErrorCode},
    };
    // The order of the cases matters. The first replaces the double's reply, the second puts the
    // standard handlers back so that the server itself refuses the nameless card, and the third
    // cuts the network, which would spoil any case after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Errors gathered in an earlier case would otherwise satisfy hasError for this one.
        errors.clear();
        bool failed = false;
        phone::Error error;
        // Without a name the double refuses the card.
        cards().addCustomCardWithParams({{"card_name", std::string(c.code == 0 ? "" : "读书")}, {"is_common", 1}},
                                        [&](const std::shared_ptr<ZRCustomCard>&) { ADD_FAILURE(); },
                                        [&](const phone::Error& e) {
                                            error = e;
                                            failed = true;
                                        });
        ASSERT_TRUE(settle(failed));
        EXPECT_EQ(error.domain, c.domain);
        EXPECT_EQ(error.code, c.code);
        // When the reply lacks an id, the service makes the error itself and the message is in it.
        // The other two pass on the original error with its domain and code, and the service's
        // message is found among the recorded errors.
        if (c.code == -1) EXPECT_EQ(error.message, ZRCardService::kAddCustomCardFailedMessage);
        else EXPECT_TRUE(hasError(ZRCardService::kAddCustomCardFailedMessage));
    }
    EXPECT_EQ(store()->objects<ZRCustomCard>().count(), 0u);
    EXPECT_TRUE(cards().commondCards().empty());
}

TEST_F(CustomCardTest, ACustomCardChecksInFailsRetriesAndIsDeletedFromTheCalendar) {
    auto custom = make("读书", 1);
    ASSERT_TRUE(custom);
    // A check-in card is built from the custom record's name and the template's style, so it is a
    // different object from the record made above.
    auto card = cards().getCardWithId(custom->cardId);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "读书");
    EXPECT_EQ(card->style, cards().getCustomTemplateCard()->style);
    card->cardResult = std::make_shared<ZRCardResult>();
    card->cardResult->value = 12;
    card->cardResult->unit = "页";
    card->punchSucceed = true;
    // Looks the result up again on each call, so the status read is the one stored after the
    // latest upload.
    auto result = [&] { return store()->objectForPrimaryKey<ZRCardResult>(card->resultId); };

    api.failWithServerError(ApiDouble::api("defiontioncard/result"), 1);
    cards().addCalendarCard(card, normalParams(custom->cardId, 12));
    // The counter goes up when an upload finishes, failed or not: it reaches 1 after the refusal
    // here and 2 after the successful retry.
    ASSERT_TRUE(waitFor([&] { return retryFinished == 1; }));
    EXPECT_EQ(result()->uploadStatus, ZRUploadStatus::kFailed);
    EXPECT_TRUE(card->serverResultId.empty());

    auto stored = cards().getCardWithResultId(card->resultId);
    auto retry = normalParams(custom->cardId, 12);
    // The retry is dated by the stored check-in and not by the moment of retrying, so a late
    // upload still counts for the day it was made.
    retry["start_date"] = retry["end_date"] = stored->date;
    cards().uploadCardResultWithCard(stored, retry);
    ASSERT_TRUE(waitFor([&] { return retryFinished == 2; }));
    EXPECT_EQ(result()->uploadStatus, ZRUploadStatus::kUploaded);
    EXPECT_EQ(api.requestsTo(ApiDouble::api("defiontioncard/result")).size(), 2u);
    // Two requests were sent but the refused one left no row, so the retry does not show up as a
    // second check-in.
    EXPECT_EQ(liveCardResultCount(api, "u1001"), 1);
    // Copied before the deletion, because the stored card it is read from is gone by the time the
    // request is checked.
    std::string serverId = stored->serverResultId;
    EXPECT_FALSE(serverId.empty());

    cards().deleteCalendarCard(stored);
    ASSERT_TRUE(waitFor([&] { return liveCardResultCount(api, "u1001") == 0; }));
    auto sent = api.lastRequest(ApiDouble::api("defiontioncard/result/delete")).params;
    EXPECT_EQ(sent["card_id"], custom->cardId);
    EXPECT_EQ(sent["card_result_id"], serverId);
    // Custom check-ins are deleted through a path of their own; the ordinary one must not be
    // called as well.
    EXPECT_TRUE(api.requestsTo(ApiDouble::api("card/result/delete")).empty());
    EXPECT_EQ(store()->objects<ZRCalendarCard>().count(), 0u);
}

TEST_F(CustomCardTest, DeletingACustomCardKeepsItsCheckIns) {
    auto custom = make("读书", 0);
    ASSERT_TRUE(custom);
    auto card = cards().getCardWithId(custom->cardId);
    card->cardResult = std::make_shared<ZRCardResult>();
    card->cardResult->value = 3;
    cards().addCalendarCard(card, normalParams(custom->cardId, 3));
    // The upload has to be over before the card is deleted, or its reply could arrive in the
    // middle of the steps below.
    ASSERT_TRUE(waitFor([&] { return retryFinished == 1; }));

    // Refused first: nothing changes here.
    api.failWithServerError(ApiDouble::api("defiontioncard/delete"), 1);
    bool failed = false;
    cards().deleteCustomCard(custom, [] { ADD_FAILURE(); }, [&](const phone::Error&) { failed = true; });
    ASSERT_TRUE(settle(failed));
    EXPECT_TRUE(hasError(ZRCardService::kDeleteCustomCardFailedLog));
    // The record is removed after the server agrees, so a refusal leaves the card usable.
    EXPECT_TRUE(cards().getCustomCardWithId(custom->cardId));

    bool done = false;
    // The id is kept in a string of its own because deleting the card removes the record behind
    // custom.
    std::string id = custom->cardId;
    cards().deleteCustomCard(custom, [&] { done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(api.lastRequest(ApiDouble::api("defiontioncard/delete")).params["card_id"], id);
    EXPECT_FALSE(cards().getCustomCardWithId(id));
    // Check-ins refer to the card by id and are history in their own right, so the one made above
    // stays in the calendar.
    EXPECT_EQ(store()->objects<ZRCalendarCard>().where("cardId == %@", id).count(), 1u);
    EXPECT_FALSE(cards().getCardWithId(id));  // no longer a card to check in
}

}  // namespace
