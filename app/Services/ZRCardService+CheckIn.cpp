// The card service's check-in: stamp, store and upload a check-in, the kept upload, and the
// repair of upload states when the user's database opens.
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRCardResult.h"
#include "app/cards/ZRCardTarget.h"
#include "app/cards/ZRCardTargetRecord.h"
#include "app/cards/ZRWalkResult.h"
#include "app/cards/ZRWeightResult.h"
#include "app/Running/ZRRunningResult.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"

using zrcards::CardPtr;
using zrcards::db;
using zrcards::gameResultOf;
using zrcards::today;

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
        // The walking card's server side ("card/add", then its walk result) is the walk service's.
        phone::NotificationCenter::defaultCenter().post(kWalkCardCheckInNotification, card, params);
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
    if (result) ds.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kUploading; });

    auto post = [result] {
        if (result) phone::NotificationCenter::defaultCenter().post(kRetryUploadFinishNotification, result);
        else phone::NotificationCenter::defaultCenter().post(kRetryUploadFinishNotification);
    };
    auto fail = [result, post] {
        phone::Logger::shared().error(kAddCardFailedLog);
        if (result && !result->isInvalidated())
            ZRDataService::sharedService().updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kFailed; });
        post();
    };
    std::string path = card->isCustomCard() ? "defiontioncard/result" : "card/result/common";
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(path), params,
        [card, result, post, fail](const phone::Json& reply) {
            auto id = ZRAPIOutbox::cardResultIdOfReply(reply);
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
                    result->uploadStatus = ZRUploadStatus::kUploaded;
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
    // A run's upload states have the same numbers as a card result's.
    auto repair = [&](const CardPtr& card, const auto& result) {
        if (!result) return;
        if (result->uploadStatus == ZRUploadStatus::kUploading)
            ds.updateObject(result, [&] { result->uploadStatus = ZRUploadStatus::kFailed; });
        if (!card->punchSucceed && result->uploadStatus == ZRUploadStatus::kUploaded)
            ds.updateObject(card, [&] { card->punchSucceed = true; });
    };
    for (auto& card : allCalendarCards()) {
        if (card->isRunCard()) repair(card, card->runResult);
        else repair(card, card->cardResult);
    }
}
