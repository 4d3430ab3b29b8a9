// The card service's deletion of calendar records, locally and on the server, with what hangs on
// them (results, a run's samples, the day's target marks, a to-do entry).
#include <vector>

#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/Records/ZRRunningGPSInfo.h"
#include "app/Records/ZRRunningInDoorInfo.h"
#include "app/Records/ZRRunningPerKMInfo.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCardTargetRecord.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "phone/foundation/Logger.h"

using zrcards::CardPtr;
using zrcards::db;

// ---------------------------------------------------------------- deletion

namespace {

// A deletion the server must still receive, with the log line of its failure.
struct KeptDeletion {
    std::string cacheId;
    std::string path;
    phone::Json params;
    const char* failureLog;
};

// Keeps every request first, so that an app that ends before they are sent still sends them at
// its next opening. False, with none of them kept, when one could not be stored.
bool keepAll(const std::vector<KeptDeletion>& requests, std::vector<std::shared_ptr<ZRAPICache>>& kept) {
    auto& outbox = ZRAPIOutbox::shared();
    for (const auto& r : requests) {
        auto record = outbox.keep(r.cacheId, r.path, r.params);
        if (!record) {
            for (auto& k : kept) outbox.discard(k);
            kept.clear();
            phone::Logger::shared().error(std::string(r.failureLog) + " 删除请求无法保存, 记录未删除");
            return false;
        }
        kept.push_back(record);
    }
    return true;
}

void sendAll(const std::vector<KeptDeletion>& requests, const std::vector<std::shared_ptr<ZRAPICache>>& kept) {
    for (size_t i = 0; i < kept.size(); ++i) {
        const char* log = requests[i].failureLog;
        ZRAPIOutbox::shared().send(kept[i], nullptr, [log](const phone::Error&) { phone::Logger::shared().error(log); });
    }
}

}  // namespace

bool ZRCardService::deleteCalendarCard(const CardPtr& card) {
    auto store = db();
    if (!store || !card || card->isInvalidated()) return false;
    auto& ds = ZRDataService::sharedService();
    std::vector<KeptDeletion> requests;
    std::vector<std::shared_ptr<ZRAPICache>> kept;
    // What hangs on the record's day: its target marks, or the to-do of a to-do entry.
    auto dropDayLinks = [&] {
        if (card->type == ZRCalendarCard::ZRCalendarCardTypePunch) {
            ds.deleteObjects(store->objects<ZRCardTargetRecord>()
                                 .where("cardId == %@ AND dayString == %@", card->cardId, card->date)
                                 .toVector());
        }
        if (card->type == ZRCalendarCard::ZRCalendarCardTypeSchedule) {
            // The to-do goes on the server and on the device; the entry itself goes below.
            auto schedule = card->schedule ? card->schedule : store->objectForPrimaryKey<ZRCardSchedule>(card->resultId);
            if (schedule) deleteCardSchedule(schedule);
        }
    };

    if (card->isWalkCard()) {
        if (!card->walkResult) attachResults(card);
        const std::string resultId = card->resultId;
        const bool today = card->date == zrcards::today();
        if (today) requests.push_back({resultId, "card/delete", {{"card_id", ZRCalendarCard::kWalkCardId}}, kDeleteWalkCardFailedLog});
        if (card->walkResult && !card->walkResult->serverResultId.empty()) {
            requests.push_back({resultId, "card/result/delete",
                                {{"card_id", card->cardId}, {"card_result_id", card->walkResult->serverResultId}},
                                kDeleteWalkResultFailedLog});
        }
        if (!keepAll(requests, kept)) return false;
        // Switched off so that it is not added again today; a switch the disk refused would bring
        // the card back, so nothing is deleted then.
        if (today && !zrcards::switchWalkCard(false)) {
            for (auto& k : kept) ZRAPIOutbox::shared().discard(k);
            phone::Logger::shared().error(std::string(kDeleteWalkCardFailedLog) + " 开关无法保存, 记录未删除");
            return false;
        }
        dropDayLinks();
        if (card->walkResult) ds.deleteObject(card->walkResult);
        ds.deleteObject(card);
        sendAll(requests, kept);
        return true;
    }

    if (!card->cardResult && !card->weightResult && !card->runResult) attachResults(card);
    std::string serverId = card->serverResultId;
    auto run = card->isRunCard() ? card->runResult : nullptr;
    // A run uploads itself, so the server knows it by the run's id.
    if (run && !run->serverResultId.empty()) serverId = run->serverResultId;
    const std::string cardId = card->cardId;
    if (!serverId.empty()) {
        requests.push_back({cardId, card->isCustomCard() ? "defiontioncard/result/delete" : "card/result/delete",
                            {{"card_id", cardId}, {"card_result_id", serverId}}, kDeleteCardFailedLog});
        if (!keepAll(requests, kept)) return false;
    }

    dropDayLinks();
    if (run) {
        // Every sample of the run goes, not only the lists a screen happened to load.
        if (!run->isInvalidated()) {
            ds.deleteObjects(store->objects<ZRRunningGPSInfo>().where("resultId == %@", run->resultId).toVector());
            ds.deleteObjects(store->objects<ZRRunningPerKMInfo>().where("resultId == %@", run->resultId).toVector());
            ds.deleteObjects(store->objects<ZRRunningInDoorInfo>().where("resultId == %@", run->resultId).toVector());
            ds.deleteObject(run);
        }
        card->runResult = nullptr;
    }
    const bool weight = card->isWeightCard();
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
        return true;
    }
    synchronizeTargetCard();
    sendAll(requests, kept);
    return true;
}

void ZRCardService::deleteCalendarCardWithResultId(const std::string& resultId) {
    if (auto card = getCardWithResultId(resultId)) deleteCalendarCard(card);
}
