#include "app/social/ZRSNSService.h"

#include <algorithm>

#include "app/Category/DictionaryHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Records/ZRUnreadMessage.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"

namespace {
std::vector<std::shared_ptr<ZRSNSUser>> snsServiceUsers(const phone::Json& reply, const char* key) {
    std::vector<std::shared_ptr<ZRSNSUser>> users;
    if (!reply.is_object() || !reply.contains(key) || !reply[key].is_array()) return users;
    for (const auto& element : reply[key]) {
        if (auto user = ZRSNSUser::fromJson(element)) users.push_back(user);
    }
    return users;
}

ZRSNSSearchResult snsServicePage(const phone::Json& reply, const char* key) {
    ZRSNSSearchResult result;
    result.users = snsServiceUsers(reply, key);
    result.allUserCount = DictionaryHelper::zr_intForKey(reply, "allUser");
    result.pageNumber = DictionaryHelper::zr_intForKey(reply, "page_num");
    result.allPageNumber = DictionaryHelper::zr_intForKey(reply, "allpageNum");
    return result;
}

ZRSNSSearchResult snsServiceWhole(const phone::Json& reply, const char* key) {
    ZRSNSSearchResult result;
    result.users = snsServiceUsers(reply, key);
    result.allUserCount = static_cast<int64_t>(result.users.size());
    result.pageNumber = 1;
    result.allPageNumber = 1;
    return result;
}

std::optional<std::string> snsServiceCompanionsPath() {
    auto folder = ZRDataService::sharedService().currentUserPath();
    if (!folder) return std::nullopt;
    return phone::AppFolders::join(*folder, ZRSNSService::kCompanionsFileName);
}
}  // namespace

ZRSNSService& ZRSNSService::sharedService() {
    static ZRSNSService service;
    return service;
}

void ZRSNSService::installInDataService() {
    ZRDataService::sharedService().registerRecordTypes({&ZRUnreadMessage::schema()});
}

void ZRSNSService::reset() {
    userCache_.clear();
    cacheAllFollowResult_.reset();
    lastCacheAllFollowDate_.reset();
    invitationAccountID_.reset();
}

void ZRSNSService::post(const std::string& path, phone::Json params, std::function<void(const phone::Json&)> success,
                        Failure failure, bool withToken) {
    if (withToken) params["token"] = ZRHTTPManager::sharedManager().token();
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::userAPIWithString(path), params, std::move(success),
                                               [failure](const phone::Error& error) {
                                                   if (failure) failure(error);
                                               });
}

void ZRSNSService::listRequest(const std::string& path, phone::Json params, const char* listKey,
                               ResultSuccess success, Failure failure) {
    post(path, std::move(params), [success, listKey](const phone::Json& reply) {
        if (success) success(snsServicePage(reply, listKey));
    }, std::move(failure));
}

void ZRSNSService::dropCachesForUser(const std::string& accountId) {
    cacheAllFollowResult_.reset();
    lastCacheAllFollowDate_.reset();
    userCache_.erase(accountId);
}

void ZRSNSService::searchUserWithParams(const phone::Json& params, ResultSuccess success, Failure failure) {
    phone::Json sent = params.is_object() ? params : phone::Json::object();
    sent.erase("token");
    post("searchUser.shtml", sent, [success](const phone::Json& reply) {
        if (success) success(snsServicePage(reply, "userInfos"));
    }, std::move(failure), false);
}

void ZRSNSService::getRecommendListWithSuccess(ResultSuccess success, Failure failure) {
    post("recommendUser.shtml", phone::Json::object(), [success](const phone::Json& reply) {
        if (success) success(snsServiceWhole(reply, "users"));
    }, std::move(failure));
}

void ZRSNSService::followUser(const std::shared_ptr<ZRSNSUser>& user, StatusSuccess success, Failure failure) {
    if (!user) return;
    const std::string id = user->accountId;
    post("userfollow.shtml", {{"type", 0}, {"follow_accountId", id}}, [this, id, success, failure](const phone::Json& reply) {
        if (!reply.is_object() || !reply.contains("status")) {
            if (failure) failure(phone::Error("Zestrel API Error", -1, "服务器开小差"));
            return;
        }
        dropCachesForUser(id);
        if (!success) return;
        success(DictionaryHelper::zr_intForKey(reply, "status"));
        phone::NotificationCenter::defaultCenter().post(kFollowChangeNotification, std::any(int64_t(0)));
    }, failure);
}

