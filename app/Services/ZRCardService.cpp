#include "app/Services/ZRCardService.h"
#include "app/Services/ZRCardService+Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Running/ZRRunningGPSInfo.h"
#include "app/Running/ZRRunningInDoorInfo.h"
#include "app/Running/ZRRunningPerKMInfo.h"
#include "app/Running/ZRRunningResult.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Services/ZRWeightService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRCardResult.h"
#include "app/cards/ZRCardSchedule.h"
#include "app/cards/ZRCardTarget.h"
#include "app/cards/ZRCardTargetRecord.h"
#include "app/cards/ZRCommonCard.h"
#include "app/cards/ZRCustomCard.h"
#include "app/cards/ZRDailyCard.h"
#include "app/cards/ZRReadWritePlistData.h"
#include "app/cards/ZRSyncInfo.h"
#include "app/cards/ZRWalkResult.h"
#include "app/cards/ZRWeightResult.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/store/JsonMapper.h"
#include "phone/store/SQLiteDatabase.h"

namespace zrcards {

std::optional<std::string> replyDataString(const phone::Json& reply, const std::string& key) {
    auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
    if (!data) return std::nullopt;
    auto text = DictionaryHelper::zr_stringForKey(*data, key);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

void post(const std::string& path, const phone::Json& params, ZRHTTPManager::Success success,
          ZRHTTPManager::Failure failure) {
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::apiWithString(path), params, std::move(success),
                                               std::move(failure));
}

}  // namespace zrcards

namespace {

using CardPtr = std::shared_ptr<ZRCalendarCard>;
using zrcards::db;


phone::Json gameResultOf(const phone::Json& reply) {
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return nullptr;
    auto g = data->find("game_result");
    return g != data->end() && g->is_object() ? *g : phone::Json();
}

std::string today() { return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()); }

// The run with its track points (by toStartCostTime) and kilometre splits; nullptr when none.
std::shared_ptr<ZRRunningResult> storedRun(phone::ObjectStore& store, const std::string& resultId) {
    auto run = store.objectForPrimaryKey<ZRRunningResult>(resultId);
    if (!run) return nullptr;
    run->gpsRecords =
        store.objects<ZRRunningGPSInfo>().where("resultId == %@", resultId).sorted("toStartCostTime", true).toVector();
    run->perKMRecords = store.objects<ZRRunningPerKMInfo>().where("resultId == %@", resultId).toVector();
    return run;
}

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally.
std::string containsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

ZRCardService& ZRCardService::sharedService() {
    static ZRCardService service;
    return service;
}

void ZRCardService::installInDataService() {
    auto& ds = ZRDataService::sharedService();
    ds.registerRecordTypes({&ZRCalendarCard::schema(), &ZRCardResult::schema(), &ZRCardTarget::schema(),
                            &ZRCardTargetRecord::schema(), &ZRWalkResult::schema(), &ZRWeightResult::schema(), &ZRDailyCard::schema(), &ZRSyncInfo::schema(),
                            &ZRCustomCard::schema(), &ZRCardSchedule::schema(), &ZRCommonCard::schema()});
    // Run cards carry their runs, so the run records live in the same database.
    ds.registerRecordTypes(ZRRunningResult::recordSchemas());
    ds.setStartupWork([](std::optional<uint64_t>) { ZRCardService::sharedService().checkCardResult(); });
    ds.setCachedResultHandler([](const std::string& cacheId, const std::string& serverId) {
        auto card = ZRCardService::sharedService().getCardWithResultId(cacheId);
        if (!card) return;
        ZRDataService::sharedService().updateObject(card, [&] { card->serverResultId = serverId; });
        if (auto store = db()) {
            if (auto result = store->objectForPrimaryKey<ZRCardResult>(cacheId)) {
                ZRDataService::sharedService().updateObject(result, [&] {
                    result->serverResultId = serverId;
                    result->uploadStatus = ZRCardResult::kUploaded;
                });
            }
        }
    });
}

// ---------------------------------------------------------------- catalogue

std::string ZRCardService::catalogueDatabasePath() const { return phone::AppFolders::pathForResource("database", "db"); }

