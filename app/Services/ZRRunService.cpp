#include "app/Services/ZRRunService.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "app/Category/DateHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRTempRunningGPSInfo.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/store/JsonMapper.h"

namespace {

constexpr uint64_t kZREnergyCardTypeRun = 2;
const char* const kZRRunDetailNoServerId = "获取跑步结果失败, Server ResultId 为空!";

template <class T>
std::vector<std::shared_ptr<T>> zrRunRecordsOf(phone::ObjectStore& store, const std::string& resultId) {
    return store.objects<T>().where("resultId == %@", resultId).toVector();
}

template <class T>
std::vector<std::shared_ptr<T>> zrRunRecordsFromJson(const phone::Json& list, const std::string& resultId) {
    auto records = phone::JsonMapper::arrayFromJson<T>(list);
    for (auto& r : records) r->resultId = resultId;
    return records;
}

}  // namespace

ZRRunService& ZRRunService::sharedService() {
    static ZRRunService service;
    return service;
}

void ZRRunService::loadSamples(const std::shared_ptr<ZRRunningResult>& result) {
    auto store = ZRDataService::sharedService().database();
    if (!result || !store) return;
    result->gpsRecords = zrRunRecordsOf<ZRRunningGPSInfo>(*store, result->resultId);
    result->perKMRecords = zrRunRecordsOf<ZRRunningPerKMInfo>(*store, result->resultId);
}

void ZRRunService::addRunningResult(const std::shared_ptr<ZRRunningResult>& result) {
    if (!result) return;
    if (result->distance == 0) {
        phone::Logger::shared().error("非法数据, 跑步公里数为0!");
        return;
    }
    auto& ds = ZRDataService::sharedService();
    auto card = ZRCardService::sharedService().getRunCard();
    if (!card) {
        phone::Logger::shared().error("跑步卡不在卡片目录中");
        return;
    }
    card->resultId = result->resultId;
    card->calories = static_cast<int64_t>(result->kcal);
    card->date = DateHelper::dayFormatString(phone::Date::now());
    card->timeIntervalSince1970 = phone::Date::now().timeIntervalSince1970();
    card->runResult = result;
    ds.addObject(card);

    if (auto store = ds.database()) {
        auto placeholders = store->objects<ZRCalendarCard>()
                                .where("type == 1 AND cardId == %@ AND date == %@", card->cardId, card->date)
                                .toVector();
        if (!placeholders.empty()) {
            auto target = store->objects<ZRCardTarget>().where("cardId == %@", card->cardId).first();
            if (target) {
                auto mark = std::make_shared<ZRCardTargetRecord>();
                mark->targetId = target->targetId;
                mark->cardId = card->cardId;
                mark->date = phone::Date::now();
                ds.addObject(mark);
            }
            ds.deleteObjects(placeholders);
        }
        auto todos = store->objects<ZRCalendarCard>()
                         .where("type == 2 AND cardId == %@ AND date == %@", card->cardId, card->date)
                         .toVector();
        if (!todos.empty()) ds.deleteObjects(todos);

        // The result and its samples in one write; what the run already stored stays as it is.
        // A list the database already holds for this run (stored while it ran) is not added again.
        auto held = [&](auto* type) {
            using T = std::remove_pointer_t<decltype(type)>;
            return store->objects<T>().where("resultId == %@", result->resultId).count() > 0;
        };
        bool pointsHeld = held(static_cast<ZRRunningGPSInfo*>(nullptr));
        bool splitsHeld = held(static_cast<ZRRunningPerKMInfo*>(nullptr));
        bool samplesHeld = held(static_cast<ZRRunningInDoorInfo*>(nullptr));
        ds.updateObjectWithBlock([&] {
            if (!result->isManaged()) store->addOrUpdate(result);
            if (!pointsHeld)
                for (auto& p : result->gpsRecords)
                    if (p && !p->isManaged()) store->add(p);
            if (!splitsHeld)
                for (auto& k : result->perKMRecords)
                    if (k && !k->isManaged()) store->add(k);
            if (!samplesHeld)
                for (auto& i : result->indoorRecords)
                    if (i && !i->isManaged()) store->add(i);
        });
    }
    uploadRunResultWithCardFirstUpload(card, true);
    phone::NotificationCenter::defaultCenter().post(kDidChangeNotification, int64_t(1));
}

void ZRRunService::addTempRunningResultToDB(const std::shared_ptr<ZRRunningResult>& result) {
    if (!result) return;
    auto& ds = ZRDataService::sharedService();
    ds.addObject(result);
    if (!result->gpsRecords.empty()) ds.addObjects(result->gpsRecords);
    if (!result->perKMRecords.empty()) ds.addObjects(result->perKMRecords);
}

