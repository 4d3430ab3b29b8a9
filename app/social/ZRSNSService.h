#pragma once
// The social layer's one gateway to the user centre and to the social state on the device:
// search, follows, fans, mutual friends, likes, companions on the game map, the ranking and
// single profiles (two 600 s caches), unread counters of pushed social messages, and the
// account id of the last invitation link. Main thread only.
//
// Every server operation POSTs through ZRHTTPManager and, except the search, puts the token in
// its own parameters. Failures reach the caller's failure block unchanged and change nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/social/ZRSNSRankResult.h"
#include "app/social/ZRSNSSearchResult.h"
#include "app/Records/ZRSNSUser.h"
#include "app/social/ZRSNSUserCache.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"

class ZRSNSService {
public:
    static constexpr const char* kNewMessageNotification = "ZRSNSNewMessageNotification";
    static constexpr const char* kFollowChangeNotification = "ZRSNSFollowChangeNotification";
    static constexpr const char* kTogetherChangeNotification = "ZRSNSTogetherChangeNotification";
    static constexpr const char* kCompanionsFileName = "game_friends_show";
    static constexpr double kCacheSeconds = 600;

    using Failure = std::function<void(const phone::Error&)>;
    using ResultSuccess = std::function<void(const ZRSNSSearchResult&)>;
    using StatusSuccess = std::function<void(int64_t)>;
    using UserSuccess = std::function<void(const std::shared_ptr<ZRSNSUser>&)>;

    static ZRSNSService& sharedService();
    // Registers the unread counters with the user's database (before the first login).
    static void installInDataService();

    void searchUserWithParams(const phone::Json& params, ResultSuccess success, Failure failure = nullptr);
    void getRecommendListWithSuccess(ResultSuccess success, Failure failure = nullptr);
    // The reply's "status"; a reply without one fails with "服务器开小差". Both drop the all-follow
    // cache and the user's cached profile, and post ZRSNSFollowChangeNotification (0 follow,
    // 1 unfollow) after a given success block ran. An unfollowed companion leaves the companions.
    void followUser(const std::shared_ptr<ZRSNSUser>& user, StatusSuccess success, Failure failure = nullptr);
    void unFollowUser(const std::shared_ptr<ZRSNSUser>& user, StatusSuccess success, Failure failure = nullptr);
    void getFollowListWithPageNumber(int64_t page, ResultSuccess success, Failure failure = nullptr);
    void getFanListWithPageNumber(int64_t page, ResultSuccess success, Failure failure = nullptr);
    void getNewFanListWithSuccess(ResultSuccess success, Failure failure = nullptr);
    void getNewLikeListWithSuccess(ResultSuccess success, Failure failure = nullptr);
    // Answered from memory for 600 s when a success block is given.
    void getAllFollowListWithSuccess(ResultSuccess success, Failure failure = nullptr);
    void getFriendsListWithPageNumber(int64_t page, ResultSuccess success, Failure failure = nullptr);
    // The reply's "isLike" (the new like count); drops the user's cached profile.
    void likeUser(const std::shared_ptr<ZRSNSUser>& user, StatusSuccess success, Failure failure = nullptr);
    void getLikeListWithPageNumber(int64_t page, ResultSuccess success, Failure failure = nullptr);
    // Sets the companions; on success rewrites the companions file (ascending vDistance) and
    // posts ZRSNSTogetherChangeNotification before the success block.
    void togetherWithUsers(const std::vector<std::shared_ptr<ZRSNSUser>>& users, std::function<void()> success,
                           Failure failure = nullptr);
    void cancelTogetherWithUser(const std::shared_ptr<ZRSNSUser>& user, std::function<void()> success,
                                Failure failure = nullptr);
    void getRankListWithWithPageNumber(int64_t page, std::function<void(const ZRSNSRankResult&)> success,
                                       Failure failure = nullptr);
    // Answered from memory for 600 s; nullptr when the reply has no "userInfo" object.
    void getUserInfoWithAccountId(const std::string& accountId, UserSuccess success, Failure failure = nullptr);

    // The companions as the companions file holds them (file order); empty without a file.
    std::vector<std::shared_ptr<ZRSNSUser>> companions() const;
    // The keys of each companion the game map reads; nothing else of a user reaches the file.
    static const std::vector<std::string>& companionKeys();

    // A custom push message's user info: when its "extras" carry the type "like" or "follow" and
    // a user is logged in, that type's counter becomes the extras' "allNew" (-1 when absent)
    // with the date now, and ZRSNSNewMessageNotification is posted.
    void handleJPushMessage(const phone::Json& userInfo);
    int64_t allUnreadMessageCount() const;
    int64_t unreadMessagCounteWithType(const std::string& type) const;
    void resetUnreadMessageCountWithType(const std::string& type);

    const std::optional<std::string>& invitationAccountID() const { return invitationAccountID_; }
    void setInvitationAccountID(std::optional<std::string> id) { invitationAccountID_ = std::move(id); }

    // Empties both caches and forgets the invitation (tests, logout).
    void reset();

private:
    ZRSNSService() = default;
    void post(const std::string& path, phone::Json params, std::function<void(const phone::Json&)> success,
              Failure failure, bool withToken = true);
    void listRequest(const std::string& path, phone::Json params, const char* listKey, ResultSuccess success,
                     Failure failure);
    // The new fans (type 0) or likes (type 1) with their count "allNew".
    void newListRequest(int type, ResultSuccess success, Failure failure);
    void dropCachesForUser(const std::string& accountId);

    std::map<std::string, ZRSNSUserCache> userCache_;
    std::optional<ZRSNSSearchResult> cacheAllFollowResult_;
    std::optional<phone::Date> lastCacheAllFollowDate_;
    std::optional<std::string> invitationAccountID_;
};