void ZRSNSService::unFollowUser(const std::shared_ptr<ZRSNSUser>& user, StatusSuccess success, Failure failure) {
    if (!user) return;
    const std::string id = user->accountId;
    post("userfollow.shtml", {{"type", 1}, {"follow_accountId", id}}, [this, id, success](const phone::Json& reply) {
        dropCachesForUser(id);
        if (!success) return;
        success(DictionaryHelper::zr_intForKey(reply, "status"));
        phone::NotificationCenter::defaultCenter().post(kFollowChangeNotification, std::any(int64_t(1)));
        // Someone no longer followed also leaves the companions on the map.
        auto current = companions();
        auto kept = current;
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& u) { return u->accountId == id; }),
                   kept.end());
        if (kept.size() != current.size()) togetherWithUsers(kept, [] {}, [](const phone::Error&) {});
    }, failure);
}

void ZRSNSService::getFollowListWithPageNumber(int64_t page, ResultSuccess success, Failure failure) {
    listRequest("userfollowList.shtml", {{"type", 0}, {"page_num", page}}, "users", std::move(success), std::move(failure));
}

void ZRSNSService::getFanListWithPageNumber(int64_t page, ResultSuccess success, Failure failure) {
    listRequest("userfollowList.shtml", {{"type", 1}, {"page_num", page}}, "users", std::move(success), std::move(failure));
}

void ZRSNSService::newListRequest(int type, ResultSuccess success, Failure failure) {
    post("usernewfollowlikeList.shtml", {{"type", type}}, [success](const phone::Json& reply) {
        ZRSNSSearchResult result;
        result.users = snsServiceUsers(reply, "users");
        result.allUserCount = DictionaryHelper::zr_intForKey(reply, "allNew");
        if (success) success(result);
    }, std::move(failure));
}

void ZRSNSService::getNewFanListWithSuccess(ResultSuccess success, Failure failure) {
    newListRequest(0, std::move(success), std::move(failure));
}

void ZRSNSService::getNewLikeListWithSuccess(ResultSuccess success, Failure failure) {
    newListRequest(1, std::move(success), std::move(failure));
}

void ZRSNSService::getAllFollowListWithSuccess(ResultSuccess success, Failure failure) {
    if (cacheAllFollowResult_ && lastCacheAllFollowDate_ && success &&
        phone::Date::now().timeIntervalSince(*lastCacheAllFollowDate_) < kCacheSeconds) {
        success(*cacheAllFollowResult_);
        return;
    }
    post("userfollowAllList.shtml", phone::Json::object(), [this, success](const phone::Json& reply) {
        cacheAllFollowResult_ = snsServiceWhole(reply, "users");
        lastCacheAllFollowDate_ = phone::Date::now();
        if (success) success(*cacheAllFollowResult_);
    }, std::move(failure));
}

void ZRSNSService::getFriendsListWithPageNumber(int64_t page, ResultSuccess success, Failure failure) {
    post("userEachFollowList.shtml", {{"page_num", page}}, [success](const phone::Json& reply) {
        ZRSNSSearchResult result = snsServicePage(reply, "users");
        if (reply.contains("isFollow") && !reply["isFollow"].is_null()) result.userInfo["followCount"] = reply["isFollow"];
        if (reply.contains("beFollow") && !reply["beFollow"].is_null()) result.userInfo["fansCount"] = reply["beFollow"];
        if (success) success(result);
    }, std::move(failure));
}

void ZRSNSService::likeUser(const std::shared_ptr<ZRSNSUser>& user, StatusSuccess success, Failure failure) {
    if (!user) return;
    const std::string id = user->accountId;
    post("likeUser.shtml", {{"like_accountId", id}}, [this, id, success](const phone::Json& reply) {
        userCache_.erase(id);
        if (success) success(DictionaryHelper::zr_intForKey(reply, "isLike"));
    }, std::move(failure));
}

void ZRSNSService::getLikeListWithPageNumber(int64_t page, ResultSuccess success, Failure failure) {
    listRequest("likeuserList.shtml", {{"type", 1}, {"page_num", page}}, "likes", std::move(success), std::move(failure));
}

const std::vector<std::string>& ZRSNSService::companionKeys() {
    static const std::vector<std::string> keys = {"accountId", "nickName", "sex", "userFace", "cityId",
                                                  "nextCityId", "cityName", "nextCityName", "vDistance"};
    return keys;
}

