/*
 * Builds demo users and check-ins and writes them through the same data service the screens read
 * from. Each check-in starts as a card fetched by id from the card service, then gets a day, a
 * time and a result record that shares its resultId. Card and result go to the database in one
 * call, and the result is attached to the returned card afterwards. logInDemoUser has to come
 * first, because it installs the record kinds and makes the user's database current; the add
 * methods then write into that database.
 */
#include "app/Shell/ZRCalendarDemoData.h"

#include <vector>

#include "app/Category/ZRDateHelper.h"
#include "app/Shell/ZRDataMigration.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/social/ZRSNSService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRWeightTarget.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"

namespace {
using CardPtr = std::shared_ptr<ZRCalendarCard>;

// Returns null when the card service has no card for the id, and the callers pass that null on or
// skip the entry. punchSucceed starts as true here; demoWalkResult replaces it for walks.
CardPtr demoCard(const std::string& cardId, int dayOffset, double hour) {
    auto card = ZRCardService::sharedService().getCardWithId(cardId);
    if (!card) return nullptr;
    auto& dates = ZRDateHelper::sharedHelper();
    // The offset is applied to the present moment and the result cut back to the start of that
    // day. With dayOffset -1 and hour 8, day is yesterday's start and the card's time is 28800
    // seconds later.
    const phone::Date day = dates.beginTimeCurrentDate(phone::Date::now().addingTimeInterval(86400.0 * dayOffset));
    // The day string is taken one hour into the day, which keeps it off the exact boundary between
    // two days.
    card->setDate(dates.dayStringWithDate(day.addingTimeInterval(3600)));
    // hour may be a fraction: 0.5 puts the card at 1800 seconds, half past midnight.
    card->timeIntervalSince1970 = day.timeIntervalSince1970() + hour * 3600;
    card->type = ZRCalendarCard::ZRCalendarCardTypePunch;
    card->punchSucceed = true;
    return card;
}

// Everything passed in goes through a single addObjects call, and its success flag is the callers'
// sign that the records exist.
bool demoStore(const std::vector<std::shared_ptr<phone::Object>>& objects) {
    return ZRDataService::sharedService().addObjects(objects);
}

// The result is tied to its card by the shared resultId and takes its unit from the card, so the
// card must not be null.
std::shared_ptr<ZRCardResult> demoResult(const CardPtr& card, double value, int64_t status) {
    auto r = std::make_shared<ZRCardResult>();
    r->resultId = card->resultId;
    r->value = value;
    r->unit = card->unit;
    r->uploadStatus = status;
    // Status 2, the default of addCheckIn and addRun, is the one status here that gets a server
    // id, made by putting "s" in front of the resultId.
    if (status == 2) r->serverResultId = "s" + card->resultId;
    return r;
}

// Besides making the walk record this changes the card's target, success flag and calories, so it
// has to run before the card is stored. With 6320 steps against a target of 8000 the card ends up
// with punchSucceed false.
std::shared_ptr<ZRWalkResult> demoWalkResult(const CardPtr& card, int64_t steps, int64_t target) {
    auto w = std::make_shared<ZRWalkResult>();
    w->resultId = card->resultId;
    w->currentValue = steps;
    w->targetValue = target;
    w->beginDate = phone::Date(card->timeIntervalSince1970);
    w->date = card->date;
    w->uploadSucceed = true;
    card->targetValue = target;
    card->punchSucceed = steps >= target;
    // Integer arithmetic, multiplied before it is divided: 6320 steps give 18960 / 100 = 189.
    // Dividing first would lose everything below a full hundred steps.
    card->calories = steps * 3 / 100;
    return w;
}

// Sets the card's calories as well, so it too belongs before the store. 5.24 km gives 314
// calories, the fraction being cut off.
std::shared_ptr<ZRRunningResult> demoRunResult(const CardPtr& card, double km, bool indoor, int64_t status) {
    auto r = std::make_shared<ZRRunningResult>();
    r->resultId = card->resultId;
    r->type = indoor ? ZRRunningResult::kIndoor : ZRRunningResult::kOutdoor;
    r->distance = km;
    // The card's time is in seconds and the run's in milliseconds. Each kilometre then adds 360000
    // ms, six minutes, so 5 km ends half an hour after the start.
    r->startTime = card->timeIntervalSince1970 * 1000;
    r->endTime = r->startTime + km * 360000;
    r->uploadStatus = status;
    card->calories = int64_t(km * 60);
    return r;
}
}  // namespace

bool ZRCalendarDemoData::logInDemoUser(int daysAgo, const std::string& accountId) {
    // The installs come before setUser, since that call opens the database the installed record
    // kinds are kept in.
    ZRDataMigration::install();
    ZRWeightService::installInDataService();
    ZRSNSService::installInDataService();
    auto user = std::make_shared<ZRUser>();
    user->accountId = accountId;
    user->token = "demo-token";
    user->nickName = "演示用户";
    user->sex = 1;
    user->height = 172;
    user->iscompleteinfo = true;
    user->createTime =
        ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-86400.0 * daysAgo));
    // Without an open database there is nowhere to put the synchronisation records, so a failure
    // ends here. The method also returns false when markSynchronized cannot store its records.
    if (!ZRDataService::sharedService().setUser(user)) return false;
    return markSynchronized(daysAgo);
}

