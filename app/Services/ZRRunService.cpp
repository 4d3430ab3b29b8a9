#include "app/Services/ZRRunService.h"

#include <algorithm>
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
#include "phone/ui/Application.h"
#include "phone/store/JsonMapper.h"

namespace {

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

namespace {

std::optional<std::string> zrOpenDatabasePath() {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return std::nullopt;
    return ds.database()->path();
}

// Adds the records of `list` that the database lacks for the run. A run stores its samples in
// order while it goes on, so what is stored is a leading part of the list.
template <class T>
void zrAddMissingSamples(phone::ObjectStore& store, const std::string& resultId,
                         const std::vector<std::shared_ptr<T>>& list) {
    size_t held = store.objects<T>().where("resultId == %@", resultId).count();
    for (size_t i = held; i < list.size(); ++i)
        if (list[i] && !list[i]->isManaged()) store.add(list[i]);
}

}  // namespace

ZRRunService::ZRRunService() {
    // Back in front, what waited for room is tried again.
    phone::NotificationCenter::defaultCenter().addObserver(
        phone::Application::kDidBecomeActiveNotification, [this](const phone::Notification&) { saveUnsavedRuns(); },
        nullptr, this);
}

bool ZRRunService::storeFinishedRun(const std::shared_ptr<ZRCalendarCard>& card,
                                    const std::shared_ptr<ZRRunningResult>& result) {
    auto& ds = ZRDataService::sharedService();
    auto store = ds.database();
    if (!store) return false;
    // One write: a failure leaves no card without its run, no mark without its card.
    return ds.updateObjectWithBlock([&] {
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
                store->add(mark);
            }
            store->remove(placeholders);
        }
        auto todos = store->objects<ZRCalendarCard>()
                         .where("type == 2 AND cardId == %@ AND date == %@", card->cardId, card->date)
                         .toVector();
        if (!todos.empty()) store->remove(todos);
        if (!card->isManaged()) store->addOrUpdate(card);
        // The result and its samples; what the run already stored stays as it is.
        if (!result->isManaged()) store->addOrUpdate(result);
        zrAddMissingSamples(*store, result->resultId, result->gpsRecords);
        zrAddMissingSamples(*store, result->resultId, result->perKMRecords);
        zrAddMissingSamples(*store, result->resultId, result->indoorRecords);
    });
}

void ZRRunService::sendStoredRun(const std::shared_ptr<ZRCalendarCard>& card) {
    saveSucceeded();
    uploadRunResultWithCardFirstUpload(card, true);
    kDidChangeNotification.post(1);
}

void ZRRunService::saveFailed() {
    if (toldNotSaved_) return;
    toldNotSaved_ = true;
    ZRHUD::showWithStatus(kNotSavedText);
}

bool ZRRunService::addRunningResult(const std::shared_ptr<ZRRunningResult>& result) {
    if (!result) return false;
    if (result->distance == 0) {
        phone::Logger::shared().error("非法数据, 跑步公里数为0!");
        return false;
    }
    auto path = zrOpenDatabasePath();
    if (!path) {
        ZRDataService::sharedService().database();  // logs that nobody is logged in
        return false;
    }
    saveUnsavedRuns();  // a run that waited for room goes first
    auto card = ZRCardService::sharedService().getRunCard();
    if (!card) {
        phone::Logger::shared().error("跑步卡不在卡片目录中");
        return false;
    }
    card->resultId = result->resultId;
    card->calories = static_cast<int64_t>(result->kcal);
    card->date = DateHelper::dayFormatString(phone::Date::now());
    card->timeIntervalSince1970 = phone::Date::now().timeIntervalSince1970();
    card->runResult = result;
    if (unsavedRunCount() == 0 && storeFinishedRun(card, result)) {
        sendStoredRun(card);
        return true;
    }
    // Kept, not sent: the server never holds a run the device lost.
    phone::Logger::shared().error(kNotSavedLog);
    bool known = false;
    for (const auto& u : unsaved_) known |= u.card->resultId == card->resultId && u.databasePath == *path;
    if (!known) unsaved_.push_back({*path, card});
    saveFailed();
    return false;
}