phone::Json ZRCardService::queryCatalogue(const std::string& sql, const std::vector<phone::Json>& args) {
    auto path = catalogueDatabasePath();
    if (path.empty()) {
        phone::Logger::shared().error("资源数据库 database.db 不存在");
        return phone::Json::array();
    }
    phone::SQLiteDatabase catalogue(path);
    return catalogue.query(sql, args);
}

std::vector<CardPtr> ZRCardService::allConfigCards() {
    std::vector<CardPtr> cards;
    for (const auto& row : queryCatalogue("SELECT * FROM CARD", {}))
        if (auto c = ZRCalendarCard::fromCatalogueRow(row)) cards.push_back(c);
    return cards;
}

std::vector<CardPtr> ZRCardService::staticCards() {
    std::vector<CardPtr> cards;
    for (const auto& row : queryCatalogue("SELECT * FROM CARD WHERE card_style = 3 AND card_id != 50", {}))
        if (auto c = ZRCalendarCard::fromCatalogueRow(row)) cards.push_back(c);
    return cards;
}

CardPtr ZRCardService::getCardWithId(const std::string& cardId) {
    if (!ZRCalendarCard::isCustomCardId(cardId)) {
        auto rows = queryCatalogue("SELECT * FROM CARD WHERE card_id = ?", {cardId});
        if (rows.empty()) return nullptr;
        return ZRCalendarCard::fromCatalogueRow(rows[0]);
    }
    return calendarCardWithCustomCard(getCustomCardWithId(cardId));
}

std::vector<std::shared_ptr<phone::Object>> ZRCardService::searchCardsWithName(const std::string& text) {
    std::vector<std::shared_ptr<phone::Object>> found;
    for (const auto& row : queryCatalogue(
             "SELECT * FROM CARD WHERE card_style = 3 AND card_id != 50 AND card_name LIKE ? ESCAPE '\\'",
             {containsPattern(text)}))
        if (auto c = ZRCalendarCard::fromCatalogueRow(row)) found.push_back(c);
    if (auto store = db()) {
        for (auto custom : store->objects<ZRCustomCard>()
                                .where("name CONTAINS %@ AND enable == %@", text, true)
                                .sorted("cardId", false))
            found.push_back(custom);
    }
    return found;
}

CardPtr ZRCardService::calendarCardWithCustomCard(const std::shared_ptr<ZRCustomCard>& custom) {
    if (!custom) return nullptr;
    auto card = getCustomTemplateCard();
    if (!card) return nullptr;
    card->cardId = custom->cardId;
    card->name = custom->name;
    card->unit = custom->unit;
    card->icon = custom->icon;
    return card;
}

std::shared_ptr<ZRCustomCard> ZRCardService::getCustomCardWithId(const std::string& cardId) {
    auto store = db();
    return store ? store->objects<ZRCustomCard>().where("cardId == %@", cardId).first() : nullptr;
}

std::vector<std::shared_ptr<ZRCustomCard>> ZRCardService::allCustomCards() {
    auto store = db();
    if (!store) return {};
    return store->objects<ZRCustomCard>().where("enable == %@", true).sorted("cardId", false).toVector();
}

// ---------------------------------------------------------------- records

CardPtr ZRCardService::getCardWithResultId(const std::string& resultId) {
    auto store = db();
    return store ? store->objects<ZRCalendarCard>().where("resultId == %@", resultId).first() : nullptr;
}

CardPtr ZRCardService::getCardWithServerResultId(const std::string& serverResultId) {
    auto store = db();
    return store ? store->objects<ZRCalendarCard>().where("serverResultId == %@", serverResultId).first() : nullptr;
}

void ZRCardService::attachResults(const CardPtr& card) {
    auto store = db();
    if (!store || !card) return;
    if (card->isWalkCard()) card->walkResult = store->objectForPrimaryKey<ZRWalkResult>(card->resultId);
    else if (card->isWeightCard()) card->weightResult = store->objectForPrimaryKey<ZRWeightResult>(card->resultId);
    else if (card->isRunCard()) card->runResult = storedRun(*store, card->resultId);
    else card->cardResult = store->objectForPrimaryKey<ZRCardResult>(card->resultId);
}

