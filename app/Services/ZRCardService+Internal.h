#pragma once
// Helpers shared by the card service's source files; not for other callers.
#include <memory>
#include <optional>
#include <string>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"

namespace zrcards {

// The open user database, or nullptr (without the data service's error log).
inline std::shared_ptr<phone::ObjectStore> db() {
    auto& ds = ZRDataService::sharedService();
    return ds.isDatabaseOpen() ? ds.database() : nullptr;
}

// A text of the reply's "data" object (null-safe); nothing when missing or empty.
std::optional<std::string> replyDataString(const phone::Json& reply, const std::string& key);

// The failure handed on when a successful reply lacks the id the caller needs.
inline phone::Error missingIdError(const std::string& message) {
    return phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, message);
}

// POSTs to the card API path.
void post(const std::string& path, const phone::Json& params, ZRHTTPManager::Success success,
          ZRHTTPManager::Failure failure);

}  // namespace zrcards
