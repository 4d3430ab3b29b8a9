// The card service's history synchronisation: the windows of 360 days, their requests and the
// merge of each reply into the user's database.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/Category/UUIDString.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Services/ZRReadWritePlistData.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Calendar.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/store/JsonMapper.h"

using zrcards::CardPtr;
using zrcards::db;
using zrcards::sameAmount;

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

void ZRCardService::requestWindow(const std::shared_ptr<ZRSyncInfo>& window, bool firstRun) {
    if (!windowsInFlight_.insert(window->syncId).second) return;
    std::string syncId = window->syncId;
    getCardsRecordsFromStartDate(
        window->startDate, window->endDate,
        [this, window, syncId, firstRun] {
            windowsInFlight_.erase(syncId);
            if (window->isInvalidated()) return;
            // Its records are stored: a mark the disk refuses only has the window asked for again,
            // whose check-ins are then known and skipped.
            if (!ZRDataService::sharedService().updateObject(window, [&] { window->succeed = true; })) historyNotSaved();
            auto& nc = phone::NotificationCenter::defaultCenter();
            // A first run asks for the step target once, with the first window that arrives.
            if (!firstRun || progressShowing_) nc.post(kWalkTargetDueNotification);
            nc.post(kSynchronizeSucceedNotification, window);
            dismissProgress();
        },
        [this, syncId] {
            windowsInFlight_.erase(syncId);
            dismissProgress();
        });
}

void ZRCardService::setProgressIndicator(ProgressIndicator indicator) { progressIndicator_ = std::move(indicator); }

void ZRCardService::showProgress() {
    if (progressShowing_) return;
    progressShowing_ = true;
    if (progressIndicator_.show) progressIndicator_.show();
}

void ZRCardService::dismissProgress() {
    if (!progressShowing_) return;
    progressShowing_ = false;
    if (progressIndicator_.dismiss) progressIndicator_.dismiss();
}

void ZRCardService::historyNotSaved() {
    phone::Logger::shared().error(kHistoryNotSavedLog);
    if (toldHistoryNotSaved_) return;
    toldHistoryNotSaved_ = true;
    if (statusHook_) statusHook_(kHistoryNotSavedText);
}

bool ZRCardService::synchronize() {
    auto store = db();
    if (!store) return false;
    toldHistoryNotSaved_ = false;
    // Before the history: a held change is older than what the windows bring.
    storeHeldChanges();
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
    // Every window is stored before the first is asked for, in one write: once any window is
    // stored, later runs only ask for the stored ones, so a window the disk refused alone would
    // never be asked for at all.
    std::vector<std::shared_ptr<ZRSyncInfo>> windows;
    for (auto& [start, end] : syncWindows(firstDay, now)) {
        auto w = std::make_shared<ZRSyncInfo>();
        w->month = month;
        w->startDate = start;
        w->endDate = end;
        windows.push_back(w);
    }
    if (!ZRDataService::sharedService().addObjects(windows)) {
        historyNotSaved();
        return false;
    }
    showProgress();
    for (auto& w : windows) requestWindow(w, true);
    return true;
}

void ZRCardService::getCardsRecordsFromStartDate(phone::Date start, phone::Date end, std::function<void()> succeedBlock,
                                                 std::function<void()> failureBlock) {
    auto& helper = ZRDateHelper::sharedHelper();
    getCardsRecordsFromStartTime(helper.dayStringWithDate(start), helper.dayStringWithDate(end), std::move(succeedBlock),
                                 std::move(failureBlock));
}

