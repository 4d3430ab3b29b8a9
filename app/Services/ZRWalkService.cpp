#include "app/Services/ZRWalkService.h"

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZREnergyService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRDailyCard.h"
#include "app/cards/ZRWalkResult.h"

ZRWalkService& ZRWalkService::sharedService() {
    static ZRWalkService service;
    return service;
}

std::shared_ptr<ZRDailyCard> ZRWalkService::dailyCard() {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return nullptr;
    return ds.database()->objectForPrimaryKey<ZRDailyCard>(std::string(ZRCalendarCard::kWalkCardId));
}

int64_t ZRWalkService::currentTargetValue() {
    auto daily = dailyCard();
    return daily && daily->targetValue > 0 ? daily->targetValue : kDefaultTargetValue;
}

void ZRWalkService::setWalkDailCardEnable(bool enable) {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return;
    auto daily = dailyCard();
    if (!daily) {
        daily = std::make_shared<ZRDailyCard>();
        daily->targetValue = kDefaultTargetValue;
        daily->beginTime = phone::Date::now();
    }
    ds.updateObject(daily, [&] { daily->enable = enable; });
}

void ZRWalkService::uploadWalkResultWithCard(const std::shared_ptr<ZRCalendarCard>& card) {
    if (!card || !card->walkResult) return;
    auto result = card->walkResult;
    phone::Json params = {{"card_id", "1"},          {"result", result->currentValue},
                          {"plan_result", result->targetValue}, {"kcal", 0},
                          {"duration", 0},             {"start_date", result->date},
                          {"end_date", result->date}};
    // The gateway calls this block only for a reply whose status says success; that is what
    // accepts the upload, as for every other call.
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card/result/common"), params, [this, card, result](const phone::Json& reply) {
            if (result->isInvalidated()) return;
            std::string serverId;
            phone::Json game;
            auto data = reply.find("data");
            if (data != reply.end() && data->is_object()) {
                auto id = data->find("card_result_id");
                if (id != data->end() && id->is_string()) serverId = id->get<std::string>();
                else if (id != data->end() && id->is_number()) serverId = std::to_string(id->get<int64_t>());
                auto g = data->find("game_result");
                if (g != data->end() && g->is_object()) game = *g;
            }
            ZRDataService::sharedService().updateObject(result, [&] {
                if (!serverId.empty()) result->serverResultId = serverId;
                if (lastUploadDate_ && lastUploadDate_->timeIntervalSince(result->beginDate) > 86400)
                    result->uploadSucceed = true;
            });
            if (!game.is_null() &&
                ZRDateHelper::sharedHelper().dateIsTheSameDayThan(result->beginDate, phone::Date::now()))
                ZREnergyService::sharedService().handleEnergyWithCard(card, game, ZREnergyService::kWalk);
        });
}