bool ZRCalendarDemoData::markSynchronized(int daysAgo) {
    // The history counts as fetched and the punch panel's list as set, so a screen shown on
    // these records sends nothing.
    auto window = std::make_shared<ZRSyncInfo>();
    // The window starts one day before the registration day: with daysAgo 30 it reaches back 31
    // days, so the first day is covered whole.
    window->startDate = phone::Date::now().addingTimeInterval(-86400.0 * (daysAgo + 1));
    window->endDate = phone::Date::now();
    window->succeed = true;
    std::vector<std::shared_ptr<phone::Object>> objects = {window};
    int64_t order = 0;
    // The cards get the orders 0 to 4 as they are listed. Just the id and the order are filled in.
    for (const char* id : {"100", "101", "105", "112", "116"}) {
        auto common = std::make_shared<ZRCommonCard>();
        common->cardId = id;
        common->order = order++;
        objects.push_back(common);
    }
    // A target from 64 to 60 whose period began 30 days ago and ends in 60, so today lies inside
    // it.
    auto target = std::make_shared<ZRWeightTarget>();
    target->initValue = 64;
    target->targetValue = 60;
    target->beginTime = phone::Date::now().addingTimeInterval(-86400.0 * 30);
    target->endTime = phone::Date::now().addingTimeInterval(86400.0 * 60);
    objects.push_back(target);
    return demoStore(objects);
}

// Returns null for an unknown card and also when the store fails, so a card that comes back has
// been written. Calories are five per unit of value: 45 gives 225.
CardPtr ZRCalendarDemoData::addCheckIn(const std::string& cardId, int dayOffset, double hour, double value,
                                       int64_t uploadStatus) {
    auto card = demoCard(cardId, dayOffset, hour);
    if (!card) return nullptr;
    card->calories = int64_t(value * 5);
    auto result = demoResult(card, value, uploadStatus);
    if (!demoStore({card, result})) return nullptr;
    card->cardResult = result;
    return card;
}

// The walk is placed at 00:30 of its day, and demoWalkResult fills in the card before both are
// stored.
CardPtr ZRCalendarDemoData::addWalk(int dayOffset, int64_t steps, int64_t target) {
    auto card = demoCard(ZRCalendarCard::kWalkCardId, dayOffset, 0.5);
    if (!card) return nullptr;
    auto walk = demoWalkResult(card, steps, target);
    if (!demoStore({card, walk})) return nullptr;
    card->walkResult = walk;
    return card;
}

// Same order as addWalk: the run record is made first because it sets the card's calories, then
// both are written, then the run is attached.
CardPtr ZRCalendarDemoData::addRun(int dayOffset, double hour, double km, bool indoor, int64_t uploadStatus) {
    auto card = demoCard(ZRCalendarCard::kRunCardId, dayOffset, hour);
    if (!card) return nullptr;
    auto run = demoRunResult(card, km, indoor, uploadStatus);
    if (!demoStore({card, run})) return nullptr;
    card->runResult = run;
    return card;
}

CardPtr ZRCalendarDemoData::addWeight(int dayOffset, double hour, double kg) {
    auto card = demoCard(ZRCalendarCard::kWeightCardId, dayOffset, hour);
    if (!card) return nullptr;
    auto w = std::make_shared<ZRWeightResult>();
    w->resultId = card->resultId;
    w->currentValue = kg;
    w->currentDate = phone::Date(card->timeIntervalSince1970);
    w->date = card->date;
    if (!demoStore({card, w})) return nullptr;
    card->weightResult = w;
    return card;
}

// Gathers the records of all days and stores them in one go at the end. The return value counts
// cards, not records, and is 0 when the store fails or days or perDay is not positive.
size_t ZRCalendarDemoData::addHistory(int days, int perDay) {
    static const char* ordinary[] = {"100", "101", "105", "112", "116", "104", "120"};
    std::vector<std::shared_ptr<phone::Object>> objects;
    size_t added = 0;
    for (int d = 1; d <= days; ++d) {
        for (int k = 0; k < perDay; ++k) {
            // The first entry of a day is a walk whatever its slot. On day 1, k = 1 gives slot 2,
            // a weight, and k = 2 gives slot 3, an ordinary card; on day 9, k = 1 gives 10 % 9 =
            // 1, a run.
            const int slot = (d + k) % 9;
            // Entries after the walk are three hours apart: 10, 13, 16 and so on. With perDay up
            // to 6 the last is at 22, still inside the day.
            const double hour = 7 + k * 3;
            CardPtr card;
            if (k == 0) {
                card = demoCard(ZRCalendarCard::kWalkCardId, -d, 0.5);
                // Steps spread from 4000 to 12999, so some days miss the target of 8000 and others
                // meet it: day 1 has 4733, day 6 has 8398.
                if (card) objects.push_back(demoWalkResult(card, 4000 + (d * 733) % 9000, 8000));
            } else if (slot == 1) {
                card = demoCard(ZRCalendarCard::kRunCardId, -d, hour);
                // Distances run from 3 to 7.26 km, and days divisible by 3 are indoor. Day 9 is an
                // indoor run of 4.42 km.
                if (card) objects.push_back(demoRunResult(card, 3 + (d % 7) * 0.71, d % 3 == 0, 2));
            } else if (slot == 2) {
                card = demoCard(ZRCalendarCard::kWeightCardId, -d, hour);
                if (card) {
                    auto w = std::make_shared<ZRWeightResult>();
                    w->resultId = card->resultId;
                    w->currentValue = 62 + (d % 11) * 0.3;
                    w->date = card->date;
                    objects.push_back(w);
                }
            } else {
                // The index wraps at the seven entries of ordinary: d + k = 3 picks "112", and 10
                // picks it again.
                card = demoCard(ordinary[(d + k) % 7], -d, hour);
                if (card) objects.push_back(demoResult(card, 10 + (d + k) % 50, 2));
            }
            // An id the service does not know leaves neither a card nor a result behind and is not
            // counted.
            if (!card) continue;
            objects.push_back(card);
            ++added;
        }
    }
    return demoStore(objects) ? added : 0;
}
