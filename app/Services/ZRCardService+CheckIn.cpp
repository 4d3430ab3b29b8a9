// The card service's check-in: stamp, store and upload a check-in, the kept upload, and the
// repair of upload states when the user's database opens.
#include <algorithm>
#include <cmath>

#include "app/Category/DictionaryHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"

using zrcards::CardPtr;
using zrcards::db;
using zrcards::gameResultOf;
using zrcards::sameAmount;
using zrcards::today;

// ---------------------------------------------------------------- check-in

bool ZRCardService::addCalendarCard(const CardPtr& card, const phone::Json& params) {
    if (!card) return false;
    auto store = db();
    if (!store) {
        phone::Logger::shared().error(kAddCardFailedLog);
        return false;
    }
    storeHeldChanges();  // a held target or to-do of the card is what this check-in punches
    auto& ds = ZRDataService::sharedService();
    card->date = today();
    card->timeIntervalSince1970 = phone::Date::now().timeIntervalSince1970();

    auto entries = store->objects<ZRCalendarCard>()
                       .where("type IN %@ AND cardId == %@ AND date == %@", std::vector<int64_t>{1, 2}, card->cardId,
                              card->date)
                       .toVector();
    if (!entries.empty()) {
        if (auto target = targetWithCardId(card->cardId)) {
            auto mark = std::make_shared<ZRCardTargetRecord>();
            mark->targetId = target->targetId;
            mark->cardId = card->cardId;
            mark->setDate(phone::Date::now());
            ds.addObject(mark);
        }
        ds.deleteObjects(entries);
        phone::NotificationCenter::defaultCenter().post(kTargetRecordDidChangeNotification);
    }

    if (card->isRunCard()) return true;  // the running screens store and upload runs

    // The card and its result are stored as one: a check-in that is not on the device is neither
    // sent nor announced.
    auto storeWith = [&](const std::shared_ptr<phone::Object>& result) {
        std::vector<std::shared_ptr<phone::Object>> records;
        if (result) records.push_back(result);
        records.push_back(card);
        if (ds.addObjects(records)) return true;
        phone::Logger::shared().error(kAddCardFailedLog);
        return false;
    };

    if (card->isWalkCard()) {
        if (!storeWith(card->walkResult)) return false;
        // The walking card's server side ("card/add", then its walk result) is the walk service's.
        phone::NotificationCenter::defaultCenter().post(kWalkCardCheckInNotification, card, params);
        return true;
    }

    std::shared_ptr<phone::Object> result;
    if (card->cardResult) {
        card->cardResult->resultId = card->resultId;
        result = card->cardResult;
    }
    if (card->weightResult) {
        // One weight record per day: the day's earlier ones go, on the server too.
        for (auto& earlier : store->objects<ZRCalendarCard>()
                                 .where("cardId == %@ AND date == %@", ZRCalendarCard::kWeightCardId, card->date)
                                 .toVector()) {
            if (earlier->resultId == card->resultId) continue;
            earlier->weightResult = store->objectForPrimaryKey<ZRWeightResult>(earlier->resultId);
            deleteCalendarCard(earlier);
        }
        card->weightResult->resultId = card->resultId;
        result = card->weightResult;
    }
    if (!storeWith(result)) return false;
    uploadCardResultWithCard(card, params);
    return true;
}

