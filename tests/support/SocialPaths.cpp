/*
 * Answers the social requests from four tables in the double's database, which hold the whole
 * state between requests. A handler reads its parameters with socialInt and socialText, changes
 * rows or collects account ids in SQL order, and lets socialUser turn each id into what the asking
 * user sees; socialPage does this for one page of a longer list. Tests fill the same tables
 * through addSocialUser and addFollow, before or after installSocialPaths, since each of them
 * creates the tables first. The handlers capture the double by reference, so it must stay in place
 * while it serves.
 */
#include "tests/support/SocialPaths.h"

#include <algorithm>
#include <atomic>

namespace zestrel::testing {

namespace {
using Json = phone::Json;

// Safe to repeat: tables already there keep their rows. Follows are unique per pair, which
// addFollow relies on; likes have no such rule, so the like handler checks for itself.
void socialPathsSchema(ApiDouble& api) {
    api.db().exec("CREATE TABLE IF NOT EXISTS social_users(accountId TEXT PRIMARY KEY, nickName TEXT, "
                  "listValue INTEGER DEFAULT 0, profile TEXT, seq INTEGER)");
    api.db().exec("CREATE TABLE IF NOT EXISTS social_follows(follower TEXT, followee TEXT, seq INTEGER, "
                  "UNIQUE(follower, followee))");
    api.db().exec("CREATE TABLE IF NOT EXISTS social_likes(liker TEXT, likee TEXT, seq INTEGER)");
    api.db().exec("CREATE TABLE IF NOT EXISTS social_together(owner TEXT, companion TEXT)");
}

// Takes a number or its text, so 2 and "2" are the same page. Text that does not start with a
// number gives 0, not the fallback; a missing key, a fraction, a boolean or null gives the
// fallback.
int64_t socialInt(const Json& params, const char* key, int64_t fallback) {
    if (!params.is_object() || !params.contains(key)) return fallback;
    const Json& v = params[key];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) return std::atoll(v.get<std::string>().c_str());
    return fallback;
}

// Empty stands for missing as well as for a value that is not text, so an account id sent as a
// number counts as none.
std::string socialText(const Json& params, const char* key) {
    if (!params.is_object() || !params.contains(key) || !params[key].is_string()) return {};
    return params[key].get<std::string>();
}

// One direction only: whether a follows b. Mutual friends need both calls.
bool socialFollows(ApiDouble& api, const std::string& a, const std::string& b) {
    return api.db().queryOne("SELECT 1 AS x FROM social_follows WHERE follower = ? AND followee = ?", {a, b}).has_value();
}

// The query must name its count n and have exactly one placeholder, for the id.
int64_t socialCount(ApiDouble& api, const std::string& sql, const std::string& id) {
    auto row = api.db().queryOne(sql, {id});
    return row ? (*row)["n"].get<int64_t>() : 0;
}

// The user as `viewer` sees him.
Json socialUser(ApiDouble& api, const std::string& viewer, const std::string& id) {
    auto row = api.db().queryOne("SELECT profile FROM social_users WHERE accountId = ?", {id});
    // An id with no row still gives a user, made of the id and the relation fields alone, so a
    // follow or like from an account never added can be listed. The fields set below replace any
    // of the same name in the stored profile.
    Json user = row ? Json::parse((*row)["profile"].get<std::string>()) : Json::object();
    user["accountId"] = id;
    const bool iFollow = socialFollows(api, viewer, id), followsMe = socialFollows(api, id, viewer);
    // 3 is mutual, 1 only the viewer follows, 2 only the other follows, 0 neither. If A follows B
    // and B does not follow back, A sees 1 on B, and B sees 2 on A.
    user["isFollow"] = iFollow && followsMe ? 3 : iFollow ? 1 : followsMe ? 2 : 0;
    user["followed"] = socialCount(api, "SELECT COUNT(*) AS n FROM social_follows WHERE follower = ?", id);
    user["beFollow"] = socialCount(api, "SELECT COUNT(*) AS n FROM social_follows WHERE followee = ?", id);
    user["beLike"] = socialCount(api, "SELECT COUNT(*) AS n FROM social_likes WHERE likee = ?", id);
    user["isLike"] = api.db()
                         .queryOne("SELECT 1 AS x FROM social_likes WHERE liker = ? AND likee = ?", {viewer, id})
                         .has_value();
    return user;
}

// One page of the ids, as the list replies give it.
ApiReply socialPage(ApiDouble& api, const std::string& viewer, const std::vector<std::string>& ids, int64_t page,
                    const char* key) {
    // Rounds up, with at least one page: 41 ids give (41 + 19) / 20 = 3, and none gives 1.
    const int64_t pages = std::max<int64_t>(1, (static_cast<int64_t>(ids.size()) + kSocialPageSize - 1) / kSocialPageSize);
    Json users = Json::array();
    if (page >= 1) {
        // Page 2 of 41 ids covers indexes 20 to 39 and page 3 only 40. A page past the end, or
        // below 1, gets an empty list but still the full totals.
        for (size_t i = (page - 1) * kSocialPageSize; i < ids.size() && i < static_cast<size_t>(page * kSocialPageSize); ++i) {
            users.push_back(socialUser(api, viewer, ids[i]));
        }
    }
    ApiReply reply = ApiReply::ok(nullptr);
    reply.body[key] = users;
    reply.body["allUser"] = ids.size();
    reply.body["page_num"] = page;
    reply.body["allpageNum"] = pages;
    return reply;
}

// Keeps the query's order, which decides both paging and ranking. Queries call their column id,
// the default here.
std::vector<std::string> socialIds(ApiDouble& api, const std::string& sql, const std::vector<Json>& args,
                                   const char* column = "id") {
    std::vector<std::string> ids;
    for (const Json& row : api.db().query(sql, args)) ids.push_back(row[column].get<std::string>());
    return ids;
}

// One counter for users, follows and likes, shared by every double in the process. Only the order
// of the numbers matters: they can have gaps, as an ignored follow uses one up too. Atomic, so
// calls from two threads get different numbers.
int64_t socialSeq() {
    static std::atomic<int64_t> seq{1};
    return seq++;
}
}  // namespace