void ZRRunService::deleteTempRunningResult(const std::string& resultId) {
    auto& ds = ZRDataService::sharedService();
    auto store = ds.database();
    if (!store) return;
    ds.updateObjectWithBlock([&] {
        for (auto& r : zrRunRecordsOf<ZRRunningGPSInfo>(*store, resultId)) store->remove(r);
        for (auto& r : zrRunRecordsOf<ZRRunningPerKMInfo>(*store, resultId)) store->remove(r);
        for (auto& r : zrRunRecordsOf<ZRRunningInDoorInfo>(*store, resultId)) store->remove(r);
        for (auto& r : zrRunRecordsOf<ZRTempRunningGPSInfo>(*store, resultId)) store->remove(r);
        for (auto& r : zrRunRecordsOf<ZRRunningResult>(*store, resultId)) store->remove(r);
    });
}

void ZRRunService::uploadRunResultWithCardFirstUpload(const std::shared_ptr<ZRCalendarCard>& card, bool firstUpload) {
    if (!card || !card->runResult) return;
    auto result = card->runResult;
    auto& ds = ZRDataService::sharedService();
    ds.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kUploading; });
    auto params = result->uploadParams();
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(result->uploadURL().value_or("card/result/run")), params,
        [card, result](const phone::Json& reply) {
            auto& data = ZRDataService::sharedService();
            phone::Json d = DictionaryHelper::zr_dictionaryForKey(reply, "data").value_or(phone::Json::object());
            auto id = DictionaryHelper::zr_stringForKey(d, "card_result_id");
            if (id && !id->empty()) {
                data.updateObject(card, [&] { card->punchSucceed = true; });
                data.updateObject(result, [&] {
                    result->serverResultId = *id;
                    result->uploadStatus = ZRUploadStatus::kUploaded;
                });
                phone::Json game = d.contains("game_result") ? d["game_result"] : phone::Json();
                ZREnergyService::sharedService().handleEnergyWithCard(card, game, kZREnergyCardTypeRun);
            } else {
                data.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kFailed; });
            }
            phone::NotificationCenter::defaultCenter().post(kRetryUploadFinishNotification, result);
        },
        [result, firstUpload](const phone::Error& error) {
            phone::Logger::shared().error("跑步结果上传失败! " + error.message);
            ZRDataService::sharedService().updateObject(result,
                                                        [&] { result->uploadStatus = ZRUploadStatus::kFailed; });
            if (!firstUpload) ZRHUD::showWithStatus(kRetryFailedText);
            phone::NotificationCenter::defaultCenter().post(kRetryUploadFinishNotification, result);
        });
}

void ZRRunService::deleteRunningResult(const std::shared_ptr<ZRRunningResult>& result) {
    if (!result) return;
    std::string resultId = result->resultId;
    ZRCardService::sharedService().deleteCalendarCardWithResultId(resultId);
    // Every record of the run goes, whether or not its lists were loaded: points, splits, indoor
    // samples and the raw fixes, then the result.
    deleteTempRunningResult(resultId);
    phone::NotificationCenter::defaultCenter().post(kDidChangeNotification, int64_t(0));
}

std::optional<std::vector<std::shared_ptr<ZRRunningResult>>> ZRRunService::allRuninngResults() {
    auto store = ZRDataService::sharedService().database();
    if (!store) return std::nullopt;
    auto results = store->objects<ZRRunningResult>().where("distance > 0").sorted("startTime", true).toVector();
    for (auto& r : results) loadSamples(r);
    return results;
}

std::shared_ptr<ZRRunningResult> ZRRunService::getRunningResultByResultId(const std::string& resultId) {
    auto store = ZRDataService::sharedService().database();
    if (!store) return nullptr;
    auto r = store->objects<ZRRunningResult>().where("resultId == %@", resultId).first();
    loadSamples(r);
    return r;
}

std::shared_ptr<ZRRunningResult> ZRRunService::getTempRunningResult() {
    auto store = ZRDataService::sharedService().database();
    if (!store) return nullptr;
    auto r = store->objects<ZRRunningResult>().where("isTempResult == %@", true).sorted("startTime", false).first();
    loadSamples(r);
    return r;
}

std::string ZRRunService::totalRunningKM() {
    auto store = ZRDataService::sharedService().database();
    if (!store) return "0.00";
    // A double sum: single precision loses the last digit of totals (1.0 + 1.195 km showed 2.19).
    double sum = 0;
    for (const auto& r : store->objects<ZRRunningResult>())
        if (std::isfinite(r->distance)) sum += r->distance;
    if (sum == 0) return "0.00";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", sum);
    return text;
}