void ZRCardService::attachResults(const std::vector<CardPtr>& cards) {
    auto store = db();
    if (!store || cards.empty()) return;
    // One query per result kind instead of one per card.
    std::vector<std::string> walkIds, weightIds, resultIds;
    for (const auto& c : cards) {
        if (c->isWalkCard()) walkIds.push_back(c->resultId);
        else if (c->isWeightCard()) weightIds.push_back(c->resultId);
        else if (!c->isRunCard()) resultIds.push_back(c->resultId);
    }
    std::map<std::string, std::shared_ptr<ZRWalkResult>> walks;
    std::map<std::string, std::shared_ptr<ZRWeightResult>> weights;
    std::map<std::string, std::shared_ptr<ZRCardResult>> results;
    if (!walkIds.empty())
        for (auto r : store->objects<ZRWalkResult>().where("resultId IN %@", walkIds)) walks[r->resultId] = r;
    if (!weightIds.empty())
        for (auto r : store->objects<ZRWeightResult>().where("resultId IN %@", weightIds)) weights[r->resultId] = r;
    if (!resultIds.empty())
        for (auto r : store->objects<ZRCardResult>().where("resultId IN %@", resultIds)) results[r->resultId] = r;
    for (const auto& c : cards) {
        if (c->isWalkCard()) {
            auto it = walks.find(c->resultId);
            if (it != walks.end()) c->walkResult = it->second;
        } else if (c->isWeightCard()) {
            auto it = weights.find(c->resultId);
            if (it != weights.end()) c->weightResult = it->second;
        } else if (c->isRunCard()) {
            c->runResult = storedRun(*store, c->resultId);
        } else {
            auto it = results.find(c->resultId);
            if (it != results.end()) c->cardResult = it->second;
        }
    }
}

std::vector<CardPtr> ZRCardService::allCalendarCards() {
    auto store = db();
    if (!store) return {};
    auto cards = store->objects<ZRCalendarCard>().where("type == 0").sorted("timeIntervalSince1970").toVector();
    attachResults(cards);
    return cards;
}

std::vector<CardPtr> ZRCardService::allCalendarPunchedCards() {
    auto store = db();
    if (!store) return {};
    return store->objects<ZRCalendarCard>()
        .where("type == 0 AND punchSucceed == %@", true)
        .sorted("timeIntervalSince1970")
        .toVector();
}

int64_t ZRCardService::allCalendarPunchedCardsCount() {
    auto store = db();
    if (!store) return 0;
    return static_cast<int64_t>(
        store->objects<ZRCalendarCard>().where("type == 0 AND punchSucceed == %@", true).count());
}

std::vector<CardPtr> ZRCardService::getCardsWithCardId(const std::string& cardId) {
    auto store = db();
    if (!store) return {};
    auto cards = store->objects<ZRCalendarCard>().where("cardId == %@", cardId).toVector();
    attachResults(cards);
    return cards;
}

std::vector<CardPtr> ZRCardService::allRunCards() {
    auto store = db();
    if (!store) return {};
    auto cards =
        store->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", ZRCalendarCard::kRunCardId).toVector();
    attachResults(cards);
    return cards;
}

float ZRCardService::totalCostCalories() {
    auto store = db();
    if (!store) return 0;
    float total = 0;
    for (auto c : store->objects<ZRCalendarCard>().where("type == 0")) total += static_cast<float>(c->calories);
    return total;
}

std::vector<CardPtr> ZRCardService::allWalkCards() {
    std::vector<CardPtr> out;
    auto store = db();
    if (!store) return out;
    for (auto c : store->objects<ZRCalendarCard>().where("cardId == %@ AND type == 0", "1")) {
        attachResults(c);
        if (c->walkResult) out.push_back(c);
    }
    return out;
}

std::vector<CardPtr> ZRCardService::allWeightCards() {
    std::vector<CardPtr> out;
    auto store = db();
    if (!store) return out;
    for (auto c : store->objects<ZRCalendarCard>().where("cardId == %@", "50").sorted("timeIntervalSince1970")) {
        attachResults(c);
        if (c->weightResult) out.push_back(c);
    }
    return out;
}

std::vector<CardPtr> ZRCardService::todayCalendarCards() {
    auto store = db();
    if (!store) return {};
    return store->objects<ZRCalendarCard>().where("date == %@", today()).toVector();
}

