// The card service's history synchronisation: the windows of 360 days, their requests and the
// merge of each reply into the user's database.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRCardResult.h"
#include "app/cards/ZRCardSchedule.h"
#include "app/cards/ZRCardTarget.h"
#include "app/cards/ZRCardTargetRecord.h"
#include "app/cards/ZRCustomCard.h"
#include "app/cards/ZRReadWritePlistData.h"
#include "app/cards/ZRSyncInfo.h"
#include "app/cards/ZRWalkResult.h"
#include "app/cards/ZRWeightResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/store/JsonMapper.h"

using zrcards::CardPtr;
using zrcards::db;

// ---------------------------------------------------------------- history synchronisation

std::vector<std::pair<phone::Date, phone::Date>> ZRCardService::syncWindows(phone::Date firstDay, phone::Date now) {
    std::vector<std::pair<phone::Date, phone::Date>> windows;
    if (now.timeIntervalSince(firstDay) < kSyncWindowSeconds) {
        windows.emplace_back(firstDay, now);
        return windows;
    }
    phone::Date end = now;
    phone::Date start = end.addingTimeInterval(-kSyncWindowSeconds);
    while (start >= firstDay && start < end) {
        windows.emplace_back(start, end);
        end = start.addingTimeInterval(-86400);
        start = std::max(end.addingTimeInterval(-kSyncWindowSeconds), firstDay);
    }
    return windows;
}

void ZRCardService::requestWindow(const std::shared_ptr<ZRSyncInfo>& window, bool) {
    if (!windowsInFlight_.insert(window->syncId).second) return;
    auto& helper = ZRDateHelper::sharedHelper();
    std::string syncId = window->syncId;
    getCardsRecordsFromStartTime(
        helper.dayStringWithDate(window->startDate), helper.dayStringWithDate(window->endDate),
        [this, window, syncId] {
            windowsInFlight_.erase(syncId);
            if (window->isInvalidated()) return;
            ZRDataService::sharedService().updateObject(window, [&] { window->succeed = true; });
            progressShowing_ = false;
            phone::NotificationCenter::defaultCenter().post(kSynchronizeSucceedNotification, window);
        },
        [this, syncId] {
            windowsInFlight_.erase(syncId);
            progressShowing_ = false;
        });
}

bool ZRCardService::synchronize() {
    auto store = db();
    if (!store) return false;
    auto stored = store->objects<ZRSyncInfo>().toVector();
    if (!stored.empty()) {
        bool requested = false;
        for (auto& w : stored) {
            if (w->succeed || windowsInFlight_.count(w->syncId)) continue;
            requestWindow(w, false);
            requested = true;
        }
        return requested;
    }
    auto& helper = ZRDateHelper::sharedHelper();
    auto user = ZRDataService::sharedService().user();
    std::string first = user && !user->createTime.empty() ? user->createTime : kDefaultHistoryStart;
    auto firstDay = helper.dateWithDayString(first).value_or(*helper.dateWithDayString(kDefaultHistoryStart));
    firstDay = helper.beginTimeCurrentDate(firstDay);
    auto now = phone::Date::now();
    phone::DateFormatter monthFormat("yyyyMM");
    std::string month = monthFormat.stringFromDate(now);
    progressShowing_ = true;
    for (auto& [start, end] : syncWindows(firstDay, now)) {
        auto w = std::make_shared<ZRSyncInfo>();
        w->month = month;
        w->startDate = start;
        w->endDate = end;
        ZRDataService::sharedService().addObject(w);
        requestWindow(w, true);
    }
    return true;
}

void ZRCardService::getCardsRecordsFromStartTime(const std::string& startDay, const std::string& endDay,
                                                 std::function<void()> succeedBlock, std::function<void()> failureBlock) {
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card"), phone::Json{{"start_date", startDay}, {"end_date", endDay}},
        [this, succeedBlock](const phone::Json& reply) {
            if (auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data")) mergeCardRecords(*data);
            if (succeedBlock) succeedBlock();
        },
        [failureBlock](const phone::Error&) {
            if (failureBlock) failureBlock();
        });
}