bool ZRRunService::saveUnsavedRuns() {
    auto path = zrOpenDatabasePath();
    if (!path || savingUnsaved_) return unsaved_.empty();
    savingUnsaved_ = true;
    // Server ids of runs of the open database that the disk refused.
    for (auto it = serverIdsNotStored_.begin(); it != serverIdsNotStored_.end();) {
        auto result = getRunningResultByResultId(it->first);
        if (!result) {
            ++it;  // another user's run, or gone
            continue;
        }
        if (!storeUpload(ZRCardService::sharedService().getCardWithResultId(it->first), result, it->second)) break;
        it = serverIdsNotStored_.erase(it);
    }
    bool left = false;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (it->databasePath != *path) {
            ++it;  // another user's run waits for that user's database
            continue;
        }
        if (left || !storeFinishedRun(it->card, it->card->runResult)) {
            left = true;  // the disk is still full: the rest waits too, in order
            ++it;
            continue;
        }
        auto card = it->card;
        it = unsaved_.erase(it);
        sendStoredRun(card);
    }
    savingUnsaved_ = false;
    return !left;
}

size_t ZRRunService::unsavedRunCount() const {
    auto path = zrOpenDatabasePath();
    if (!path) return 0;
    return size_t(std::count_if(unsaved_.begin(), unsaved_.end(), [&](const Unsaved& u) { return u.databasePath == *path; }));
}

bool ZRRunService::isUnsaved(const std::string& resultId) const {
    auto path = zrOpenDatabasePath();
    if (!path) return false;
    return std::any_of(unsaved_.begin(), unsaved_.end(),
                       [&](const Unsaved& u) { return u.databasePath == *path && u.card->resultId == resultId; });
}