void ZRRunService::getRunDetailWithCard(const std::shared_ptr<ZRCalendarCard>& card, CardSuccess success,
                                        Failure failure) {
    if (!card) {
        if (failure) failure(std::nullopt);
        return;
    }
    auto result = card->runResult;
    // The samples on the device come first: a run that never reached the server (and every
    // indoor run, whose samples the list does not load) opens from them.
    if (auto store = ZRDataService::sharedService().database(); store && result) {
        auto indoor = zrRunRecordsOf<ZRRunningInDoorInfo>(*store, result->resultId);
        if (!indoor.empty()) {
            result->indoorRecords = indoor;
            if (success) success(card);
            return;
        }
        auto points = zrRunRecordsOf<ZRRunningGPSInfo>(*store, result->resultId);
        if (!points.empty()) {
            result->gpsRecords = points;
            if (success) success(card);
            return;
        }
    }
    if (card->serverResultId.empty()) {
        phone::Logger::shared().info(kZRRunDetailNoServerId);
        if (failure) failure(std::nullopt);
        return;
    }
    phone::Json params = {{"card_id", card->cardId}, {"card_result_id", card->serverResultId}};
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("/card/run/detail"), params,
        [card, success](const phone::Json& reply) {
            auto& ds = ZRDataService::sharedService();
            auto result = card->runResult;
            if (!result) {
                result = std::make_shared<ZRRunningResult>();
                result->resultId = card->resultId;
                card->runResult = result;
            }
            phone::Json d = DictionaryHelper::zr_dictionaryForKey(reply, "data").value_or(phone::Json::object());
            double minAlt = DictionaryHelper::zr_doubleForKey(d, "altitude_min");
            double maxAlt = DictionaryHelper::zr_doubleForKey(d, "altitude_max");
            if (result->isManaged()) {
                ds.updateObject(result, [&] {
                    result->minAltitude = minAlt;
                    result->maxAltitude = maxAlt;
                });
            } else {
                result->minAltitude = minAlt;
                result->maxAltitude = maxAlt;
            }
            auto text = DictionaryHelper::zr_stringForKey(d, "track_data");
            phone::Json track = text ? JSONAdapter::jsonValue(*text).value_or(phone::Json()) : phone::Json();
            if (!track.is_object()) track = phone::Json::object();
            auto listOf = [&track](const char* key) {
                auto it = track.find(key);
                return it != track.end() && it->is_array() ? std::optional<phone::Json>(*it) : std::nullopt;
            };
            auto points = zrRunRecordsFromJson<ZRRunningGPSInfo>(listOf("gps_data").value_or(phone::Json::array()),
                                                                 card->resultId);
            if (!points.empty()) ds.addObjects(points);
            result->gpsRecords = points;
            if (auto list = listOf("per_kilometer_pace_data")) {
                auto splits = zrRunRecordsFromJson<ZRRunningPerKMInfo>(*list, card->resultId);
                if (!splits.empty()) ds.addObjects(splits);
                result->perKMRecords = splits;
            }
            if (auto list = listOf("indoor_data")) {
                auto samples = zrRunRecordsFromJson<ZRRunningInDoorInfo>(*list, card->resultId);
                if (!samples.empty()) ds.addObjects(samples);
                result->indoorRecords = samples;
            }
            if (success) success(card);
        },
        [failure](const phone::Error& error) {
            phone::Logger::shared().error("获取跑步结果失败");
            if (failure) failure(error);
        });
}

void ZRRunService::getRunDetailWithResult(const std::shared_ptr<ZRRunningResult>& result, ResultSuccess success,
                                          Failure failure) {
    std::shared_ptr<ZRCalendarCard> card;
    if (!result || result->serverResultId.empty()) {
        // A run the server does not know yet may still have its samples here.
        card = result ? ZRCardService::sharedService().getCardWithResultId(result->resultId) : nullptr;
        if (!card) phone::Logger::shared().info(kZRRunDetailNoServerId);
    } else {
        card = ZRCardService::sharedService().getCardWithServerResultId(result->serverResultId);
    }
    if (!card) {
        if (failure) failure(std::nullopt);
        return;
    }
    card->runResult = result;
    getRunDetailWithCard(card, [success](const std::shared_ptr<ZRCalendarCard>& c) {
        if (success) success(c->runResult);
    }, failure);
}

std::optional<std::vector<std::shared_ptr<ZRTempRunningGPSInfo>>> ZRRunService::getAllTempGPSInfoWithResultId(
    const std::string& resultId) {
    auto store = ZRDataService::sharedService().database();
    if (!store) return std::nullopt;
    return zrRunRecordsOf<ZRTempRunningGPSInfo>(*store, resultId);
}

void ZRRunService::testUploadRunResult() {
    auto all = allRuninngResults();
    if (!all || all->empty()) return;
    auto result = all->back();
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(result->uploadURL().value_or("card/result/run")), result->uploadParams(),
        [result](const phone::Json& reply) {
            phone::Json d = DictionaryHelper::zr_dictionaryForKey(reply, "data").value_or(phone::Json::object());
            phone::Json game = d.contains("game_result") ? d["game_result"] : phone::Json();
            auto card = ZRCardService::sharedService().getCardWithResultId(result->resultId);
            ZREnergyService::sharedService().handleEnergyWithCard(card, game, kZREnergyCardTypeRun);
        },
        [](const phone::Error&) { phone::Logger::shared().error("跑步结果上传失败!"); });
}
