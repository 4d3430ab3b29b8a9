/*
 * Keeps one token as a JSON object in protected storage under a fixed record name. No copy is held
 * in memory: token and isStored read the storage at each call, so they see a store or remove at
 * once.
 */
#include "app/Foundation/ZRVisitorToken.h"

#include "phone/foundation/ProtectedStorage.h"

namespace {
constexpr const char* kVisitorTokenRecord = "ZRVisitorToken";
}

std::optional<std::string> ZRVisitorToken::token() {
    auto record = phone::ProtectedStorage::standard().read(kVisitorTokenRecord);
    // The order matters: the record must be known to be an object before its field is looked up.
    if (!record || !record->is_object() || !record->contains("token") || !(*record)["token"].is_string()) return std::nullopt;
    std::string t = (*record)["token"].get<std::string>();
    // An empty token counts as none, so isStored is false after storing one.
    if (t.empty()) return std::nullopt;
    return t;
}

bool ZRVisitorToken::isStored() { return token().has_value(); }

void ZRVisitorToken::store(const std::string& token) {
    phone::ProtectedStorage::standard().save(kVisitorTokenRecord, phone::Json{{"token", token}});
}

void ZRVisitorToken::remove() { phone::ProtectedStorage::standard().remove(kVisitorTokenRecord); }