bool ZRRunService::addTempRunningResultToDB(const std::shared_ptr<ZRRunningResult>& result) {
    if (!result) return false;
    auto& ds = ZRDataService::sharedService();
    saveUnsavedRuns();
    auto store = ds.database();
    if (!store) return false;
    return ds.updateObjectWithBlock([&] {
        store->add(result);
        for (auto& p : result->gpsRecords)
            if (p && !p->isManaged()) store->add(p);
        for (auto& k : result->perKMRecords)
            if (k && !k->isManaged()) store->add(k);
    });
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

bool ZRRunService::storeUpload(const std::shared_ptr<ZRCalendarCard>& card, const std::shared_ptr<ZRRunningResult>& result,
                               const std::string& serverId) {
    if (result->isInvalidated()) return true;  // deleted meanwhile: nothing is left to keep
    auto& ds = ZRDataService::sharedService();
    auto store = ds.database();
    if (!store) return false;
    return ds.updateObjectWithBlock([&] {
        if (card && !card->isInvalidated()) {
            card->punchSucceed = true;
            store->addOrUpdate(card);
        }
        result->serverResultId = serverId;
        result->uploadStatus = ZRUploadStatus::kUploaded;
        store->addOrUpdate(result);
    });
}

void ZRRunService::uploadRunResultWithCardFirstUpload(const std::shared_ptr<ZRCalendarCard>& card, bool firstUpload) {
    if (!card || !card->runResult) return;
    auto result = card->runResult;
    if (auto kept = serverIdsNotStored_.find(result->resultId); kept != serverIdsNotStored_.end()) {
        // The server has this run: what is left is to keep its id.
        if (storeUpload(card, result, kept->second)) {
            serverIdsNotStored_.erase(kept);
            saveSucceeded();
        } else {
            saveFailed();
        }
        kRetryUploadFinishNotification.post(result);
        return;
    }
    auto& ds = ZRDataService::sharedService();
    // A failed attempt may have reached the server all the same (a reply lost to a timeout, an
    // app that ended during the upload, which the next start marks failed); the API has no key
    // that would let the server drop a second copy, so a retry first looks for the run among
    // the server's runs of its days.
    const bool retry = result->uploadStatus == ZRUploadStatus::kFailed;
    ds.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kUploading; });
    // While its answer may still come, an opening of the database (a rebuild under the running
    // app) leaves the run uploading: shown failed, a retry would send it a second time.
    const std::string resultId = result->resultId;
    auto& cards = ZRCardService::sharedService();
    auto settled = [resultId, inFlight = cards.uploadSent(resultId)] {
        ZRCardService::sharedService().uploadSettled(resultId, inFlight);
    };
    // The run and its card as the open database holds them when the answer comes: a rebuild
    // meanwhile (damage met under the running app) set aside the file they were read from, and
    // the rebuilt file's copies are the ones shown, synchronised and retried from then on. No
    // run: it was deleted meanwhile.
    auto current = [card, result, resultId] {
        return std::make_pair(ZRDataService::sharedService().currentRecord(card, resultId),
                              ZRDataService::sharedService().currentRecord(result, resultId));
    };
    auto post = [current, result] {
        auto run = current().second;
        kRetryUploadFinishNotification.post(run ? run : result);
    };
    // Shared: a marathon's parameters are megabytes, and the blocks below hold them.
    auto params = std::make_shared<const std::optional<phone::Json>>(result->uploadParams());
    auto unsent = [current, settled] {
        settled();
        // A run the history linked to its server copy meanwhile is on the server: a retry of it
        // would send a second one.
        if (auto run = current().second)
            ZRDataService::sharedService().updateObject(run, [&] {
                run->uploadStatus = run->serverResultId.empty() ? ZRUploadStatus::kFailed : ZRUploadStatus::kUploaded;
            });
    };
    auto failed = [unsent, post, firstUpload](const phone::Error& error) {
        phone::Logger::shared().error("跑步结果上传失败! " + error.message);
        unsent();
        if (!firstUpload) ZRHUD::showWithStatus(kRetryFailedText);
        post();
    };
    // The server's id kept with the run; when the disk refuses it, it is held so that the run is
    // never sent again.
    auto link = [this, current, settled](const std::string& id) {
        settled();
        auto [card, result] = current();
        if (!result || storeUpload(card, result, id)) return;
        phone::Logger::shared().error(kNotSavedLog);
        serverIdsNotStored_[result->resultId] = id;
        saveFailed();
    };
    auto send = [card, result, params, failed, unsent, link, post] {
        ZRHTTPManager::sharedManager().POSTWithURL(
            ZRAppConfig::apiWithString(result->uploadURL().value_or("card/result/run")), *params,
            [card, unsent, link, post](const phone::Json& reply) {
                phone::Json d = DictionaryHelper::zr_dictionaryForKey(reply, "data").value_or(phone::Json::object());
                auto id = DictionaryHelper::zr_stringForKey(d, "card_result_id");
                if (id && !id->empty()) {
                    link(*id);
                    phone::Json game = d.contains("game_result") ? d["game_result"] : phone::Json();
                    ZREnergyService::sharedService().handleEnergyWithCard(card, game, ZREnergyCardTypeRun);
                } else {
                    unsent();
                }
                post();
            },
            failed);
    };
    if (!retry || !*params) {
        send();
        return;
    }
    std::string startTime = DictionaryHelper::zr_stringForKey(**params, "start_time").value_or("");
    double distance = DictionaryHelper::zr_doubleForKey(**params, "total_distance");
    cards.findUploadedRun(
        startTime, distance, card->date,
        [current, settled, send, link, post](const std::optional<std::string>& id) {
            if (!current().second) {  // deleted meanwhile
                settled();
                return post();
            }
            if (!id) return send();
            phone::Logger::shared().info("跑步结果已在服务器上, 不再重复上传: " + *id);
            link(*id);
            post();
        },
        failed);
}

void ZRRunService::deleteRunningResult(const std::shared_ptr<ZRRunningResult>& result) {
    if (!result) return;
    std::string resultId = result->resultId;
    ZRCardService::sharedService().deleteCalendarCardWithResultId(resultId);
    // Every record of the run goes, whether or not its lists were loaded: points, splits, indoor
    // samples and the raw fixes, then the result.
    deleteTempRunningResult(resultId);
    kDidChangeNotification.post(0);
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
    // A run that finished but waits in memory for room is not offered to be resumed.
    for (const auto& r : store->objects<ZRRunningResult>().where("isTempResult == %@", true).sorted("startTime", false)) {
        if (isUnsaved(r->resultId)) continue;
        loadSamples(r);
        return r;
    }
    return nullptr;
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
            ZREnergyService::sharedService().handleEnergyWithCard(card, game, ZREnergyCardTypeRun);
        },
        [](const phone::Error&) { phone::Logger::shared().error("跑步结果上传失败!"); });
}
