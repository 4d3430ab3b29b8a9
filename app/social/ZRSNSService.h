#pragma once
// The social service. This holds what the app delegate hands it: pushed message counters and
// the account id of an invitation link; the follow, fan, like and ranking calls belong here too.
#include <optional>
#include <string>

#include "phone/foundation/Json.h"

class ZRSNSService {
public:
    static constexpr const char* kNewMessageNotification = "ZRSNSNewMessageNotification";

    static ZRSNSService& sharedService();
    // Registers the unread counters with the user's database (before the first login).
    static void installInDataService();

    // A custom push message's user info: when its "extras" carry the type "like" or "follow" and
    // a user is logged in, that type's counter becomes the extras' "allNew" (-1 when absent)
    // with the date now, and ZRSNSNewMessageNotification is posted.
    void handleJPushMessage(const phone::Json& userInfo);

    const std::optional<std::string>& invitationAccountID() const { return invitationAccountID_; }
    void setInvitationAccountID(std::optional<std::string> id) { invitationAccountID_ = std::move(id); }

private:
    ZRSNSService() = default;
    std::optional<std::string> invitationAccountID_;
};