namespace {

// The typed readers of server replies: a missing or null text reads as nothing, a missing number
// as -1, a missing list as empty.
std::string textOf(const phone::Json& o, const char* key) { return DictionaryHelper::zr_stringForKey(o, key).value_or(""); }

double numberOf(const phone::Json& o, const char* key) { return DictionaryHelper::zr_doubleForKey(o, key); }

// A whole number of the server's (steps, a step target) cut toward zero, never beyond the range.
int64_t integerOf(const phone::Json& o, const char* key) { return phone::LenientJson::truncated(numberOf(o, key)); }

phone::Json listOf(const phone::Json& o, const char* key) {
    return DictionaryHelper::zr_arrayForKey(o, key).value_or(phone::Json::array());
}

// Icon names come from the server: only a plain name of an image the app ships (the custom-card
// icon list, or an image resource of that name) is taken, never a path.
class IconCheck {
public:
    bool operator()(const std::string& icon) {
        if (icon.empty() || icon.find('/') != std::string::npos || icon.find('\\') != std::string::npos ||
            icon.find("..") != std::string::npos || icon.find('\0') != std::string::npos)
            return false;
        if (!list_) {
            list_ = std::set<std::string>();
            if (auto names = ZRReadWritePlistData::sharedPlistData().readCustomCardPlist())
                for (const auto& n : *names)
                    if (n.is_string()) list_->insert(n.get<std::string>());
        }
        return list_->count(icon) > 0 || !phone::AppFolders::pathForResource(icon, "png").empty();
    }

private:
    std::optional<std::set<std::string>> list_;
};

}  // namespace