int64_t ZRCardService::todayCalendarCardsCount() {
    auto store = db();
    if (!store) return 0;
    return static_cast<int64_t>(store->objects<ZRCalendarCard>().where("date == %@", today()).count());
}

std::shared_ptr<ZRCardTarget> ZRCardService::targetWithCardId(const std::string& cardId) {
    auto store = db();
    return store ? store->objects<ZRCardTarget>().where("cardId == %@", cardId).first() : nullptr;
}

std::vector<CardPtr> ZRCardService::queryCarsRecordsFromStartDate(phone::Date start, phone::Date end) {
    auto store = db();
    if (!store) return {};
    auto cards = store->objects<ZRCalendarCard>()
                     .where("timeIntervalSince1970 >= %@ AND timeIntervalSince1970 <= %@", start.timeIntervalSince1970(),
                            end.timeIntervalSince1970())
                     .sorted("timeIntervalSince1970")
                     .toVector();
    // The current week starts on Monday at 00:00 and ends now.
    auto now = phone::Date::now();
    auto weekStart = currentWeekStart(now);
    attachResults(cards);
    for (auto& c : cards) {
        if (c->type == 2) c->schedule = store->objectForPrimaryKey<ZRCardSchedule>(c->resultId);
        if (c->runResult)
            c->runResult->indoorRecords =
                store->objects<ZRRunningInDoorInfo>().where("resultId == %@", c->resultId).toVector();
        if (c->type == 1) {
            c->target = targetWithCardId(c->cardId);
            if (c->target) {
                c->punchTimeCurrentWeek = static_cast<int64_t>(
                    store->objects<ZRCardTargetRecord>()
                        .where("cardId == %@ AND timeIntervalSince1970 >= %@ AND timeIntervalSince1970 <= %@",
                               c->target->cardId, std::ceil(weekStart.timeIntervalSince1970()),
                               std::ceil(now.timeIntervalSince1970()))
                        .count());
            }
        }
    }
    return cards;
}

// ---------------------------------------------------------------- check-in

void ZRCardService::addCalendarCard(const CardPtr& card, const phone::Json& params) {
    if (!card) return;
    auto store = db();
    if (!store) return;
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

    if (card->isRunCard()) return;  // the running screens store and upload runs

    if (card->isWalkCard()) {
        ds.addObject(card);
        if (card->walkResult) ds.addObject(card->walkResult);
        auto cache = std::make_shared<ZRAPICache>();
        cache->cacheId = card->resultId;
        cache->url = "card/add";
        cache->json = JSONAdapter::jsonString(params);
        ds.addObject(cache);
        ZRHTTPManager::sharedManager().POSTWithURL(
            ZRAppConfig::apiWithString("card/add"), params,
            [card, cache](const phone::Json& reply) {
                ZRDataService::sharedService().deleteObject(cache);
                auto id = ZRCardService::cardResultIdOfReply(reply);
                ZRDataService::sharedService().updateObject(card, [&] { card->serverResultId = id.value_or(""); });
                ZRWalkService::sharedService().uploadWalkResultWithCard(card);
            },
            [](const phone::Error&) { phone::Logger::shared().error(kAddCardFailedLog); });
        return;
    }

    if (card->cardResult) {
        card->cardResult->resultId = card->resultId;
        ds.addObject(card->cardResult);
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
        ds.addObject(card->weightResult);
    }
    ds.addObject(card);
    uploadCardResultWithCard(card, params);
}

