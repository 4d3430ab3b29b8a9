#pragma once
// One finished API call in the user's database, for the developer's debug screens. Secrets
// never reach it (see ZRHTTPManager::addDebugInfoWithURL).
#include <optional>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/store/Object.h"
#include "phone/store/Schema.h"

class ZRAPIDebugInfo : public phone::Object {
    PHONE_RECORD(ZRAPIDebugInfo)
public:
    ZRAPIDebugInfo();
    std::string resultId;                  // primary key; a new record identifier by default
    std::string domain;                    // the server at the time of the call
    std::string url;                       // the URL without the server: path and query
    std::optional<std::string> params;     // compact JSON of the caller's parameters
    std::optional<std::string> response;   // compact JSON of the reply, or the transport error
    bool succeed = false;
    phone::Date date;

    static const phone::Schema& schema();
};