void ZRCardService::mergeCardRecords(const phone::Json& data) {
    auto store = db();
    if (!store) return;
    auto& ds = ZRDataService::sharedService();
    auto& helper = ZRDateHelper::sharedHelper();
    auto todayStart = helper.beginTimeCurrentDate(phone::Date::now());

    // Catalogue rows are read once per merge rather than once per check-in.
    std::map<std::string, phone::Json> catalogue;
    for (const auto& row : queryCatalogue("SELECT * FROM CARD", {})) catalogue[textOf(row, "card_id")] = row;
    auto fromCatalogue = [&](const std::string& id) -> CardPtr {
        auto it = catalogue.find(id);
        if (it == catalogue.end()) return nullptr;
        auto card = ZRCalendarCard::fromCatalogueRow(it->second);
        return card;
    };
    // A check-in whose server id is stored came with an earlier window or an earlier run.
    auto known = [&](const std::string& cardId, const std::string& serverId) {
        return !serverId.empty() &&
               store->objects<ZRCalendarCard>().where("serverResultId == %@ AND cardId == %@", serverId, cardId).count() > 0;
    };

    std::vector<std::shared_ptr<phone::Object>> cards, results, walks, marks, schedules;
    std::map<std::string, std::shared_ptr<ZRCustomCard>> customCards;
    IconCheck iconShipped;
    std::set<std::string> seen;
    for (const auto& object : listOf(data, "cards")) {
        if (!object.is_object()) continue;
        std::string cardId = textOf(object, "card_id");
        bool walk = cardId == ZRCalendarCard::kWalkCardId;
        bool weight = cardId == ZRCalendarCard::kWeightCardId;
        bool custom = ZRCalendarCard::isCustomCardId(cardId);
        if (cardId == ZRCalendarCard::kRunCardId) continue;  // runs are merged by the running records
        // Steps of a device that cannot count them are not taken in.
        if (walk && !ZRHealthDataService::sharedService().isDeviceSupportM7()) continue;
        if (walk) {
            phone::NotificationCenter::defaultCenter().post(kWalkCardEnableNotification,
                                                            DictionaryHelper::zr_boolForKey(object, "is_day_card"));
        }
        std::string templateId = custom ? ZRCalendarCard::kCustomTemplateId : cardId;
        if (custom && !customCards.count(cardId)) {
            auto made = std::make_shared<ZRCustomCard>();
            made->cardId = cardId;
            made->name = textOf(object, "card_name");
            made->unit = textOf(object, "card_unit");
            made->icon = textOf(object, "card_icon");
            made->enable = !DictionaryHelper::zr_boolForKey(object, "is_del");
            auto stored = store->objectForPrimaryKey<ZRCustomCard>(cardId);
            made->setDate(stored ? stored->date : phone::Date::now());
            if (iconShipped(made->icon)) customCards[cardId] = made;
        }
        if (!catalogue.count(templateId)) continue;
        for (const auto& r : listOf(object, "result")) {
            if (!r.is_object()) continue;
            std::string serverId = textOf(r, "card_result_id");
            if (!serverId.empty() && !seen.insert(cardId + "/" + serverId).second) continue;
            if (known(cardId, serverId)) continue;
            auto card = fromCatalogue(templateId);
            if (custom) {
                card->cardId = cardId;
                card->name = textOf(object, "card_name");
                card->unit = textOf(object, "card_unit");
                card->icon = textOf(object, "card_icon");
            }
            card->serverResultId = serverId;
            std::string day = textOf(r, "punch_date");
            card->setDate(day);
            auto dayStart = helper.dateWithDayString(day).value_or(phone::Date::now());
            dayStart = helper.beginTimeCurrentDate(dayStart);
            if (walk) {
                double endMs = numberOf(r, "end_time");
                if (endMs > 0) card->timeIntervalSince1970 = endMs / 1000;
                auto w = std::make_shared<ZRWalkResult>();
                w->resultId = card->resultId;
                w->serverResultId = serverId;
                w->targetValue = integerOf(r, "card_plan_result");
                w->currentValue = integerOf(r, "card_result");
                w->setBeginDate(dayStart);
                card->punchSucceed = w->currentValue >= w->targetValue;
                w->uploadSucceed = !(dayStart == todayStart);
                card->calories = phone::LenientJson::truncated(static_cast<double>(w->currentValue) * 0.03);
                walks.push_back(w);
            } else if (weight) {
                card->punchSucceed = true;
                auto w = std::make_shared<ZRWeightResult>();
                w->resultId = card->resultId;
                w->serverResultId = serverId;
                w->currentValue = numberOf(r, "card_result");
                w->initValue = numberOf(r, "plan_before_result");
                w->targetValue = numberOf(r, "card_plan_result");
                if (auto b = helper.dateWithDayString(textOf(r, "plan_start_time"))) w->beginDate = *b;
                w->setCurrentDate(dayStart);
                results.push_back(w);
            } else {
                card->punchSucceed = true;
                auto result = std::make_shared<ZRCardResult>();
                result->resultId = card->resultId;
                result->serverResultId = serverId;
                result->value = numberOf(r, "card_result");
                result->unit = textOf(object, "card_unit");
                // The server holds it: nothing is left to upload.
                if (!serverId.empty()) result->uploadStatus = ZRUploadStatus::kUploaded;
                results.push_back(result);
            }
            cards.push_back(card);
        }
    }

    // Stored before the to-dos below look their cards up.
    for (auto& [id, c] : customCards) ds.addOrUpdateObject(c);

    std::vector<std::shared_ptr<ZRCardTarget>> targets;
    for (const auto& plan : listOf(data, "plans")) {
        auto target = phone::JsonMapper::fromJson<ZRCardTarget>(plan);
        if (!target || target->targetId.empty()) continue;
        target->setDate(phone::Date::now());
        targets.push_back(target);
        std::string done = textOf(plan, "doneDays");
        size_t pos = 0;
        while (pos <= done.size()) {
            size_t comma = done.find(',', pos);
            std::string piece = done.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            if (!piece.empty()) {
                if (auto d = helper.dateWithDayString(piece)) {
                    bool have = store->objects<ZRCardTargetRecord>()
                                    .where("targetId == %@ AND dayString == %@", target->targetId, piece)
                                    .count() > 0;
                    if (!have) {
                        auto mark = std::make_shared<ZRCardTargetRecord>();
                        mark->targetId = target->targetId;
                        mark->cardId = target->cardId;
                        mark->setDate(helper.beginTimeCurrentDate(*d));
                        marks.push_back(mark);
                    }
                }
            }
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }

    std::set<std::string> seenSchedules;
    for (const auto& upcoming : listOf(data, "upcomings")) {
        auto schedule = ZRCardSchedule::fromServerJson(upcoming);
        if (!schedule) continue;
        // A to-do that an earlier window or run brought is there already.
        if (!schedule->scheduleId.empty() &&
            (!seenSchedules.insert(schedule->scheduleId).second ||
             store->objects<ZRCardSchedule>().where("scheduleId == %@", schedule->scheduleId).count() > 0))
            continue;
        CardPtr card = ZRCalendarCard::isCustomCardId(schedule->cardId)
                           ? calendarCardWithCustomCard(store->objectForPrimaryKey<ZRCustomCard>(schedule->cardId))
                           : fromCatalogue(schedule->cardId);
        if (!card) continue;
        card->type = 2;
        card->setDate(schedule->dayString);
        card->timeIntervalSince1970 = schedule->date.timeIntervalSince1970();
        schedule->resultId = card->resultId;
        cards.push_back(card);
        schedules.push_back(schedule);
    }

    if (!cards.empty()) ds.addObjects(cards);
    if (!results.empty()) ds.addObjects(results);
    if (!walks.empty()) ds.addObjects(walks);
    for (auto& t : targets) ds.addOrUpdateObject(t);
    if (!marks.empty()) ds.addObjects(marks);
    if (!schedules.empty()) ds.addObjects(schedules);

    getCommonCardsWithParams({{"is_new", 0}});
}