namespace {

// A check-in deleted here whose deletion has not reached the server yet.
bool deletionKept(const std::string& serverId) {
    auto store = db();
    if (!store) return false;
    for (const auto& kept : store->objects<ZRAPICache>()) {
        if (kept->url.find("delete") == std::string::npos) continue;
        if (DictionaryHelper::zr_stringForKey(kept->params(), "card_result_id") == serverId) return true;
    }
    return false;
}

// The server's check-in that matches a local one by content: the same card, day and value, and a
// server id no local record holds yet. Nothing when the day's history has none.
std::optional<std::string> matchingCheckIn(const phone::Json& reply, const ZRCalendarCard& card, double value) {
    auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
    auto cards = data ? DictionaryHelper::zr_arrayForKey(*data, "cards") : std::nullopt;
    if (!cards) return std::nullopt;
    for (const auto& object : *cards) {
        if (DictionaryHelper::zr_stringForKey(object, "card_id").value_or("") != card.cardId) continue;
        for (const auto& r : DictionaryHelper::zr_arrayForKey(object, "result").value_or(phone::Json::array())) {
            auto id = DictionaryHelper::zr_stringForKey(r, "card_result_id");
            if (!id || id->empty()) continue;
            if (DictionaryHelper::zr_stringForKey(r, "punch_date").value_or("") != card.date) continue;
            double theirs = DictionaryHelper::zr_doubleForKey(r, "card_result");
            if (!sameAmount(theirs, value)) continue;
            if (ZRCardService::sharedService().getCardWithServerResultId(*id) || deletionKept(*id)) continue;
            return id;
        }
    }
    return std::nullopt;
}

// The server's run that matches a local one: the same start to the second and the same distance,
// with a server id no local run or card holds yet.
std::optional<std::string> matchingRun(const phone::Json& reply, const std::string& startTime, double distance) {
    auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
    auto cards = data ? DictionaryHelper::zr_arrayForKey(*data, "cards") : std::nullopt;
    if (!cards) return std::nullopt;
    auto store = db();
    for (const auto& object : *cards) {
        if (DictionaryHelper::zr_stringForKey(object, "card_id").value_or("") != ZRCalendarCard::kRunCardId) continue;
        for (const auto& r : DictionaryHelper::zr_arrayForKey(object, "result").value_or(phone::Json::array())) {
            auto id = DictionaryHelper::zr_stringForKey(r, "card_result_id");
            if (!id || id->empty()) continue;
            if (DictionaryHelper::zr_stringForKey(r, "start_time").value_or("") != startTime) continue;
            double theirs = DictionaryHelper::zr_doubleForKey(r, "total_distance");
            if (!sameAmount(theirs, distance)) continue;
            if (store && store->objects<ZRRunningResult>().where("serverResultId == %@", *id).count() > 0) continue;
            if (ZRCardService::sharedService().getCardWithServerResultId(*id) || deletionKept(*id)) continue;
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace

void ZRCardService::findUploadedRun(const std::string& startTime, double distance, const std::string& day,
                                    std::function<void(const std::optional<std::string>&)> found,
                                    std::function<void(const phone::Error&)> failure) {
    // The server may file a run under the day it began or the day it was sent: both are asked.
    std::string first = startTime.substr(0, 10), last = day.empty() ? first : day;
    if (first.empty()) first = last;
    if (last < first) std::swap(first, last);
    zrcards::post("card", {{"start_date", first}, {"end_date", last}},
                  [startTime, distance, found](const phone::Json& reply) {
                      if (found) found(matchingRun(reply, startTime, distance));
                  },
                  std::move(failure));
}

void ZRCardService::uploadCardResultWithCard(const CardPtr& card, const phone::Json& params) {
    if (!card) return;
    auto& ds = ZRDataService::sharedService();
    if (!card->cardResult && !card->isWeightCard()) attachResults(card);
    auto result = card->cardResult;
    // A failed attempt whose request went out may have reached the server all the same (a reply
    // lost to a timeout, an app that ended during the upload); the API has no key that would let
    // the server drop a second copy, so a retry of it first looks for the check-in among the
    // day's history. One the server refused or never got is sent as it is: a copy of the same
    // value there is another check-in (of another device, or of this one).
    const bool retry = result && result->uploadStatus == ZRUploadStatus::kFailed;
    const bool lookFirst = retry && card->uploadAnswerUnknown;
    if (result) ds.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kUploading; });
    // While its answer may still come, an opening of the database (a rebuild under the running
    // app) leaves the check-in uploading: shown failed, a retry would send it a second time.
    const std::string resultId = card->resultId;
    auto inFlight = result ? uploadSent(resultId) : nullptr;
    auto settled = [resultId, inFlight] { ZRCardService::sharedService().uploadSettled(resultId, inFlight); };

    // The check-in as the open database holds it when the answer comes: a rebuild meanwhile (damage
    // met under the running app) set aside the file `card` and `result` were read from, and the
    // rebuilt file's copies are the ones shown, synchronised and retried from then on.
    auto current = [card, result, resultId] {
        return std::make_pair(ZRDataService::sharedService().currentRecord(card, resultId),
                              ZRDataService::sharedService().currentRecord(result, resultId));
    };
    auto post = [current] {
        kRetryUploadFinishNotification.post(current().second);  // null when the card has no result
    };
    // Whether the server may hold the check-in, kept with it: set as its request goes out, cleared
    // once an answer says (the server's id, its refusal, or no request sent at all).
    auto answerUnknown = [current](bool unknown) {
        auto stored = current().first;
        if (stored && stored->uploadAnswerUnknown != unknown)
            ZRDataService::sharedService().updateObject(stored, [&] { stored->uploadAnswerUnknown = unknown; });
    };
    // `known`: the answer says the server does not hold it; else the server may (a lost reply,
    // a success without an id, a failed look into the history), and what was kept stays.
    auto fail = [current, post, settled, answerUnknown](bool known) {
        settled();
        phone::Logger::shared().error(kAddCardFailedLog);
        if (known) answerUnknown(false);
        // A check-in the history linked to its server copy meanwhile is on the server: a retry
        // of it would send a second one.
        if (auto result = current().second)
            ZRDataService::sharedService().updateObject(result, [&] {
                result->uploadStatus = result->serverResultId.empty() ? ZRUploadStatus::kFailed : ZRUploadStatus::kUploaded;
            });
        post();
    };
    // The server's id goes into the card and its result.
    auto link = [current, settled](const std::string& id) {
        settled();
        auto& ds = ZRDataService::sharedService();
        // Plain names, not a structured binding: the lambdas below use them, which clang refuses.
        auto records = current();
        auto& card = records.first;
        auto& result = records.second;
        if (card)
            ds.updateObject(card, [&] {
                card->serverResultId = id;
                card->uploadAnswerUnknown = false;
            });
        if (result) {
            ds.updateObject(result, [&] {
                result->serverResultId = id;
                result->uploadStatus = ZRUploadStatus::kUploaded;
            });
        }
        // A weigh-in's record says it too, as one the history brings does: should the card ever be
        // lost (a damaged file), the record alone tells that the server has it.
        if (card && card->isWeightCard())
            if (auto store = db())
                if (auto weight = store->objectForPrimaryKey<ZRWeightResult>(card->resultId))
                    ds.updateObject(weight, [&] { weight->serverResultId = id; });
    };
    std::string path = card->isCustomCard() ? "defiontioncard/result" : "card/result/common";
    auto upload = [card, path, params, post, fail, link, answerUnknown] {
        // Before the request: the disk refusing this leaves the check-in unlinkable, a retry's
        // second copy at worst, never a check-in shown uploaded that the server lacks.
        answerUnknown(true);
        ZRHTTPManager::sharedManager().POSTWithURL(
            ZRAppConfig::apiWithString(path), params,
            [card, post, fail, link](const phone::Json& reply) {
                auto id = ZRAPIOutbox::cardResultIdOfReply(reply);
                // Without the server's id the record cannot be deleted or matched later: it is
                // not uploaded, and the user may retry.
                if (!id) {
                    fail(false);
                    return;
                }
                link(*id);
                post();
                ZREnergyService::sharedService().handleEnergyWithCard(card, gameResultOf(reply),
                                                                      card->isWeightCard() ? ZREnergyCardTypeWeight : ZREnergyCardTypeNormal);
            },
            [fail](const phone::Error& error) { fail(zrcards::serverCannotHold(error)); });
    };
    if (!lookFirst) {
        upload();
        return;
    }
    const double value = result->value;
    getCardsHistoryOfDay(card->date, [card, value, upload, post, link](const phone::Json& reply) {
        if (auto id = matchingCheckIn(reply, *card, value)) {
            phone::Logger::shared().info("卡片结果已在服务器上, 不再重复上传: " + *id);
            link(*id);
            post();
            return;
        }
        upload();
    }, [fail](const phone::Error&) { fail(false); });
}

std::shared_ptr<int> ZRCardService::uploadSent(const std::string& resultId) {
    auto token = std::make_shared<int>(0);
    uploadsInFlight_[resultId] = token;
    return token;
}

void ZRCardService::uploadSettled(const std::string& resultId, const std::shared_ptr<int>& token) {
    if (auto it = uploadsInFlight_.find(resultId); token && it != uploadsInFlight_.end() && it->second.lock() == token)
        uploadsInFlight_.erase(it);
}

void ZRCardService::getCardsHistoryOfDay(const std::string& day, ZRHTTPManager::Success success,
                                         ZRHTTPManager::Failure failure) {
    zrcards::post("card", {{"start_date", day}, {"end_date", day}}, std::move(success), std::move(failure));
}

void ZRCardService::addCalendarCardResult(const phone::Json& params, const CardPtr& card) {
    if (!card) return;
    ZRAPIOutbox::shared().keepAndSend(
        card->resultId, "card/result/common", params,
        [card](const phone::Json& reply) {
            auto id = ZRAPIOutbox::cardResultIdOfReply(reply);
            if (id && !card->isInvalidated())
                ZRDataService::sharedService().updateObject(card, [&] { card->serverResultId = *id; });
        },
        [](const phone::Error&) { phone::Logger::shared().error(kAddCardResultFailedLog); });
}

void ZRCardService::checkCardResult() {
    auto& ds = ZRDataService::sharedService();
    // The database's opening: changes held for it since it was last open go first.
    storeHeldChanges();
    // A run's upload states have the same numbers as a card result's.
    auto repair = [&](const CardPtr& card, const auto& result) {
        if (!result) return;
        const auto flight = uploadsInFlight_.find(card->resultId);
        const bool answerMayCome = flight != uploadsInFlight_.end() && !flight->second.expired();
        if (result->uploadStatus == ZRUploadStatus::kUploading && !answerMayCome)
            ds.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kFailed; });
        if (!card->punchSucceed && result->uploadStatus == ZRUploadStatus::kUploaded)
            ds.updateObject(card, [&] { card->punchSucceed = true; });
    };
    for (auto& card : allCalendarCards()) {
        if (card->isRunCard()) repair(card, card->runResult);
        else repair(card, card->cardResult);
    }
}
