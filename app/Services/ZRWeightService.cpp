#include "app/Services/ZRWeightService.h"

#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRCardService.h"
#include "app/cards/ZRCalendarCard.h"
#include "app/cards/ZRWeightResult.h"

ZRWeightService& ZRWeightService::sharedService() {
    static ZRWeightService service;
    return service;
}

void ZRWeightService::rollbackToLastWeight() {
    auto cards = ZRCardService::sharedService().allWeightCards();
    if (cards.empty()) return;
    auto last = cards.back();
    phone::Json params = {{"weight", last->weightResult->currentValue},
                          {"token", ZRHTTPManager::sharedManager().token()}};
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::userAPIWithString("updateWeight.shtml"), params,
                                               [](const phone::Json&) {}, [](const phone::Error&) {});
}
