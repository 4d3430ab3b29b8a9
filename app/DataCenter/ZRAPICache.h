#pragma once
// A request of the card service that the server must still receive; re-sent by
// ZRDataService::checkAPICache. No primary key.
#include <optional>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRAPICache : public phone::Object {
    PHONE_RECORD(ZRAPICache)
public:
    std::string cacheId;  // the resultId of the calendar card the request is about
    std::string url;      // relative API path, for ZRAppConfig::apiWithString ("card/add")
    std::optional<std::string> json;  // the parameters as compact JSON

    // The parameters in memory (not stored); when not set, the parsed `json`.
    phone::Json params() const;
    void setParams(const phone::Json& params);

    static const phone::Schema& schema();

private:
    std::optional<phone::Json> params_;
};