void addSocialUser(ApiDouble& api, const std::string& accountId, const Json& profile) {
    socialPathsSchema(api);
    // The name and list value are copied into columns so that SQL can search and sort by them; the
    // profile stays whole for socialUser. Adding an account again replaces its row and gives it a
    // new seq, which moves it behind the others in search results.
    api.db().exec("INSERT OR REPLACE INTO social_users(accountId, nickName, listValue, profile, seq) VALUES (?, ?, ?, ?, ?)",
                  {accountId, socialText(profile, "nickName"), socialInt(profile, "listValue", 0), profile.dump(),
                   socialSeq()});
}

void addFollow(ApiDouble& api, const std::string& follower, const std::string& followee) {
    socialPathsSchema(api);
    // A follow that exists is left as it is, with its old seq, so repeating it does not move it to
    // the top of the newest-first lists. Neither account needs a row in social_users.
    api.db().exec("INSERT OR IGNORE INTO social_follows(follower, followee, seq) VALUES (?, ?, ?)",
                  {follower, followee, socialSeq()});
}

void installSocialPaths(ApiDouble& api) {
    socialPathsSchema(api);
    auto path = [](const char* p) { return ApiDouble::userAPI(p); };

    // The search sends no token of its own: the envelope's identifies the viewer when there is one.
    api.on(path("searchUser.shtml"), [&api](const ApiRequest& req) {
        const std::string nick = socialText(req.params, "nick_name");
        if (nick.empty()) return ApiReply::status(0, "请输入昵称");
        // instr looks for the text as it stands, so % and _ are not wildcards as they would be
        // with LIKE.
        auto ids = socialIds(api, "SELECT accountId AS id FROM social_users WHERE instr(nickName, ?) > 0 ORDER BY seq",
                             {nick});
        return socialPage(api, req.userId, ids, socialInt(req.params, "page_num", 1), "userInfos");
    });
    api.allowWithoutToken(path("searchUser.shtml"));

    api.on(path("recommendUser.shtml"), [&api](const ApiRequest& req) {
        // The ten users added first, without the viewer. Those he already follows stay in, marked
        // by isFollow.
        auto ids = socialIds(api, "SELECT accountId AS id FROM social_users WHERE accountId <> ? ORDER BY seq LIMIT 10",
                             {req.userId});
        ApiReply reply = ApiReply::ok(nullptr);
        reply.body["users"] = Json::array();
        for (const auto& id : ids) reply.body["users"].push_back(socialUser(api, req.userId, id));
        return reply;
    });

    api.on(path("userfollow.shtml"), [&api](const ApiRequest& req) {
        const std::string other = socialText(req.params, "follow_accountId");
        if (other.empty() || other == req.userId) return ApiReply::status(0, "不能关注自己");
        // Only type 0 follows; any other number, or none at all (-1), unfollows.
        if (socialInt(req.params, "type", -1) == 0) {
            addFollow(api, req.userId, other);
        } else {
            api.db().exec("DELETE FROM social_follows WHERE follower = ? AND followee = ?", {req.userId, other});
        }
        ApiReply reply = ApiReply::ok(nullptr);
        // Read again after the change, so it tells the new relation: unfollowing someone who
        // follows back turns 3 into 2.
        reply.body["status"] = socialUser(api, req.userId, other)["isFollow"];
        return reply;
    });

    api.on(path("userfollowList.shtml"), [&api](const ApiRequest& req) {
        // Type 1 lists those who follow the user, anything else those he follows, newest first.
        const bool fans = socialInt(req.params, "type", 0) == 1;
        auto ids = fans ? socialIds(api, "SELECT follower AS id FROM social_follows WHERE followee = ? ORDER BY seq DESC",
                                    {req.userId})
                        : socialIds(api, "SELECT followee AS id FROM social_follows WHERE follower = ? ORDER BY seq DESC",
                                    {req.userId});
        return socialPage(api, req.userId, ids, socialInt(req.params, "page_num", 1), "users");
    });

    api.on(path("usernewfollowlikeList.shtml"), [&api](const ApiRequest& req) {
        // New means the latest 20, likers for type 1 and fans otherwise. Nothing records what was
        // seen, so asking again gives the same list, and allNew is never above 20.
        const bool likes = socialInt(req.params, "type", 0) == 1;
        auto ids = likes ? socialIds(api, "SELECT liker AS id FROM social_likes WHERE likee = ? ORDER BY seq DESC LIMIT 20",
                                     {req.userId})
                         : socialIds(api, "SELECT follower AS id FROM social_follows WHERE followee = ? ORDER BY seq DESC LIMIT 20",
                                     {req.userId});
        ApiReply reply = ApiReply::ok(nullptr);
        reply.body["users"] = Json::array();
        for (const auto& id : ids) reply.body["users"].push_back(socialUser(api, req.userId, id));
        reply.body["allNew"] = ids.size();
        return reply;
    });

    api.on(path("userfollowAllList.shtml"), [&api](const ApiRequest& req) {
        auto ids = socialIds(api, "SELECT followee AS id FROM social_follows WHERE follower = ? ORDER BY seq", {req.userId});
        ApiReply reply = ApiReply::ok(nullptr);
        reply.body["users"] = Json::array();
        for (const auto& id : ids) reply.body["users"].push_back(socialUser(api, req.userId, id));
        return reply;
    });

    api.on(path("userEachFollowList.shtml"), [&api](const ApiRequest& req) {
        // Pairs each follow of the user's with the same follow the other way round, so only mutual
        // ones remain. As a pair of accounts is unique in the table, a friend comes up once.
        auto ids = socialIds(api,
                             "SELECT a.followee AS id FROM social_follows a JOIN social_follows b ON b.follower = "
                             "a.followee AND b.followee = a.follower WHERE a.follower = ? ORDER BY a.seq",
                             {req.userId});
        ApiReply reply = socialPage(api, req.userId, ids, socialInt(req.params, "page_num", 1), "users");
        // At the top of this reply isFollow is the number of accounts the user follows, not the 0
        // to 3 relation it is inside each user.
        reply.body["isFollow"] = socialCount(api, "SELECT COUNT(*) AS n FROM social_follows WHERE follower = ?", req.userId);
        reply.body["beFollow"] = socialCount(api, "SELECT COUNT(*) AS n FROM social_follows WHERE followee = ?", req.userId);
        return reply;
    });

    api.on(path("likeUser.shtml"), [&api](const ApiRequest& req) {
        const std::string other = socialText(req.params, "like_accountId");
        if (other.empty()) return ApiReply::status(0, "参数错误");
        // Keeps one like per pair of accounts, so beLike counts different likers.
        if (api.db().queryOne("SELECT 1 AS x FROM social_likes WHERE liker = ? AND likee = ?", {req.userId, other})) {
            return ApiReply::status(0, "今天已经赞过了");
        }
        api.db().exec("INSERT INTO social_likes(liker, likee, seq) VALUES (?, ?, ?)", {req.userId, other, socialSeq()});
        ApiReply reply = ApiReply::ok(nullptr);
        // Here isLike is the other user's number of likes, while in a user object it is true or
        // false.
        reply.body["isLike"] = socialCount(api, "SELECT COUNT(*) AS n FROM social_likes WHERE likee = ?", other);
        return reply;
    });

    api.on(path("likeuserList.shtml"), [&api](const ApiRequest& req) {
        auto ids = socialIds(api, "SELECT liker AS id FROM social_likes WHERE likee = ? ORDER BY seq DESC", {req.userId});
        return socialPage(api, req.userId, ids, socialInt(req.params, "page_num", 1), "likes");
    });

    api.on(path("togetherUser.shtml"), [&api](const ApiRequest& req) {
        const Json ids = req.params.value("together_accountId", Json());
        // Type 0, the default, replaces the whole list of companions: the old rows go first, then
        // the ids sent are added, so an empty array clears it. Another type takes a single id and
        // removes that companion alone.
        if (socialInt(req.params, "type", 0) == 0) {
            api.db().exec("DELETE FROM social_together WHERE owner = ?", {req.userId});
            if (ids.is_array()) {
                for (const auto& id : ids) {
                    if (id.is_string()) api.db().exec("INSERT INTO social_together(owner, companion) VALUES (?, ?)", {req.userId, id});
                }
            }
        } else if (ids.is_string()) {
            api.db().exec("DELETE FROM social_together WHERE owner = ? AND companion = ?", {req.userId, ids});
        }
        return ApiReply::ok(nullptr);
    });

    api.on(path("userList.shtml"), [&api](const ApiRequest& req) {
        auto ids = socialIds(api, "SELECT accountId AS id FROM social_users ORDER BY listValue DESC, seq", {});
        ApiReply reply = socialPage(api, req.userId, ids, socialInt(req.params, "page_num", 1), "boards");
        // Ranks go on across pages: page 2 starts from 20, so its first user gets 21. This holds
        // because socialPage cuts the same ordered ids; equal list values are ranked by seq.
        int64_t rank = (socialInt(req.params, "page_num", 1) - 1) * kSocialPageSize;
        for (auto& user : reply.body["boards"]) user["ranking"] = ++rank;
        auto mine = std::find(ids.begin(), ids.end(), req.userId);
        if (mine != ids.end()) {
            Json me = socialUser(api, req.userId, req.userId);
            // Taken from the full list, so the user's own rank comes with whichever page he asks
            // for: index 24 gives 25, the same as the fifth row of page 2. A user without a row
            // gets no "mine".
            me["ranking"] = (mine - ids.begin()) + 1;
            reply.body["mine"] = me;
        }
        reply.body["message"] = "连续打卡天数排行";
        return reply;
    });

    api.on(path("lookUserInfo.shtml"), [&api](const ApiRequest& req) {
        const std::string id = socialText(req.params, "accountId");
        // An unknown account is a success without userInfo. The check is needed because socialUser
        // would build a user for any id.
        if (!api.db().queryOne("SELECT 1 AS x FROM social_users WHERE accountId = ?", {id})) return ApiReply::ok(nullptr);
        ApiReply reply = ApiReply::ok(nullptr);
        reply.body["userInfo"] = socialUser(api, req.userId, id);
        return reply;
    });
}

}  // namespace zestrel::testing
