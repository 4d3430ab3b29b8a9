#pragma once
// The social sharing and login kit: shares texts, web pages and pictures to the chat and blog
// platforms and logs in with a platform account. The platforms' client apps do not exist here,
// so the kit is a local implementation of their contract: it checks what a real kit checks
// (registration, the platform's keys, what each content type needs), records every share in an
// outbox folder (one JSON file per share, its pictures as PNG files beside it) and answers
// with the outcome a test hook or a scenario step chose (success by default).
//
// Keys are taken from the caller (the app reads them from its settings) and kept in memory
// only: they are never logged, written to the outbox or shown. A login's credential token is
// handed to the app and recorded nowhere.
//
// Outcomes arrive on the main run loop, never inside the call: a share reports Begin, then
// one of Success, Fail or Cancel. Main thread only.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"
#include "phone/graphics/Image.h"

namespace phone {

// The kit's platform numbers, used as they are by the app.
enum class SharePlatform : int {
    Unknown = 0,
    SinaWeibo = 1,
    WechatSession = 22,   // a WeChat chat (friends)
    WechatTimeline = 23,  // WeChat moments
    QQFriend = 24,
    WechatFamily = 997,   // keys, client library and login of WeChat
    QQFamily = 998,       // keys, client library and login of QQ
};

// What is shared (the kit's numbers).
enum class ShareContentType : int { Auto = 0, Text = 1, Image = 2, WebPage = 3 };

enum class ShareState : int { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// How a platform may authorise: through its client app, a web page, or both.
enum class ShareAuthType { Both, ClientApp, Web };

// Where a platform's keys and client library are set up: WeChat's and QQ's sub-platforms are
// set up through their family (22, 23 → 997; 24 → 998), every other platform by itself.
SharePlatform shareConfigurationPlatform(SharePlatform platform);
// The platform's name as the kit's own menu shows it ("微信好友", "新浪微博", ...).
std::string sharePlatformName(SharePlatform platform);

// The keys of one platform (family), as the platform's open service issued them.
struct SharePlatformKeys {
    std::string appId;      // WeChat app id, QQ app id, Weibo app key
    std::string appSecret;  // WeChat app secret, QQ app key, Weibo app secret
    std::string redirectURL;
    ShareAuthType authType = ShareAuthType::Both;
};

// Filled by the app during registration, once per configuration platform.
class SharePlatformSetup {
public:
    // The platform's client library is linked in (the kit refuses platforms without it).
    void connectClientLibrary(const std::string& name) { library_ = name; }
    void setKeys(SharePlatformKeys keys) { keys_ = std::move(keys); }

    const std::string& clientLibrary() const { return library_; }
    const std::optional<SharePlatformKeys>& keys() const { return keys_; }

private:
    std::string library_;
    std::optional<SharePlatformKeys> keys_;
};

struct ShareParameters {
    std::string text;
    std::vector<ImagePtr> images;  // the pictures (a web page's thumbnail is the first)
    std::string url;
    std::string title;
    ShareContentType type = ShareContentType::Auto;
    bool useClientShare = false;  // share through the platform's client app (Weibo)
};

// One share the kit was asked for, as written to the outbox.
struct ShareRecord {
    int64_t number = 0;  // 1, 2, ... in the order asked
    SharePlatform platform = SharePlatform::Unknown;
    ShareParameters parameters;  // as asked, without its pictures: they are the outbox's files
    // The pictures as given, while someone else holds them: a decoded share card is some 4 MB,
    // and the kit keeps every record for the rest of the run.
    std::vector<std::weak_ptr<Image>> pictures;
    ShareContentType resolvedType = ShareContentType::Auto;  // what Auto turned into
    ShareState state = ShareState::Begin;
    std::string file;                     // the record's JSON file in the outbox
    std::vector<std::string> imageFiles;  // its pictures, PNG
};

// A platform account, as a platform login returns it.
struct SocialCredential {
    std::string uid;
    std::string token;
};

struct SocialUser {
    SharePlatform platform = SharePlatform::Unknown;
    std::string uid;
    std::string nickname;
    std::string icon;  // avatar URL
    int gender = 2;    // 0 male, 1 female, 2 unknown
    Json rawData = Json::object();
    SocialCredential credential;
};

// The app's link between a platform account and its own account, as it told the kit.
struct SocialAssociation {
    std::string accountId;
    SharePlatform platform = SharePlatform::Unknown;
    std::string uid;
    Json reply;
};

class ShareKit {
public:
    using StateChanged = std::function<void(ShareState state, const Json& userData, const Error* error)>;
    using MenuStateChanged =
        std::function<void(ShareState state, SharePlatform platform, const Json& userData, const Error* error)>;
    using Associate = std::function<void(const std::string& accountId, const SocialUser& user, const Json& reply)>;
    using UserSync = std::function<void(const SocialUser& user, const Associate& associate)>;
    using LoginResult = std::function<void(ShareState state, const SocialUser* user, const Error* error)>;
    // Decides a share's outcome: Success, Fail or Cancel.
    using ShareOutcome = std::function<ShareState(const ShareRecord& record)>;
    // Decides a login's outcome: a user (Success), or nullopt with Fail or Cancel in `state`.
    using LoginOutcome = std::function<std::optional<SocialUser>(SharePlatform platform, ShareState& state)>;

