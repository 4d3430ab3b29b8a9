// The app's reading of a server reply over any body: the JSON parse, "result"."status" and
// "msg", a check-in's "card_result_id", the debug log's redacted copy, the dictionary helper's
// lenient readings of "data", and the reply's records through the mapper.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/HttpStatus.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRCommonCard.h"
#include "app/Records/ZRCustomCard.h"
#include "app/Records/ZRSyncInfo.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "fuzz/FuzzCheck.h"
#include "phone/foundation/Json.h"
#include "phone/foundation/Logger.h"
#include "phone/store/JsonMapper.h"

namespace {

template <class T>
void mapRecords(const phone::Json& value) {
    if (value.is_array()) {
        for (const auto& record : phone::JsonMapper::arrayFromJson<T>(value)) phone::JsonMapper::toJson(*record);
    } else if (auto record = phone::JsonMapper::fromJson<T>(value)) {
        phone::JsonMapper::toJson(*record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Read as the app reads a reply; its lines for numbers read as null would fill the output.
    static const bool quiet = (phone::Logger::shared().removeAllSinks(), true);
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const phone::Json reply = phone::parseJsonReply(body, "fuzz");
    if (reply.is_discarded()) return 0;
    HttpStatus::statusCode(reply);
    HttpStatus::statusMessage(reply);
    ZRAPIOutbox::cardResultIdOfReply(reply);
    const phone::Json redacted = ZRHTTPManager::redacted(reply);
    FUZZ_CHECK(redacted.type() == reply.type());
    redacted.dump(-1, ' ', false, phone::Json::error_handler_t::replace);

    if (!reply.is_object()) return 0;
    for (const char* key : {"data", "list", "result"}) {
        DictionaryHelper::zr_stringForKey(reply, key);
        DictionaryHelper::zr_boolForKey(reply, key);
        DictionaryHelper::zr_intForKey(reply, key);
        DictionaryHelper::zr_doubleForKey(reply, key);
        DictionaryHelper::zr_arrayForKey(reply, key);
        DictionaryHelper::zr_dictionaryForKey(reply, key);
    }
    auto found = reply.find("data");
    if (found == reply.end()) return 0;
    const phone::Json& payload = *found;
    mapRecords<ZRCalendarCard>(payload);
    mapRecords<ZRCardResult>(payload);
    mapRecords<ZRCommonCard>(payload);
    mapRecords<ZRCustomCard>(payload);
    mapRecords<ZRSyncInfo>(payload);
    mapRecords<ZRWalkResult>(payload);
    mapRecords<ZRWeightResult>(payload);
    if (payload.is_object()) {
        for (auto it = payload.begin(); it != payload.end(); ++it) {
            DictionaryHelper::zr_intForKey(payload, it.key());
            DictionaryHelper::zr_doubleForKey(payload, it.key());
            DictionaryHelper::zr_stringForKey(payload, it.key());
        }
    }
    return 0;
}
