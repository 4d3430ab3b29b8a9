/*
 * Hands ZRDataService two functions: one rewrites the stored objects of an older file, the other
 * runs as start-up work. The migration step edits only what the database already holds, while
 * whatever needs the pedometer waits for the start-up work, which learns from migratedFrom whether
 * a version 3 file was just brought up. Cards and their results are separate objects joined by
 * resultId, and both halves rely on that link. install must therefore run before a database is
 * opened.
 */
#include "app/Shell/ZRDataMigration.h"

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/Category/DateHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/foundation/Logger.h"

namespace {

int64_t caloriesOfSteps(int64_t steps) { return int64_t(double(steps) * ZRDataMigration::kCaloriesPerStep); }

}  // namespace

void ZRDataMigration::install() {
    // Has to come before setStartupWork below: run later, it would put the card service's own
    // start-up work back and the walking-card repair would not run.
    ZRCardService::installInDataService();
    ZRWalkService::installInDataService();
    auto& ds = ZRDataService::sharedService();
    ds.setMigrationBlock(&ZRDataMigration::migrate);
    // Replaces the card service's own start-up work: the repair below runs it first.
    ds.setStartupWork(&ZRDataMigration::startupWork);
}

void ZRDataMigration::migrate(phone::Migration& m, uint64_t oldVersion) {
    // These branches exclude each other, but the two tests on oldVersion further down run as well:
    // a version 3 file goes through this branch, then both of those, while a version 8 file meets
    // only the last.
    if (oldVersion == 3) {
        std::map<std::string, std::shared_ptr<ZRCalendarCard>> catalogue;
        for (const auto& card : ZRCardService::sharedService().allConfigCards()) catalogue[card->cardId] = card;
        m.enumerateObjects<ZRCalendarCard>([&](const phone::MigrationObject&, ZRCalendarCard& card) {
            // A stored card whose id has left the catalogue gets empty icon fields instead of
            // stopping the migration.
            auto it = catalogue.find(card.cardId);
            card.timelineIcon = it == catalogue.end() ? std::string() : it->second->timelineIcon;
            card.timelineIconColor = it == catalogue.end() ? std::string() : it->second->timelineIconColor;
            card.punchSucceed = true;
        });
    } else if (oldVersion == 5) {
        m.enumerateObjects<ZRCardResult>(
            [](const phone::MigrationObject&, ZRCardResult& r) { r.uploadStatus = ZRUploadStatus::kUploaded; });
        m.enumerateObjects<ZRRunningResult>(
            [](const phone::MigrationObject&, ZRRunningResult& r) { r.isTempResult = false; });
    } else if (oldVersion == 6 || oldVersion == 7) {
        m.enumerateObjects<ZRCalendarCard>([](const phone::MigrationObject&, ZRCalendarCard& c) { c.type = ZRCalendarCard::ZRCalendarCardTypePunch; });
        m.enumerateObjects<ZRCustomCard>([](const phone::MigrationObject&, ZRCustomCard& c) { c.type = 0; });
    }
    // Files older than version 5 never went through the version-5 branch: a result the server
    // already answered with its id was uploaded, and offering it again would duplicate it.
    if (oldVersion < 5) {
        m.enumerateObjects<ZRCardResult>([](const phone::MigrationObject&, ZRCardResult& r) {
            if (!r.serverResultId.empty() && r.uploadStatus == ZRUploadStatus::kNone) r.uploadStatus = ZRUploadStatus::kUploaded;
        });
    }
    // Files before version 10 kept no word of an upload's answer: one still uploading when the
    // app ended had its request out (the opening's repair shows it failed). Any other is taken
    // for one the server did not get, the user's to retry, rather than for the server's copy.
    if (oldVersion < 10) {
        // Two passes are needed because the upload state is on the result but the mark goes on the
        // card: the first gathers the resultIds, the second marks the cards that carry one.
        std::set<std::string> out;
        m.enumerateObjects<ZRCardResult>([&](const phone::MigrationObject&, ZRCardResult& r) {
            if (r.uploadStatus == ZRUploadStatus::kUploading) out.insert(r.resultId);
        });
        if (!out.empty())
            m.enumerateObjects<ZRCalendarCard>([&](const phone::MigrationObject&, ZRCalendarCard& c) {
                if (out.count(c.resultId)) c.uploadAnswerUnknown = true;
            });
    }
}

