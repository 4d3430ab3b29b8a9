#pragma once
// The walking card under test: a logged-in user (CardTest), the card and walk paths on the API
// double, a fresh pedometer with the walking card switched on, and the service's memory
// (last batch, picker flag) cleared.
#include <memory>
#include <string>

#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRDailyCard.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/sensors/Pedometer.h"
#include "tests/app/cards/CardFixture.h"
#include "tests/support/WalkPaths.h"

namespace zestrel::testing {

class WalkTest : public CardTest {
protected:
    static constexpr double kHour = 3600;
    static constexpr double kDaySeconds = 86400;

    void SetUp() override {
        CardTest::SetUp();
        installWalkPaths(api);
        phone::Pedometer::shared().reset();
        ZRHealthDataService::sharedService().setAnswerWaitSeconds(5);
        auto& walk = ZRWalkService::sharedService();
        walk.setLastUploadDate(std::nullopt);
        walk.setTargetPickerOnScreen(nullptr);
        walk.setWalkDailCardEnable(true);
        // The service's first use started today's live updates; tests start their own.
        phone::Pedometer::shared().stopPedometerUpdates();
        phone::Pedometer::queue().sync([] {});
        runQueued();
        tokens.push_back(phone::NotificationCenter::defaultCenter().addObserver(
            ZRWalkService::kWalkCardDidAddNotification, [this](const phone::Notification&) { ++walkCardAdded; }));
    }

    void TearDown() override {
        phone::Pedometer::shared().reset();
        phone::Pedometer::queue().sync([] {});
        ZRHealthDataService::sharedService().setAnswerWaitSeconds(ZRHealthDataService::kDefaultAnswerWaitSeconds);
        CardTest::TearDown();
    }

    ZRWalkService& walk() { return ZRWalkService::sharedService(); }
    phone::Date now() { return phone::Date::now(); }
    std::string dayOf(phone::Date d) { return ZRDateHelper::sharedHelper().dayStringWithDate(d); }
    phone::Date startOfToday() { return ZRDateHelper::sharedHelper().beginTimeCurrentDate(now()); }

    // Runs the queued main-queue operations and what they queue in turn.
    void runQueued() { phone::RunLoop::main().runPending(); }
    // Lets replies that are not expected arrive before a check that nothing happened.
    void settle() { phone::RunLoop::main().runUntil([] { return false; }, 0.3); }

    // Steps walked at `at` (the pedometer's source).
    void walkSteps(phone::Date at, int64_t steps, double metres) { phone::Pedometer::shared().addSample({at, steps, metres}); }

    // A stored calendar card of `cardId` on `day`, with a stored walk result for a walking card.
    std::shared_ptr<ZRCalendarCard> storeCard(const std::string& cardId, const std::string& day) {
        auto card = std::make_shared<ZRCalendarCard>();
        card->cardId = cardId;
        card->setDate(day);
        ZRDataService::sharedService().addObject(card);
        return card;
    }
    std::shared_ptr<ZRWalkResult> storeWalk(phone::Date begin, int64_t steps, int64_t target = 10000,
                                            std::shared_ptr<ZRCalendarCard>* cardOut = nullptr) {
        auto card = storeCard("1", dayOf(begin));
        auto r = std::make_shared<ZRWalkResult>();
        r->resultId = card->resultId;
        r->targetValue = target;
        r->currentValue = steps;
        r->setBeginDate(begin);
        ZRDataService::sharedService().addObject(r);
        if (cardOut) *cardOut = card;
        return r;
    }

    std::vector<std::shared_ptr<ZRCalendarCard>> walkCardsOn(const std::string& day) {
        return store()->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", "1", day).toVector();
    }
    std::shared_ptr<ZRWalkResult> resultOf(const std::shared_ptr<ZRCalendarCard>& card) {
        return store()->objectForPrimaryKey<ZRWalkResult>(card->resultId);
    }
    size_t uploads() { return api.requestsTo(ApiDouble::api("card/result/common")).size(); }

    int walkCardAdded = 0;
};

}  // namespace zestrel::testing
