/*
 * Opens a user's database with the card records in it and lets the API double answer the card
 * requests. SetUp registers records, paths and observers before logIn(), so they are in place when
 * the login opens the database. What the services post afterwards ends up in plain counters and
 * lists that tests read and may clear between rows. The helpers build cards and their request
 * data, move the clock, log in again with another creation date and run the loop until a condition
 * holds.
 */
#pragma once
// A logged-in user with the card records registered, the bundled resources found, the card
// paths on the API double and the card notifications recorded.
#include <string>
#include <vector>

#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Services/ZREnergyAchievement.h"
#include "phone/foundation/NotificationCenter.h"
#include "tests/app/Foundation/AppFoundationFixture.h"
#include "tests/support/CardPaths.h"

namespace zestrel::testing {

class CardTest : public AppFoundationTest {
protected:
    void SetUp() override {
        AppFoundationTest::SetUp();
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                           std::string(ZESTREL_SOURCE_DIR) + "/resources"});
        // Both registrations come before logIn(): a record that joins later is not part of a
        // database already open.
        ZRCardService::installInDataService();
        ZRWalkService::installInDataService();
        installCardPaths(api);
        auto& nc = phone::NotificationCenter::defaultCenter();
        tokens.push_back(nc.addObserver(ZRCardService::kRetryUploadFinishNotification.name(),
                                        [this](const phone::Notification& n) {
                                            ++retryFinished;
                                            // Two checks are needed: objectAs gives null when the
                                            // payload is of another type, and the shared pointer
                                            // inside may itself be empty.
                                            const auto* result = n.objectAs<std::shared_ptr<ZRCardResult>>();
                                            retryObjectPresent = result && *result;
                                        }));
        tokens.push_back(nc.addObserver(ZRCardService::kTargetRecordDidChangeNotification,
                                        [this](const phone::Notification&) { ++targetRecordChanged; }));
        tokens.push_back(nc.addObserver(ZREnergyService::kAchievementNotification.name(), [this](const phone::Notification& n) {
            // Stores a copy, so a later change to the posted achievement does not alter what a
            // test reads.
            if (auto a = n.objectAs<std::shared_ptr<ZREnergyAchievement>>()) achievements.push_back(**a);
        }));
        user = logIn();
    }

    void TearDown() override {
        // The observers capture this fixture, so they must be gone before it is torn down.
        for (auto& t : tokens) phone::NotificationCenter::defaultCenter().removeObserver(t);
        AppFoundationTest::TearDown();
    }

    std::shared_ptr<phone::ObjectStore> store() { return ZRDataService::sharedService().database(); }

    std::string today() { return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()); }

    // The request data the calendar builds for a normal or custom card.
    phone::Json normalParams(const std::string& cardId, double value) {
        return {{"card_id", cardId}, {"result", value}, {"plan_result", 0}, {"kcal", 0},
                {"duration", 0},     {"start_date", today()}, {"end_date", today()}};
    }

    std::shared_ptr<ZRCalendarCard> punchable(const std::string& cardId, double value) {
        auto card = ZRCardService::sharedService().getCardWithId(cardId);
        EXPECT_TRUE(card) << cardId;
        if (!card) return nullptr;
        card->cardResult = std::make_shared<ZRCardResult>();
        // Card and result share one id; CheckInTest finds a card's result in the database by it.
        card->cardResult->resultId = card->resultId;
        card->cardResult->value = value;
        card->cardResult->unit = card->unit;
        card->punchSucceed = true;
        return card;
    }

    // Logs the user in again as an account made on `createTime` ("yyyy-MM-dd").
    void logInCreatedOn(const std::string& createTime) {
        // Logs out first, so that setUser() below opens the database anew. Account id and token
        // stay the same, so it is still the same account, with a new creation date.
        ZRDataService::sharedService().setUser(nullptr);
        auto again = std::make_shared<ZRUser>();
        again->accountId = user->accountId;
        again->token = user->token;
        again->nickName = user->nickName;
        again->createTime = createTime;
        ZRDataService::sharedService().updateUser(again);
        ASSERT_TRUE(ZRDataService::sharedService().setUser(again));
        user = again;
    }

    // Moves the virtual clock to a local time "yyyy-MM-dd HH:mm:ss".
    void setNow(const std::string& local) {
        auto t = ZRDateHelper::sharedHelper().dateWithString(local);
        ASSERT_TRUE(t) << local;
        phone::RunLoop::main().useVirtualClock(t->timeIntervalSince1970());
    }

    // Runs the request a service call sent until one of its blocks ran; false on a timeout.
    bool settle(const bool& done) { return waitFor([&] { return done; }); }

    // Matches a part of the message, so a test can look for a log constant whatever text surrounds
    // it.
    bool hasError(const std::string& text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<ZRUser> user;
    std::vector<phone::ObserverToken> tokens;
    int retryFinished = 0;
    bool retryObjectPresent = false;
    int targetRecordChanged = 0;
    std::vector<ZREnergyAchievement> achievements;
};

}  // namespace zestrel::testing