    // Failures carry ServiceError codes (NotRegistered, PlatformNotActive, NotConfigured,
    // MissingContent, Refused).
    static ShareKit& shared();

    // Registers the app with the kit's application key and the platforms it shares to, in
    // order. `setUp` runs once per configuration platform of them (in the order they first
    // appear), to connect its client library and give its keys. Registering again replaces all.
    void registerActivePlatforms(const std::string& appKey, const std::vector<SharePlatform>& platforms,
                                 const std::function<void(SharePlatform, SharePlatformSetup&)>& setUp);
    bool isRegistered() const { return registered_; }
    const std::vector<SharePlatform>& activePlatforms() const { return active_; }
    // Whether the platform can be shared to (registered, active, library and keys set up).
    bool isPlatformReady(SharePlatform platform) const;
    const SharePlatformSetup* setupOf(SharePlatform configurationPlatform) const;

    // Shares to one platform. Auto becomes WebPage with a URL, Image with pictures, else Text.
    void share(SharePlatform platform, const ShareParameters& parameters, StateChanged stateChanged);
    // Shows the kit's own menu of `items`; the chosen platform is shared to as share() does,
    // a cancelled menu reports Cancel with platform Unknown.
    void showShareMenu(const std::vector<SharePlatform>& items, const ShareParameters& parameters,
                       MenuStateChanged stateChanged);

    // Logs in with a platform account of a family (997 WeChat, 1 Weibo, 998 QQ): `userSync`
    // gets the user and a handler to tell the kit the app's account it was linked to; then
    // `loginResult` runs, however the login ended.
    void getUserInfo(SharePlatform platform, UserSync userSync, LoginResult loginResult);

    // --- what the kit was asked (tests, the scenario steps, a curious user) ---
    // The outbox folder: "ShareKit" in the app's documents folder unless set.
    void setOutboxFolder(const std::string& folder) { outbox_ = folder; }
    std::string outboxFolder() const;
    const std::vector<ShareRecord>& shares() const { return shares_; }
    const std::vector<SocialAssociation>& associations() const { return associations_; }

    // --- outcomes ---
    // The outcome of every later share (nullptr: the queued ones, then Success).
    void setShareOutcome(ShareOutcome outcome) { shareOutcome_ = std::move(outcome); }
    // Queues the outcome of the next share (used before the hook's default).
    void queueShareOutcome(ShareState state) { queuedShares_.push_back(state); }
    // The platform picked in the next menu (nullopt: the user cancels it); without one queued,
    // the menu waits on screen for a tap.
    void queueMenuChoice(std::optional<SharePlatform> platform) { queuedMenu_.push_back(platform); }
    void setLoginOutcome(LoginOutcome outcome) { loginOutcome_ = std::move(outcome); }
    // Queues the next login's outcome: Success logs in with `user` (or the platform's local
    // demo user when not given), Fail and Cancel end it without a user.
    void queueLoginOutcome(ShareState state, std::optional<SocialUser> user = std::nullopt);

    // Forgets registration, records, hooks and queues (tests).
    void reset();

private:
    ShareKit() = default;
    std::optional<Error> check(SharePlatform platform) const;
    ShareRecord record(SharePlatform platform, const ShareParameters& parameters);
    ShareState decideShare(const ShareRecord& record);
    void finishShare(SharePlatform platform, const ShareParameters& parameters,
                     std::function<void(ShareState, const Json&, const Error*)> report);
    void writeRecord(const ShareRecord& record) const;

    bool registered_ = false;
    std::string appKey_;
    std::vector<SharePlatform> active_;
    std::map<SharePlatform, SharePlatformSetup> setups_;
    std::string outbox_;
    std::vector<ShareRecord> shares_;
    std::vector<SocialAssociation> associations_;
    ShareOutcome shareOutcome_;
    std::deque<ShareState> queuedShares_;
    std::deque<std::optional<SharePlatform>> queuedMenu_;
    LoginOutcome loginOutcome_;
    std::deque<std::pair<ShareState, std::optional<SocialUser>>> queuedLogins_;
    uint64_t generation_ = 0;  // outcomes posted before a reset() are dropped
};

}  // namespace phone