void ZRSNSService::togetherWithUsers(const std::vector<std::shared_ptr<ZRSNSUser>>& users,
                                     std::function<void()> success, Failure failure) {
    phone::Json ids = phone::Json::array();
    for (const auto& u : users) ids.push_back(u->accountId);
    post("togetherUser.shtml", {{"together_accountId", ids}, {"type", 0}}, [users, success](const phone::Json&) {
        auto sorted = users;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->vDistance < b->vDistance; });
        phone::Json list = phone::Json::array();
        for (const auto& u : sorted) {
            // Only what the map reads: a companion's phone number or other profile fields the
            // server sent stay off the disk.
            const phone::Json whole = u->toJson();
            phone::Json entry = phone::Json::object();
            for (const auto& key : companionKeys()) {
                if (whole.contains(key)) entry[key] = whole[key];
            }
            list.push_back(entry);
        }
        if (auto path = snsServiceCompanionsPath()) {
            try {
                phone::AppFolders::writeFileAtomically(*path, phone::Json{{"show_friends", list}}.dump());
            } catch (const phone::Exception& e) {
                phone::Logger::shared().error("同行好友保存失败: " + e.error().description());
            }
        }
        phone::NotificationCenter::defaultCenter().post(kTogetherChangeNotification);
        if (success) success();
    }, std::move(failure));
}

void ZRSNSService::cancelTogetherWithUser(const std::shared_ptr<ZRSNSUser>& user, std::function<void()> success,
                                          Failure failure) {
    if (!user) return;
    post("togetherUser.shtml", {{"together_accountId", user->accountId}, {"type", 1}}, [success](const phone::Json&) {
        if (success) success();
    }, std::move(failure));
}

std::vector<std::shared_ptr<ZRSNSUser>> ZRSNSService::companions() const {
    std::vector<std::shared_ptr<ZRSNSUser>> users;
    auto path = snsServiceCompanionsPath();
    if (!path || !phone::AppFolders::fileExists(*path)) return users;
    phone::Json file = phone::parseJsonText(phone::AppFolders::readFile(*path));
    return snsServiceUsers(file, "show_friends");
}

void ZRSNSService::getRankListWithWithPageNumber(int64_t page, std::function<void(const ZRSNSRankResult&)> success,
                                                 Failure failure) {
    post("userList.shtml", {{"page_num", page}}, [success](const phone::Json& reply) {
        ZRSNSRankResult result;
        result.users = snsServiceUsers(reply, "boards");
        if (reply.contains("mine") && reply["mine"].is_object()) result.mine = ZRSNSUser::fromJson(reply["mine"]);
        if (auto message = DictionaryHelper::zr_stringForKey(reply, "message")) {
            if (reply["message"].is_string() || reply["message"].is_number()) result.message = *message;
        }
        result.allUserCount = DictionaryHelper::zr_intForKey(reply, "allUser");
        result.pageNumber = DictionaryHelper::zr_intForKey(reply, "page_num");
        result.allPageNumber = DictionaryHelper::zr_intForKey(reply, "allpageNum");
        if (success) success(result);
    }, std::move(failure));
}

void ZRSNSService::getUserInfoWithAccountId(const std::string& accountId, UserSuccess success, Failure failure) {
    auto cached = userCache_.find(accountId);
    if (cached != userCache_.end()) {
        if (phone::Date::now().timeIntervalSince(cached->second.date) < kCacheSeconds) {
            if (success) success(cached->second.user);
            return;
        }
        userCache_.erase(cached);
    }
    post("lookUserInfo.shtml", {{"accountId", accountId}}, [this, accountId, success](const phone::Json& reply) {
        std::shared_ptr<ZRSNSUser> user;
        if (reply.contains("userInfo") && reply["userInfo"].is_object()) user = ZRSNSUser::fromJson(reply["userInfo"]);
        userCache_[accountId] = ZRSNSUserCache{user, phone::Date::now()};
        if (success) success(user);
    }, std::move(failure));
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

int64_t ZRSNSService::unreadMessagCounteWithType(const std::string& type) const {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return 0;
    int64_t sum = 0;
    for (const auto& row : ds.database()->objects<ZRUnreadMessage>().where("type == %@", type)) sum += row->count;
    return sum;
}

int64_t ZRSNSService::allUnreadMessageCount() const {
    return unreadMessagCounteWithType("like") + unreadMessagCounteWithType("follow");
}

void ZRSNSService::resetUnreadMessageCountWithType(const std::string& type) {
    auto& ds = ZRDataService::sharedService();
    if (!ds.isDatabaseOpen()) return;
    auto row = ds.database()->objects<ZRUnreadMessage>().where("type == %@", type).first();
    if (!row) return;
    ds.updateObject(row, [&] {
        row->count = 0;
        row->date = phone::Date::now();
    });
    phone::NotificationCenter::defaultCenter().post(kNewMessageNotification);
}