void ZRDataMigration::startupWork(std::optional<uint64_t> migratedFrom) {
    ZRCardService::sharedService().checkCardResult();
    if (migratedFrom && *migratedFrom == 3 && ZRHealthDataService::sharedService().isDeviceSupportM7()) repairWalkingCard();
}

void ZRDataMigration::repairWalkingCard() {
    auto& ds = ZRDataService::sharedService();
    auto store = ds.database();
    // Without an open database nothing is changed, the walking settings below included.
    if (!store) return;
    auto& walk = ZRWalkService::sharedService();
    walk.setShowWalkTips(true);
    walk.setWalkDailCardEnable(true);
    auto& health = ZRHealthDataService::sharedService();

    std::vector<std::shared_ptr<ZRWalkResult>> added;
    std::vector<std::shared_ptr<ZRCalendarCard>> emptyDays;
    for (const auto& card : store->objects<ZRCalendarCard>().where("cardId == %@", std::string(ZRCalendarCard::kWalkCardId)).toVector()) {
        // A card that already has its result is left alone, so a repeated run adds no second
        // result for it.
        if (store->objects<ZRWalkResult>().where("resultId == %@", card->resultId).count() > 0) continue;
        auto day = DateHelper::dateFromString(card->date, "yyyy-MM-dd");
        // The wait is bounded: a silent pedometer counts as a day without steps.
        ZRHealthDataService::Answer answer;
        if (day) answer = health.requestCMPedometerDataWaitingWithDate(*day);
        // An unreadable date, an error and missing data all end as 0 steps, which puts the card
        // among those deleted below. Past that test the day is known to be set, since steps come
        // only from an answer for it.
        const int64_t steps = answer.data && !answer.error ? answer.data->numberOfSteps : 0;
        if (steps < 1) {
            emptyDays.push_back(card);
            continue;
        }
        auto result = std::make_shared<ZRWalkResult>();
        result->resultId = card->resultId;
        result->currentValue = steps;
        // A stored target of 0 counts as none and becomes 10000.
        result->targetValue = card->targetValue == 0 ? kWalkTargetDefault : card->targetValue;
        result->setBeginDate(*day);
        result->setDistance(std::trunc(answer.data->distance));
        // The card is already stored, so its change goes through updateObject; the result is still
        // a plain new object and can be filled in directly.
        ds.updateObject(card, [&] { card->calories = caloriesOfSteps(steps); });
        added.push_back(result);
    }
    ds.addObjects(added);
    ds.deleteObjects(emptyDays);

    // Looked up after the deletion on purpose: if today's card was just removed for having no
    // steps, it is built again here, this time with a result.
    const std::string today = DateHelper::dayFormatString(phone::Date::now());
    if (store->objects<ZRCalendarCard>().where("cardId == %@ AND date == %@", std::string(ZRCalendarCard::kWalkCardId), today).count() > 0)
        return;
    auto answer = health.requestCMPedometerDataWaitingWithDate(phone::Date::now());
    auto card = ZRCardService::sharedService().getWalkCard();
    if (!card) {
        phone::Logger::shared().error("步行卡不在资源数据库中, 无法补建今天的步行卡");
        return;
    }
    card->targetValue = kWalkTargetDefault;
    auto result = std::make_shared<ZRWalkResult>();
    result->resultId = card->resultId;
    result->targetValue = card->targetValue;
    // Unlike a past day, today is kept with 0 steps.
    result->currentValue = answer.data && !answer.error ? answer.data->numberOfSteps : 0;
    if (answer.data && !answer.error) result->setDistance(answer.data->distance);
    result->setBeginDate(phone::Date::now());
    card->calories = caloriesOfSteps(result->currentValue);
    card->walkResult = result;
    // Target, calories and walkResult are set before this call, while the card is not yet added
    // and needs no updateObject.
    ds.addObject(card);
    ds.addObject(result);
}