void ZRCardService::uploadCardResultWithCard(const CardPtr& card, const phone::Json& params) {
    if (!card) return;
    auto& ds = ZRDataService::sharedService();
    if (!card->cardResult && !card->isWeightCard()) attachResults(card);
    auto result = card->cardResult;
    if (result) ds.updateObject(result, [&] { result->uploadStatus = ZRCardResult::kUploading; });

    auto post = [result] {
        if (result) phone::NotificationCenter::defaultCenter().post(kRetryUploadFinishNotification, result);
        else phone::NotificationCenter::defaultCenter().post(kRetryUploadFinishNotification);
    };
    auto fail = [result, post] {
        phone::Logger::shared().error(kAddCardFailedLog);
        if (result && !result->isInvalidated())
            ZRDataService::sharedService().updateObject(result, [&] { result->uploadStatus = ZRCardResult::kFailed; });
        post();
    };
    std::string path = card->isCustomCard() ? "defiontioncard/result" : "card/result/common";
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(path), params,
        [card, result, post, fail](const phone::Json& reply) {
            auto id = ZRCardService::cardResultIdOfReply(reply);
            // Without the server's id the record cannot be deleted or matched later: it is
            // not uploaded, and the user may retry.
            if (!id) {
                fail();
                return;
            }
            auto& ds = ZRDataService::sharedService();
            if (!card->isInvalidated()) ds.updateObject(card, [&] { card->serverResultId = *id; });
            if (result && !result->isInvalidated()) {
                ds.updateObject(result, [&] {
                    result->serverResultId = *id;
                    result->uploadStatus = ZRCardResult::kUploaded;
                });
            }
            post();
            ZREnergyService::sharedService().handleEnergyWithCard(card, gameResultOf(reply),
                                                                  card->isWeightCard() ? 3 : 0);
        },
        [fail](const phone::Error&) { fail(); });
}

void ZRCardService::addCalendarCardResult(const phone::Json& params, const CardPtr& card) {
    if (!card) return;
    auto cache = std::make_shared<ZRAPICache>();
    cache->cacheId = card->resultId;
    cache->url = "card/result/common";
    cache->json = JSONAdapter::jsonString(params);
    ZRDataService::sharedService().addObject(cache);
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card/result/common"), params,
        [card, cache](const phone::Json& reply) {
            ZRDataService::sharedService().deleteObject(cache);
            auto data = reply.find("data");
            if (data != reply.end() && data->is_object() && !card->isInvalidated()) {
                auto id = ZRCardService::cardResultIdOfReply(reply);
                ZRDataService::sharedService().updateObject(card, [&] { card->serverResultId = id.value_or(""); });
            }
        },
        [](const phone::Error&) { phone::Logger::shared().error(kAddCardResultFailedLog); });
}

void ZRCardService::checkCardResult() {
    auto& ds = ZRDataService::sharedService();
    // A run's upload states have the same numbers as a card result's.
    auto repair = [&](const CardPtr& card, const auto& result) {
        if (!result) return;
        if (result->uploadStatus == ZRCardResult::kUploading)
            ds.updateObject(result, [&] { result->uploadStatus = ZRCardResult::kFailed; });
        if (!card->punchSucceed && result->uploadStatus == ZRCardResult::kUploaded)
            ds.updateObject(card, [&] { card->punchSucceed = true; });
    };
    for (auto& card : allCalendarCards()) {
        if (card->isRunCard()) repair(card, card->runResult);
        else repair(card, card->cardResult);
    }
}

// ---------------------------------------------------------------- deletion

void ZRCardService::sendKept(const std::string& cacheId, const std::string& url, const phone::Json& params,
                             const std::string& failureLog) {
    auto cache = std::make_shared<ZRAPICache>();
    cache->cacheId = cacheId;
    cache->url = url;
    cache->json = JSONAdapter::jsonString(params);
    ZRDataService::sharedService().addObject(cache);
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(url), params,
        [cache](const phone::Json&) { ZRDataService::sharedService().deleteObject(cache); },
        [failureLog](const phone::Error&) { phone::Logger::shared().error(failureLog); });
}

