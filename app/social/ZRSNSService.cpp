#include "app/social/ZRSNSService.h"

#include "app/Category/DictionaryHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/social/ZRUnreadMessage.h"
#include "phone/foundation/NotificationCenter.h"

ZRSNSService& ZRSNSService::sharedService() {
    static ZRSNSService service;
    return service;
}

void ZRSNSService::installInDataService() {
    ZRDataService::sharedService().registerRecordTypes({&ZRUnreadMessage::schema()});
}

void ZRSNSService::handleJPushMessage(const phone::Json& userInfo) {
    auto extras = DictionaryHelper::zr_dictionaryForKey(userInfo, "extras");
    if (!extras) return;
    auto type = DictionaryHelper::zr_stringForKey(*extras, "type");
    if (!type || (*type != "like" && *type != "follow")) return;
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return;
    auto store = ds.database();
    const int64_t count = DictionaryHelper::zr_intForKey(*extras, "allNew");
    if (auto row = store->objects<ZRUnreadMessage>().where("type == %@", *type).first()) {
        ds.updateObject(row, [&] {
            row->count = count;
            row->date = phone::Date::now();
        });
    } else {
        auto message = std::make_shared<ZRUnreadMessage>();
        message->type = *type;
        message->count = count;
        message->date = phone::Date::now();
        ds.addObject(message);
    }
    phone::NotificationCenter::defaultCenter().post(kNewMessageNotification);
}
