#pragma once
// Helpers shared by the card service's source files; not for other callers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Records/ZRCommonCard.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"

class ZRCalendarCard;

namespace zrcards {

using CardPtr = std::shared_ptr<ZRCalendarCard>;

// The open user database, or nullptr (without the data service's error log).
inline std::shared_ptr<phone::ObjectStore> db() {
    auto& ds = ZRDataService::sharedService();
    return ds.isDatabaseOpen() ? ds.database() : nullptr;
}

// A check-in's value or a run's distance as the server sends it back: equal but for the last
// digits a round trip through text can change.
inline bool sameAmount(double theirs, double ours) {
    return std::fabs(theirs - ours) <= 1e-6 * std::max(1.0, std::fabs(ours));
}

// Today's day string in the local calendar.
std::string today();

// A text of the reply's "data" object (null-safe); nothing when missing or empty.
std::optional<std::string> replyDataString(const phone::Json& reply, const std::string& key);

// The reply's "data"."game_result" object; null when there is none.
phone::Json gameResultOf(const phone::Json& reply);

// The failure handed on when a successful reply lacks the id the caller needs.
inline phone::Error missingIdError(const std::string& message) {
    return phone::Error(ZRHTTPManager::kAPIErrorDomain, -1, message);
}

// An unsaved common card of a catalogue or custom card at `order`.
template <class Card>
std::shared_ptr<ZRCommonCard> commonCardFrom(const Card& card, int64_t order) {
    auto common = std::make_shared<ZRCommonCard>();
    common->cardId = card.cardId;
    common->name = card.name;
    common->icon = card.icon;
    common->unit = card.unit;
    common->order = order;
    return common;
}

// True, with the failure block (when given) told on the main queue, when no user database is
// open: what the user asks for could not be kept, so nothing is sent.
bool refuseWithoutDatabase(const std::function<void(const phone::Error&)>& failure);

// Switches the walking card on or off through the walk service (kWalkCardEnableNotification);
// false when its setting was refused. True when nobody keeps the setting (no walk service).
bool switchWalkCard(bool enable);

// Whether a failed request's error says the server does not hold what was sent: the request never
// went out (no network), or the server answered with its own refusal. False when it went out and
// its answer was lost (a timeout, a dropped connection, an HTTP error, a reply that does not read):
// the server may hold it.
inline bool serverCannotHold(const phone::Error& error) {
    if (error.domain == ZRHTTPManager::kNetworkErrorDomain) return error.message == ZRHTTPManager::kNotReachableMessage;
    return error.domain == ZRHTTPManager::kAPIErrorDomain && error.code != ZRHTTPManager::kNetworkErrorCode;
}

// POSTs to the card API path.
void post(const std::string& path, const phone::Json& params, ZRHTTPManager::Success success,
          ZRHTTPManager::Failure failure);

}  // namespace zrcards
