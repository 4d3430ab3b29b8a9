// The card service's custom cards: made and deleted on the server, then on the device.
#include "app/Category/DictionaryHelper.h"
#include "app/Services/ZRCardService+Internal.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/store/JsonMapper.h"

using zrcards::commonCardFrom;
using zrcards::db;

// ---------------------------------------------------------------- custom cards

void ZRCardService::addCustomCardWithParams(const phone::Json& params, CustomCardBlock success, FailureBlock failure) {
    if (zrcards::refuseWithoutDatabase(failure)) return;
    zrcards::post(
        "defiontioncard/add", params,
        [params, success, failure](const phone::Json& reply) {
            auto cardId = zrcards::replyDataString(reply, "card_id");
            if (!cardId) {
                if (failure) failure(zrcards::missingIdError(kAddCustomCardFailedMessage));
                return;
            }
            auto card = phone::JsonMapper::fromJson<ZRCustomCard>(params.is_object() ? params : phone::Json::object());
            card->cardId = *cardId;
            // Offered by search and the custom-card lists whether or not it also goes on the panel,
            // as synchronisation later stores it: a card left off the panel must stay findable.
            card->enable = true;
            card->setDate(phone::Date::now());
            auto& ds = ZRDataService::sharedService();
            ds.addOrUpdateObject(card);
            if (DictionaryHelper::zr_boolForKey(params, "is_common")) {
                // The new card comes first on the punch panel.
                if (auto store = db()) {
                    // The records have no key to update by: each moves down as a new record.
                    ds.updateObjectWithBlock([&] {
                        for (auto& c : store->objects<ZRCommonCard>().toVector()) {
                            auto moved = std::make_shared<ZRCommonCard>(*c);
                            moved->order += 1;
                            store->remove(c);
                            store->add(moved);
                        }
                        store->add(commonCardFrom(*card, 0));
                    });
                }
            }
            phone::NotificationCenter::defaultCenter().post(kAddCustomCardNotification);
            if (success) success(card);
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
            phone::Logger::shared().error(kAddCustomCardFailedMessage);
        });
}

void ZRCardService::deleteCustomCard(const std::shared_ptr<ZRCustomCard>& card, SuccessBlock success,
                                     FailureBlock failure) {
    if (!card) return;
    if (zrcards::refuseWithoutDatabase(failure)) return;
    zrcards::post(
        "defiontioncard/delete", {{"card_id", card->cardId}},
        [card, success](const phone::Json&) {
            ZRDataService::sharedService().deleteObject(card);
            if (success) success();
        },
        [failure](const phone::Error& error) {
            if (failure) failure(error);
            phone::Logger::shared().error(kDeleteCustomCardFailedLog);
        });
}