void ZRCardService::getCardsRecordsFromStartTime(const std::string& startDay, const std::string& endDay,
                                                 std::function<void()> succeedBlock, std::function<void()> failureBlock) {
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card"), phone::Json{{"start_date", startDay}, {"end_date", endDay}},
        [this, startDay, endDay, succeedBlock, failureBlock](const phone::Json& reply) {
            // Read in place: a window's data holds thousands of check-ins.
            const phone::Json* data = nullptr;
            if (reply.is_object())
                if (auto it = reply.find("data"); it != reply.end() && it->is_object()) data = &*it;
            // A success without any "data" brought nothing: the window is asked for again, while
            // empty lists are an empty window.
            if (!data) {
                phone::Logger::shared().error("同步回复没有 data: " + startDay + " ~ " + endDay);
                if (failureBlock) failureBlock();
                return;
            }
            // A window is done only once its records are stored.
            if (!mergeCardRecords(*data)) {
                historyNotSaved();
                if (failureBlock) failureBlock();
                return;
            }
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

// textOf read in place: the reply's own text when the member is text (nearly always), else
// textOf's reading kept in `kept`. Either stays put for as long as the reply and `kept` do, so
// that the merge's keys can be views of it.
const std::string& textIn(const phone::Json& o, const char* key, std::deque<std::string>& kept) {
    if (o.is_object())
        if (auto it = o.find(key); it != o.end() && it->is_string()) return it->get_ref<const std::string&>();
    return kept.emplace_back(textOf(o, key));
}

// A check-in's key: its card and its server id.
using CheckInKey = std::pair<std::string_view, std::string_view>;
struct CheckInKeyHash {
    size_t operator()(const CheckInKey& k) const noexcept {
        const size_t a = std::hash<std::string_view>()(k.first), b = std::hash<std::string_view>()(k.second);
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};
using CheckInKeys = std::unordered_set<CheckInKey, CheckInKeyHash>;

// A list of ids for an IN query, its length rounded up to a power of two (at least 16) with the
// last id given again, which finds nothing more: the store's statement for it, prepared once,
// serves the lists of other lengths too, as preparing a statement of hundreds of parameters
// costs more than binding the extra ones.
void padIds(std::vector<std::string>& ids) {
    size_t padded = 16;
    while (padded < ids.size()) padded *= 2;
    if (!ids.empty()) ids.resize(padded, ids.back());
}

bool runHasSamples(phone::ObjectStore& store, const std::string& resultId) {
    return store.objects<ZRRunningGPSInfo>().where("resultId == %@", resultId).count() > 0 ||
           store.objects<ZRRunningPerKMInfo>().where("resultId == %@", resultId).count() > 0 ||
           store.objects<ZRRunningInDoorInfo>().where("resultId == %@", resultId).count() > 0;
}

// Stored check-ins the history brings again, by the table of their result: those whose result
// is gone (a damaged file lost its row, the card's row read). Where none is, as nearly always,
// one count a table tells so, and no row of results is read.
class ResultsOfCards {
public:
    void add(const CardPtr& card) {
        if (card->type != ZRCalendarCard::ZRCalendarCardTypePunch) return;
        (card->isWalkCard() ? walks_ : card->isRunCard() ? runs_ : card->isWeightCard() ? weights_ : results_).push_back(card);
    }
    template <class Each>
    void findThoseWithout(phone::ObjectStore& store, const Each& each) const {
        find<ZRCardResult>(store, results_, each);
        find<ZRWeightResult>(store, weights_, each);
        find<ZRWalkResult>(store, walks_, each);
        find<ZRRunningResult>(store, runs_, each);
    }

private:
    template <class Result, class Each>
    static void find(phone::ObjectStore& store, const std::vector<CardPtr>& cards, const Each& each) {
        if (cards.empty()) return;
        std::vector<std::string> ids;
        ids.reserve(cards.size());
        for (const auto& c : cards) ids.push_back(c->resultId);
        padIds(ids);
        // A result's key is its card's, and a card's is its own: as many results as cards is all.
        auto stored = store.objects<Result>().where("resultId IN %@", ids);
        if (stored.count() >= cards.size()) return;
        std::unordered_set<std::string> present;
        for (const auto& r : stored) present.insert(r->resultId);
        for (const auto& c : cards)
            if (!present.count(c->resultId)) each(c);
    }
    std::vector<CardPtr> results_, weights_, walks_, runs_;
};

// A whole number of the server's (steps, a step target) cut toward zero, never beyond the range.
int64_t integerOf(const phone::Json& o, const char* key) { return phone::LenientJson::truncated(numberOf(o, key)); }

// A list of a reply read in place (no copy: a window holds thousands of check-ins); an empty
// list when missing or not a list.
const phone::Json& listIn(const phone::Json& o, const char* key) {
    static const phone::Json empty = phone::Json::array();
    if (!o.is_object()) return empty;
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : empty;
}

phone::Json listOf(const phone::Json& o, const char* key) {
    return DictionaryHelper::zr_arrayForKey(o, key).value_or(phone::Json::array());
}

// A run of the history: its fields by the run record's server keys, its times in milliseconds
// from the texts "start_time" and "end_time" ("total_time" comes in milliseconds), uploaded. Its
// samples, when the check-in carries "track_data", go to `samples` with the run's id.
std::shared_ptr<ZRRunningResult> runFromCheckIn(const phone::Json& checkIn, const std::string& resultId,
                                                std::vector<std::shared_ptr<phone::Object>>& samples) {
    auto run = phone::JsonMapper::fromJson<ZRRunningResult>(checkIn);
    run->resultId = resultId;
    run->totalTime /= 1000;
    auto& helper = ZRDateHelper::sharedHelper();
    if (auto t = helper.dateWithString(textOf(checkIn, "start_time"))) run->startTime = t->timeIntervalSince1970() * 1000;
    if (auto t = helper.dateWithString(textOf(checkIn, "end_time"))) run->endTime = t->timeIntervalSince1970() * 1000;
    run->uploadStatus = ZRUploadStatus::kUploaded;

    phone::Json track;
    if (auto text = DictionaryHelper::zr_stringForKey(checkIn, "track_data")) track = JSONAdapter::jsonValue(*text).value_or(phone::Json());
    else track = DictionaryHelper::zr_dictionaryForKey(checkIn, "track_data").value_or(phone::Json());
    auto take = [&](auto made) {
        for (auto& sample : made) {
            sample->resultId = resultId;
            samples.push_back(sample);
        }
    };
    take(phone::JsonMapper::arrayFromJson<ZRRunningGPSInfo>(listOf(track, "gps_data")));
    take(phone::JsonMapper::arrayFromJson<ZRRunningPerKMInfo>(listOf(track, "per_kilometer_pace_data")));
    take(phone::JsonMapper::arrayFromJson<ZRRunningInDoorInfo>(listOf(track, "indoor_data")));
    return run;
}

// A day text in the form the server writes ("2017-06-15", a year from 1900 on, a day the month
// has) read by hand: years of history bring thousands, and the formatter's parse is the costly
// part of reading one. Anything else is left to the formatter, whose lenient reading it keeps.
std::optional<phone::DateComponents> canonicalDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int field[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            field[f] = field[f] * 10 + (text[i] - '0');
        }
    const int year = field[0], month = field[1], day = field[2];
    if (year < 1900 || month < 1 || month > 12 || day < 1) return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    phone::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = 0;
    c.minute = 0;
    c.second = 0;
    return c;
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

bool ZRCardService::mergeCardRecords(const phone::Json& data) {
    auto store = db();
    if (!store) return false;
    auto& ds = ZRDataService::sharedService();
    auto& helper = ZRDateHelper::sharedHelper();
    auto todayStart = helper.beginTimeCurrentDate(phone::Date::now());

    // The catalogue is read once a merge; every check-in's card is a copy of its card with its own
    // id. A lookup by id (getCardWithId, getWalkCard, ...) opens the catalogue file each time,
    // about 1.5 M instructions: one a check-in would cost a 30-year sync over 20 times its merge,
    // and one per kind of card and window still 1.6 M a window (1.1 k a check-in).
    std::map<std::string, CardPtr> catalogue;
    for (auto& card : allConfigCards()) catalogue[card->cardId] = card;
    auto fromCatalogue = [&](const std::string& id) -> CardPtr {
        auto it = catalogue.find(id);
        if (it == catalogue.end()) return nullptr;
        auto card = std::make_shared<ZRCalendarCard>(*it->second);
        card->resultId = newObjectUDID();
        return card;
    };

    // The check-ins whose server id is stored came with an earlier window or an earlier run (a
    // run uploaded from this device is known by its run's server id, looked up for the runs'
    // check-ins only): one query per list of ids instead of one per check-in.
    // The texts the keys below are views of when the reply has no text of its own for them.
    std::deque<std::string> keyTexts;
    CheckInKeys known;
    // Those of them whose result a damaged file lost, the card kept: the history gives each its
    // result again, made as for a new check-in.
    std::unordered_map<CheckInKey, CardPtr, CheckInKeyHash> withoutResult;
    {
        std::vector<std::string> ids, runIds;
        for (const auto& object : listIn(data, "cards")) {
            const bool runs = object.is_object() && textOf(object, "card_id") == ZRCalendarCard::kRunCardId;
            for (const auto& r : listIn(object, "result")) {
                const std::string& id = textIn(r, "card_result_id", keyTexts);
                if (id.empty()) continue;
                if (runs) runIds.push_back(id);
                ids.push_back(id);
            }
        }
        // A list's length is rounded up to a power of two (padIds), so that the windows of other
        // lengths are served by the same statements.
        constexpr size_t kChunk = 512;
        auto chunks = [&](const std::vector<std::string>& all, const auto& each) {
            for (size_t i = 0; i < all.size(); i += kChunk) {
                std::vector<std::string> chunk(all.begin() + i, all.begin() + std::min(all.size(), i + kChunk));
                padIds(chunk);
                each(chunk);
            }
        };
        // Most windows of a first synchronisation bring ids that have no stored id near them
        // (the windows are disjoint, and the server's ids grow with time): when no stored id
        // lies between a list's least and greatest (as the database orders text), one look into
        // the index spares the query of hundreds of ids, about 2.5 k instructions an id. In the
        // index's order: in the rows' order the look reads every row when none is in range.
        auto anyBetween = [&](auto results, const std::vector<std::string>& chunk) {
            const auto [lo, hi] = std::minmax_element(chunk.begin(), chunk.end());
            return results.where("serverResultId >= %@ AND serverResultId <= %@", *lo, *hi)
                       .sorted("serverResultId")
                       .first() != nullptr;
        };
        chunks(ids, [&](const std::vector<std::string>& chunk) {
            if (!anyBetween(store->objects<ZRCalendarCard>(), chunk)) return;
            ResultsOfCards ofCards;
            for (const auto& c : store->objects<ZRCalendarCard>().where("serverResultId IN %@", chunk)) {
                known.emplace(keyTexts.emplace_back(c->cardId), keyTexts.emplace_back(c->serverResultId));
                ofCards.add(c);
            }
            ofCards.findThoseWithout(*store, [&](const CardPtr& c) {
                withoutResult.emplace(CheckInKey(keyTexts.emplace_back(c->cardId), keyTexts.emplace_back(c->serverResultId)), c);
            });
        });
        chunks(runIds, [&](const std::vector<std::string>& chunk) {
            if (!anyBetween(store->objects<ZRRunningResult>(), chunk)) return;
            for (const auto& r : store->objects<ZRRunningResult>().where("serverResultId IN %@", chunk))
                known.emplace(ZRCalendarCard::kRunCardId, keyTexts.emplace_back(r->serverResultId));
        });
    }

    // Each day's text is read once: its start and its canonical day string.
    struct Day {
        phone::Date start;
        std::string text;
        bool parsed = false;
    };
    std::unordered_map<std::string, Day> days;  // its entries stay where they are as it grows
    auto dayOf = [&](const std::string& punch) -> const Day& {
        auto it = days.find(punch);
        if (it != days.end()) return it->second;
        Day d;
        if (auto canonical = canonicalDay(punch)) {
            // The day's start as beginTimeCurrentDate gives it, and the text is already the
            // day's own.
            d.start = helper.calendar().dateFromComponents(*canonical);
            d.parsed = true;
            d.text = punch;
        } else {
            if (auto parsed = helper.dateWithDayString(punch)) {
                d.start = helper.beginTimeCurrentDate(*parsed);
                d.parsed = true;
            } else {
                d.start = helper.beginTimeCurrentDate(phone::Date::now());
            }
            d.text = helper.dayStringWithDate(d.start);
        }
        return days.emplace(punch, std::move(d)).first->second;
    };

    // The phone's own check-ins whose request went out and whose answer is not known: their reply
    // is on its way or was lost, or it came for the records of a file a rebuild set aside. The
    // history's check-in of the same card, day and value is one of them (as a retry's match takes
    // it): linked to it, not added beside it. One the server refused or never got is not on the
    // server: a copy of the same value there is another check-in (another device's, or one the
    // damage took from here), added beside it, and the phone's own stays failed for the user's
    // retry. Walks have their own service, and runs are matched below; a check-in whose deletion
    // waits to be sent is not the one the phone still has.
    struct Waiting {
        CardPtr card;
        std::shared_ptr<ZRCardResult> result;
        std::shared_ptr<ZRWeightResult> weight;
        double value = 0;
    };
    std::map<std::pair<std::string, std::string>, std::vector<Waiting>> waiting;
    std::set<std::string> deletionsKept;
    for (const auto& card : store->objects<ZRCalendarCard>().where("type == %@ AND serverResultId == %@ AND uploadAnswerUnknown == %@",
                                                             int64_t(ZRCalendarCard::ZRCalendarCardTypePunch), "", true)) {
        if (card->isWalkCard() || card->isRunCard()) continue;
        Waiting w{card, nullptr, nullptr, 0};
        if (card->isWeightCard()) {
            if (!(w.weight = store->objectForPrimaryKey<ZRWeightResult>(card->resultId))) continue;
            w.value = w.weight->currentValue;
        } else {
            if (!(w.result = store->objectForPrimaryKey<ZRCardResult>(card->resultId))) continue;
            w.value = w.result->value;
        }
        waiting[{card->cardId, dayOf(card->date).text}].push_back(std::move(w));
    }
    // So too the phone's runs: the history's run of the same start (the upload's text, to the
    // second) and distance is one of them, as a retry's match (findUploadedRun) takes it.
    struct WaitingRun {
        CardPtr card;
        std::shared_ptr<ZRRunningResult> run;
        double distance = 0;
    };
    std::map<std::string, std::vector<WaitingRun>> waitingRuns;
    for (const auto& run : store->objects<ZRRunningResult>().where("serverResultId == %@ AND isTempResult == %@", "", false)) {
        auto card = store->objectForPrimaryKey<ZRCalendarCard>(run->resultId);
        auto params = run->uploadParams();  // no samples: the lists are not loaded
        if (!card || !params) continue;
        auto start = DictionaryHelper::zr_stringForKey(*params, "start_time");
        if (start) waitingRuns[*start].push_back({card, run, DictionaryHelper::zr_doubleForKey(*params, "total_distance")});
    }
    if (!waiting.empty() || !waitingRuns.empty())
        for (const auto& kept : store->objects<ZRAPICache>())
            if (kept->url.find("delete") != std::string::npos)
                if (auto id = DictionaryHelper::zr_stringForKey(kept->params(), "card_result_id")) deletionsKept.insert(*id);
    std::vector<std::pair<Waiting, std::string>> linked;
    auto linkWaiting = [&](const std::string& cardId, const std::string& day, double value, const std::string& serverId) {
        auto it = waiting.find({cardId, day});
        if (it == waiting.end() || deletionsKept.count(serverId)) return false;
        auto& list = it->second;
        for (auto w = list.begin(); w != list.end(); ++w) {
            if (!sameAmount(w->value, value)) continue;
            linked.emplace_back(std::move(*w), serverId);
            list.erase(w);
            return true;
        }
        return false;
    };
    std::vector<std::pair<WaitingRun, std::string>> linkedRuns;
    auto linkWaitingRun = [&](const phone::Json& checkIn, const std::string& serverId) {
        auto it = waitingRuns.find(textOf(checkIn, "start_time"));
        if (it == waitingRuns.end() || deletionsKept.count(serverId)) return false;
        const double distance = numberOf(checkIn, "total_distance");
        auto& list = it->second;
        for (auto w = list.begin(); w != list.end(); ++w) {
            if (!sameAmount(w->distance, distance)) continue;
            linkedRuns.emplace_back(std::move(*w), serverId);
            list.erase(w);
            return true;
        }
        return false;
    };

    // The server keeps one walking check-in a day, and so does the phone: the history's walking
    // check-in of a day the phone has a walking card for is that card. One still without a server
    // id (added here today or filled in for a past day, or whose "card/add" is under way) is linked
    // to it, taking its count when that is greater; one with an id stays as it is. A day the
    // history lists twice (a server that kept the day's uploads apart) is shown once: the first
    // check-in listed (the oldest, the one a server that keeps one a day answers with), with the
    // greatest count, as a day's steps only grow; the other ids are not kept.
    struct WalkDay {
        CardPtr card;
        std::shared_ptr<ZRWalkResult> walk;
        bool stored = false;
        std::string linkTo;       // a stored card's server id from this reply
        int64_t serverSteps = -1;  // the greatest count the reply gives for it
    };
    std::unordered_map<std::string, WalkDay> walkDays;
    {
        std::set<std::string> listed;
        for (const auto& object : listIn(data, "cards")) {
            if (!object.is_object() || textOf(object, "card_id") != ZRCalendarCard::kWalkCardId) continue;
            for (const auto& r : listIn(object, "result"))
                if (r.is_object()) listed.insert(dayOf(textIn(r, "punch_date", keyTexts)).text);
        }
        const std::vector<std::string> all(listed.begin(), listed.end());
        constexpr size_t kChunk = 500;
        for (size_t i = 0; i < all.size(); i += kChunk) {
            std::vector<std::string> chunk(all.begin() + i, all.begin() + std::min(all.size(), i + kChunk));
            for (const auto& card : store->objects<ZRCalendarCard>().where(
                     "cardId == %@ AND type == %@ AND date IN %@", ZRCalendarCard::kWalkCardId,
                     int64_t(ZRCalendarCard::ZRCalendarCardTypePunch), chunk)) {
                auto& day = walkDays[card->date];
                // The day's card with a server id, if it has one (the walk service keeps that one).
                if (day.card && (!day.card->serverResultId.empty() || card->serverResultId.empty())) continue;
                day.card = card;
                day.stored = true;
            }
        }
        for (auto& entry : walkDays) entry.second.walk = store->objectForPrimaryKey<ZRWalkResult>(entry.second.card->resultId);
    }
    // A walking check-in of a day that has its card: false when the day has none yet.
    auto takeWalkingCheckIn = [&](const std::string& day, const phone::Json& r, const std::string& serverId) {
        auto it = walkDays.find(day);
        if (it == walkDays.end()) return false;
        WalkDay& d = it->second;
        const int64_t steps = integerOf(r, "card_result");
        if (d.stored) {
            if (d.card->serverResultId.empty() && d.linkTo.empty() && !serverId.empty()) d.linkTo = serverId;
            if (!d.linkTo.empty()) d.serverSteps = std::max(d.serverSteps, steps);
        } else if (d.walk && steps > d.walk->currentValue) {
            d.walk->currentValue = steps;
            d.card->punchSucceed = d.walk->currentValue >= d.walk->targetValue;
            d.card->calories = phone::LenientJson::truncated(static_cast<double>(steps) * 0.03);
        }
        return true;
    };

    std::vector<std::shared_ptr<phone::Object>> cards, results, runs, samples, walks, marks, schedules;
    std::map<std::string, std::shared_ptr<ZRCustomCard>> customCards;
    std::map<std::string, std::function<int64_t(int64_t)>> calorieRules;
    IconCheck iconShipped;
    CheckInKeys seen;
    for (const auto& object : listIn(data, "cards")) {
        if (!object.is_object()) continue;
        const std::string& cardId = textIn(object, "card_id", keyTexts);
        bool walk = cardId == ZRCalendarCard::kWalkCardId;
        bool weight = cardId == ZRCalendarCard::kWeightCardId;
        bool run = cardId == ZRCalendarCard::kRunCardId;
        bool custom = ZRCalendarCard::isCustomCardId(cardId);
        // Steps of a device that cannot count them are not taken in.
        if (walk && !ZRHealthDataService::sharedService().isDeviceSupportM7()) continue;
        // A switch the disk refused leaves the window to be asked for again.
        if (walk && !zrcards::switchWalkCard(DictionaryHelper::zr_boolForKey(object, "is_day_card"))) return false;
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
        // The check-ins' icon names a picture of the app; one that leads outside its folders
        // (or none) leaves them the template's own.
        std::string icon = custom ? textOf(object, "card_icon") : std::string();
        if (!icon.empty() && !phone::AppFolders::isNameInsideFolder(icon)) {
            phone::Logger::shared().warn("card icon refused, it leads outside the app's folders: \"" + icon +
                                         "\" (card " + cardId + ")");
            icon.clear();
        }
        for (const auto& r : listIn(object, "result")) {
            if (!r.is_object()) continue;
            const std::string& serverId = textIn(r, "card_result_id", keyTexts);
            // The stored card of this check-in, when it lost its result: the check-in is made as
            // a new one under the stored card's id, and only its result is kept.
            CardPtr bereft;
            const size_t samplesBefore = samples.size();
            if (!serverId.empty()) {
                const CheckInKey key(cardId, serverId);
                if (known.count(key)) {
                    auto lost = withoutResult.find(key);
                    if (lost == withoutResult.end()) continue;
                    bereft = std::move(lost->second);
                    withoutResult.erase(lost);
                } else {
                    if (!seen.insert(key).second) continue;
                    if (!walk && !run && !waiting.empty() &&
                        linkWaiting(cardId, dayOf(textIn(r, "punch_date", keyTexts)).text, numberOf(r, "card_result"), serverId))
                        continue;
                    if (run && !waitingRuns.empty() && linkWaitingRun(r, serverId)) continue;
                }
            }
            if (!bereft && walk && takeWalkingCheckIn(dayOf(textIn(r, "punch_date", keyTexts)).text, r, serverId)) continue;
            auto card = fromCatalogue(templateId);
            if (bereft) card->resultId = bereft->resultId;
            if (custom) {
                card->cardId = cardId;
                card->name = textOf(object, "card_name");
                card->unit = textOf(object, "card_unit");
                if (!icon.empty()) card->icon = icon;
            }
            card->serverResultId = serverId;
            const std::string& punch = textIn(r, "punch_date", keyTexts);
            const Day& day = dayOf(punch);
            // As setDate would: the text as given, the time its day's start.
            card->date = punch;
            if (day.parsed) card->timeIntervalSince1970 = std::ceil(day.start.timeIntervalSince1970());
            const phone::Date dayStart = day.start;
            if (walk) {
                double endMs = numberOf(r, "end_time");
                if (endMs > 0) card->timeIntervalSince1970 = endMs / 1000;
                auto w = std::make_shared<ZRWalkResult>();
                w->resultId = card->resultId;
                w->serverResultId = serverId;
                w->targetValue = integerOf(r, "card_plan_result");
                w->currentValue = integerOf(r, "card_result");
                w->beginDate = dayStart;
                w->date = day.text;
                card->punchSucceed = w->currentValue >= w->targetValue;
                w->uploadSucceed = !(dayStart == todayStart);
                card->calories = phone::LenientJson::truncated(static_cast<double>(w->currentValue) * 0.03);
                walks.push_back(w);
                WalkDay& added = walkDays[day.text];
                added.card = card;
                added.walk = w;
            } else if (run) {
                card->punchSucceed = true;
                auto result = runFromCheckIn(r, card->resultId, samples);
                result->serverResultId = serverId;
                if (result->endTime > 0) card->timeIntervalSince1970 = result->endTime / 1000;
                card->calories = phone::LenientJson::truncated(result->kcal);
                runs.push_back(result);
            } else if (weight) {
                card->punchSucceed = true;
                auto w = std::make_shared<ZRWeightResult>();
                w->resultId = card->resultId;
                w->serverResultId = serverId;
                w->currentValue = numberOf(r, "card_result");
                w->initValue = numberOf(r, "plan_before_result");
                w->targetValue = numberOf(r, "card_plan_result");
                if (const Day& begin = dayOf(textOf(r, "plan_start_time")); begin.parsed) w->beginDate = begin.start;
                w->currentDate = dayStart;
                w->date = day.text;
                results.push_back(w);
            } else {
                card->punchSucceed = true;
                auto result = std::make_shared<ZRCardResult>();
                result->resultId = card->resultId;
                result->serverResultId = serverId;
                result->value = numberOf(r, "card_result");
                // The server names the unit of custom cards only; a catalogue card's check-in takes
                // its card's, as one made on this phone does.
                result->unit = textOf(object, "card_unit");
                if (result->unit.empty()) result->unit = card->unit;
                // And the calories its value gives, as the value entry gave them: the catalogue's
                // figure is only the card's default. Each card's rule is read once a merge.
                if (!custom) {
                    auto rule = calorieRules.find(cardId);
                    if (rule == calorieRules.end())
                        rule = calorieRules.emplace(cardId, ZRValueMatchDescriptionService::sharedService().calorieRuleWithCardId(cardId)).first;
                    card->calories = rule->second(phone::LenientJson::truncated(result->value));
                }
                // The server holds it: nothing is left to upload.
                if (!serverId.empty()) result->uploadStatus = ZRUploadStatus::kUploaded;
                results.push_back(result);
            }
            if (!bereft) cards.push_back(card);
            // A run given back keeps the samples the file kept: the check-in's would repeat them.
            else if (run && runHasSamples(*store, bereft->resultId)) samples.resize(samplesBefore);
        }
    }

    // Stored before the to-dos below look their cards up.
    for (auto& [id, c] : customCards)
        if (!ds.addOrUpdateObject(c)) return false;

    std::vector<std::shared_ptr<ZRCardTarget>> targets;
    for (const auto& plan : listIn(data, "plans")) {
        auto target = phone::JsonMapper::fromJson<ZRCardTarget>(plan);
        if (!target || target->targetId.empty()) continue;
        target->setDate(phone::Date::now());
        targets.push_back(target);
        // The plan's done days in the form a mark keeps; then the ones this target has marked
        // already, looked up among those days only (a window brings its own days, while the
        // target's marks grow with every window: reading them all made a sync of years of
        // history slower per check-in the longer it was). A day given twice (or in two
        // spellings of one day) is marked once.
        std::vector<const Day*> given;
        std::string done = textOf(plan, "doneDays");
        size_t pos = 0;
        while (pos <= done.size()) {
            size_t comma = done.find(',', pos);
            std::string piece = done.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            if (!piece.empty()) {
                const Day& day = dayOf(piece);
                if (day.parsed) given.push_back(&day);
            }
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        std::set<std::string> marked;
        constexpr size_t kChunk = 500;
        for (size_t i = 0; i < given.size(); i += kChunk) {
            std::vector<std::string> chunk;
            for (size_t k = i; k < std::min(given.size(), i + kChunk); ++k) chunk.push_back(given[k]->text);
            for (const auto& m : store->objects<ZRCardTargetRecord>().where("targetId == %@ AND dayString IN %@",
                                                                            target->targetId, chunk))
                marked.insert(m->dayString);
        }
        for (const Day* day : given) {
            if (!marked.insert(day->text).second) continue;
            auto mark = std::make_shared<ZRCardTargetRecord>();
            mark->targetId = target->targetId;
            mark->cardId = target->cardId;
            // As setDate would, with the day's text already made.
            mark->date = day->start;
            mark->dayString = day->text;
            mark->timeIntervalSince1970 = std::ceil(day->start.timeIntervalSince1970());
            marks.push_back(mark);
        }
    }

    // The to-dos that an earlier window or run brought are there already: one query per list of
    // ids, as for the check-ins.
    std::vector<std::shared_ptr<ZRCardSchedule>> upcoming;
    for (const auto& item : listIn(data, "upcomings"))
        if (auto schedule = ZRCardSchedule::fromServerJson(item)) upcoming.push_back(schedule);
    std::set<std::string> seenSchedules;
    {
        std::vector<std::string> ids;
        for (const auto& schedule : upcoming)
            if (!schedule->scheduleId.empty()) ids.push_back(schedule->scheduleId);
        constexpr size_t kChunk = 500;
        for (size_t i = 0; i < ids.size(); i += kChunk) {
            std::vector<std::string> chunk(ids.begin() + i, ids.begin() + std::min(ids.size(), i + kChunk));
            for (const auto& stored : store->objects<ZRCardSchedule>().where("scheduleId IN %@", chunk))
                seenSchedules.insert(stored->scheduleId);
        }
    }
    for (auto& schedule : upcoming) {
        if (!schedule->scheduleId.empty() && !seenSchedules.insert(schedule->scheduleId).second) continue;
        CardPtr card = ZRCalendarCard::isCustomCardId(schedule->cardId)
                           ? calendarCardWithCustomCard(store->objectForPrimaryKey<ZRCustomCard>(schedule->cardId))
                           : fromCatalogue(schedule->cardId);
        if (!card) continue;
        card->type = ZRCalendarCard::ZRCalendarCardTypeSchedule;
        card->setDate(schedule->dayString);
        card->timeIntervalSince1970 = schedule->date.timeIntervalSince1970();
        schedule->resultId = card->resultId;
        cards.push_back(card);
        schedules.push_back(schedule);
    }

    // One write for the whole window, in this order: its records are on the device together or
    // not at all, and years of history are not paid for transaction by transaction. Targets may
    // be stored already (an earlier window, the target synchronisation): they replace the stored.
    // The lists are handed over: the store lets go of each record as it stores it instead of
    // checking and keeping every one of thousands to the commit.
    const bool stored = ds.updateObjectWithBlock([&] {
        for (auto& [w, serverId] : linked) {
            w.card->serverResultId = serverId;
            w.card->uploadAnswerUnknown = false;
            if (w.weight) w.weight->serverResultId = serverId;
            if (w.result) {
                w.result->serverResultId = serverId;
                w.result->uploadStatus = ZRUploadStatus::kUploaded;
            }
        }
        for (auto& entry : walkDays) {
            WalkDay& d = entry.second;
            if (d.linkTo.empty()) continue;
            d.card->serverResultId = d.linkTo;
            if (!d.walk) continue;
            d.walk->serverResultId = d.linkTo;
            if (d.serverSteps < d.walk->currentValue) continue;  // the phone counted more: its upload sends it
            d.walk->currentValue = d.serverSteps;
            d.card->calories = phone::LenientJson::truncated(static_cast<double>(d.serverSteps) * 0.03);
            if (d.walk->complete()) d.card->punchSucceed = true;
            // A past day's count the server holds has nothing left to send; today's still grows.
            if (!(helper.beginTimeCurrentDate(d.walk->beginDate) == todayStart)) d.walk->uploadSucceed = true;
        }
        for (auto& [w, serverId] : linkedRuns) {
            w.card->punchSucceed = true;
            w.run->serverResultId = serverId;
            w.run->uploadStatus = ZRUploadStatus::kUploaded;
        }
        for (auto* list : {&cards, &results, &runs, &samples, &walks}) store->add(std::move(*list));
        for (auto& t : targets) store->addOrUpdate(t);
        for (auto* list : {&marks, &schedules}) store->add(std::move(*list));
    });
    if (!stored) return false;

    getCommonCardsWithParams({{"is_new", 0}});
    return true;
}