void ZRCardService::deleteCalendarCard(const CardPtr& card) {
    auto store = db();
    if (!store || !card || card->isInvalidated()) return;
    auto& ds = ZRDataService::sharedService();
    if (card->type == 0) {
        ds.deleteObjects(
            store->objects<ZRCardTargetRecord>().where("cardId == %@ AND dayString == %@", card->cardId, card->date).toVector());
    }
    if (card->type == 2) {
        // The to-do goes on the server and on the device; the entry itself goes below.
        auto schedule = card->schedule ? card->schedule : store->objectForPrimaryKey<ZRCardSchedule>(card->resultId);
        if (schedule) deleteCardSchedule(schedule);
    }
    if (card->isWalkCard()) {
        if (!card->walkResult) attachResults(card);
        std::string resultId = card->resultId;
        if (card->date == today()) {
            ZRWalkService::sharedService().setWalkDailCardEnable(false);
            sendKept(resultId, "card/delete", {{"card_id", "1"}}, kDeleteWalkCardFailedLog);
        }
        if (card->walkResult && !card->walkResult->serverResultId.empty()) {
            sendKept(resultId, "card/result/delete",
                     {{"card_id", card->cardId}, {"card_result_id", card->walkResult->serverResultId}},
                     kDeleteWalkResultFailedLog);
        }
        if (card->walkResult) ds.deleteObject(card->walkResult);
        ds.deleteObject(card);
        return;
    }
    if (!card->cardResult && !card->weightResult && !card->runResult) attachResults(card);
    std::string serverId = card->serverResultId;
    if (card->isRunCard() && card->runResult) {
        // A run uploads itself, so the server knows it by the run's id.
        auto run = card->runResult;
        if (!run->serverResultId.empty()) serverId = run->serverResultId;
        // Every sample of the run goes, not only the lists a screen happened to load.
        if (!run->isInvalidated()) {
            ds.deleteObjects(store->objects<ZRRunningGPSInfo>().where("resultId == %@", run->resultId).toVector());
            ds.deleteObjects(store->objects<ZRRunningPerKMInfo>().where("resultId == %@", run->resultId).toVector());
            ds.deleteObjects(store->objects<ZRRunningInDoorInfo>().where("resultId == %@", run->resultId).toVector());
            ds.deleteObject(run);
        }
        card->runResult = nullptr;
    }
    std::string cardId = card->cardId;
    bool custom = card->isCustomCard();
    bool weight = card->isWeightCard();
    auto cardResult = card->cardResult;
    auto weightResult = card->weightResult;
    ds.deleteObject(card);
    if (cardResult) ds.deleteObject(cardResult);
    if (weightResult) ds.deleteObject(weightResult);
    // The user's weight rolls back to the latest weight that is left, so the record being
    // deleted goes first.
    if (weight) ZRWeightService::sharedService().rollbackToLastWeight();
    if (serverId.empty()) {
        phone::Logger::shared().info("删除卡片结果失败, Server ResultId 为空!");
        return;
    }
    synchronizeTargetCard();
    sendKept(cardId, custom ? "defiontioncard/result/delete" : "card/result/delete",
             {{"card_id", cardId}, {"card_result_id", serverId}}, kDeleteCardFailedLog);
}

void ZRCardService::deleteCalendarCardWithResultId(const std::string& resultId) {
    if (auto card = getCardWithResultId(resultId)) deleteCalendarCard(card);
}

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
            auto data = reply.find("data");
            if (data != reply.end() && data->is_object()) mergeCardRecords(*data);
            if (succeedBlock) succeedBlock();
        },
        [failureBlock](const phone::Error&) {
            if (failureBlock) failureBlock();
        });
}

namespace {

std::string textOf(const phone::Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    if (it->is_number()) return std::to_string(static_cast<int64_t>(it->get<double>()));
    return "";
}

double numberOf(const phone::Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return -1;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return std::strtod(it->get<std::string>().c_str(), nullptr);
    return -1;
}

phone::Json listOf(const phone::Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : phone::Json::array();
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
            auto flag = object.find("is_day_card");
            ZRWalkService::sharedService().setWalkDailCardEnable(flag != object.end() &&
                                                                 (flag->is_boolean() ? flag->get<bool>() : numberOf(object, "is_day_card") > 0));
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
                w->targetValue = static_cast<int64_t>(numberOf(r, "card_plan_result"));
                w->currentValue = static_cast<int64_t>(numberOf(r, "card_result"));
                w->setBeginDate(dayStart);
                card->punchSucceed = w->currentValue >= w->targetValue;
                w->uploadSucceed = !(dayStart == todayStart);
                card->calories = static_cast<int64_t>(w->currentValue * 0.03);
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
                if (!serverId.empty()) result->uploadStatus = ZRCardResult::kUploaded;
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

std::optional<std::string> ZRCardService::cardResultIdOfReply(const phone::Json& reply) {
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return std::nullopt;
    auto id = data->find("card_result_id");
    if (id == data->end()) return std::nullopt;
    std::string text;
    if (id->is_string()) text = id->get<std::string>();
    else if (id->is_number_integer()) text = std::to_string(id->get<int64_t>());
    else if (id->is_number()) text = std::to_string(static_cast<int64_t>(id->get<double>()));
    if (text.empty()) return std::nullopt;
    return text;
}
