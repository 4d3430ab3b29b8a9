/*
 * Turns a share or login request into callbacks posted to the main run loop, with check() as the
 * common gate and a queued outcome, a hook or a default deciding how it ends. share() and a menu
 * choice both lead to finishShare(), which resolves the content type, decides the outcome, writes
 * the outbox files and appends to shares_. Registration has to come first, because check() reads
 * what it stored. Each posted callback carries the generation_ it was posted under and does
 * nothing once reset() has raised it.
 */
#include "phone/services/ShareKit.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/services/ServiceError.h"
#include "phone/ui/AlertView.h"

namespace phone {

namespace {

Error shareError(ServiceError::Code code, const std::string& message) {
    return Error(ServiceError::kDomain, code, message);
}

const char* typeName(ShareContentType t) {
    switch (t) {
        case ShareContentType::Text: return "text";
        case ShareContentType::Image: return "image";
        case ShareContentType::WebPage: return "webpage";
        default: return "auto";
    }
}

// "begin" stays out of the outbox, because decideShare() replaces Begin before the record is
// written.
const char* stateName(ShareState s) {
    switch (s) {
        case ShareState::Success: return "success";
        case ShareState::Fail: return "fail";
        case ShareState::Cancel: return "cancel";
        default: return "begin";
    }
}

// Login is asked for by family: WechatSession (22) may pass check() for sharing, yet getUserInfo()
// turns it down here, while WechatFamily (997) goes through.
bool isLoginFamily(SharePlatform p) {
    return p == SharePlatform::WechatFamily || p == SharePlatform::QQFamily || p == SharePlatform::SinaWeibo;
}

// A fresh opaque token, as a platform's authorisation would issue one.
std::string newToken() {
    // One device serves the whole run. The range 0 to 15 is inclusive and so matches the 16
    // characters indexed below; 32 of them carry 128 random bits.
    static std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string t;
    for (int i = 0; i < 32; ++i) t += "0123456789abcdef"[digit(device)];
    return t;
}

// The account a login answers with when no test or scenario chose one.
SocialUser localUser(SharePlatform family) {
    SocialUser u;
    u.platform = family;
    u.gender = 0;
    switch (family) {
        case SharePlatform::WechatFamily:
            u.uid = "local-wechat-user";
            u.nickname = "本机微信用户";
            break;
        case SharePlatform::QQFamily:
            u.uid = "local-qq-user";
            u.nickname = "本机QQ用户";
            break;
        // Weibo is the one family left here, since getUserInfo() has already turned away platforms
        // without a login.
        default:
            u.uid = "local-weibo-user";
            u.nickname = "本机微博用户";
    }
    // Built after the switch, because it copies the nickname chosen there.
    u.rawData = Json{{"nickname", u.nickname}, {"gender", u.gender}};
    u.credential = {u.uid, newToken()};
    return u;
}

}  // namespace

// Applying this twice gives the same result (22 becomes 997, and 997 stays 997), so callers may
// pass a sub-platform or a family.
SharePlatform shareConfigurationPlatform(SharePlatform platform) {
    switch (platform) {
        case SharePlatform::WechatSession:
        case SharePlatform::WechatTimeline: return SharePlatform::WechatFamily;
        case SharePlatform::QQFriend: return SharePlatform::QQFamily;
        default: return platform;
    }
}

std::string sharePlatformName(SharePlatform platform) {
    switch (platform) {
        case SharePlatform::SinaWeibo: return "新浪微博";
        case SharePlatform::WechatSession: return "微信好友";
        case SharePlatform::WechatTimeline: return "微信朋友圈";
        case SharePlatform::QQFriend: return "QQ好友";
        case SharePlatform::WechatFamily: return "微信";
        case SharePlatform::QQFamily: return "QQ";
        default: return "未知平台";
    }
}

ShareKit& ShareKit::shared() {
    static ShareKit kit;
    return kit;
}

void ShareKit::registerActivePlatforms(const std::string& appKey, const std::vector<SharePlatform>& platforms,
                                       const std::function<void(SharePlatform, SharePlatformSetup&)>& setUp) {
    // An empty key still lets the lists below fill up, but check() then answers NotRegistered
    // before it looks at them.
    registered_ = !appKey.empty();
    appKey_ = appKey;
    // Registration is at the app's start: what a kill left half-written in the outbox goes.
    AppFolders::removeLeftoverTemporaries(outboxFolder());
    active_ = platforms;
    // Must be emptied before the loop: a family left from an earlier registration would count as
    // done, and its setUp call would be skipped.
    setups_.clear();
    if (!registered_) Logger::shared().error("ShareKit: registered without an application key; sharing is off");
    for (SharePlatform p : platforms) {
        SharePlatform family = shareConfigurationPlatform(p);
        // Platforms 22, 23 and 24 lead to two setUp calls, for 997 and then 998, because 23 finds
        // the entry that 22 made.
        if (setups_.count(family)) continue;
        // The entry exists even when setUp is empty or sets nothing; check() then reports
        // NotConfigured.
        SharePlatformSetup& setup = setups_[family];
        if (setUp) setUp(family, setup);
    }
}

// Looks up the value as given, so a sub-platform such as 22 finds nothing; convert it to its
// family first. The pointer lasts until the next registration or reset() clears the map.
const SharePlatformSetup* ShareKit::setupOf(SharePlatform configurationPlatform) const {
    auto it = setups_.find(configurationPlatform);
    return it == setups_.end() ? nullptr : &it->second;
}

std::optional<Error> ShareKit::check(SharePlatform platform) const {
    if (!registered_) return shareError(ServiceError::NotRegistered, "the sharing kit is not registered");
    SharePlatform family = shareConfigurationPlatform(platform);
    // Matching by family lets a login ask for 997 when the app registered just 22 or 23. It also
    // means that registering 22 makes 23 count as active.
    bool active = std::any_of(active_.begin(), active_.end(),
                              [&](SharePlatform p) { return p == platform || shareConfigurationPlatform(p) == family; });
    if (!active) return shareError(ServiceError::PlatformNotActive, sharePlatformName(platform) + " is not registered");
    const SharePlatformSetup* setup = setupOf(family);
    // The order matters: the setup pointer and then the optional keys are tested before they are
    // dereferenced. Of the keys, just appId is required here.
    if (!setup || setup->clientLibrary().empty() || !setup->keys() || setup->keys()->appId.empty())
        return shareError(ServiceError::NotConfigured, sharePlatformName(platform) + " has no client library or keys");
    return std::nullopt;
}

bool ShareKit::isPlatformReady(SharePlatform platform) const { return !check(platform); }

// Worked out on each call, so a new folder applies from the next share. Registration cleans the
// folder in force at that moment, so set a custom one before registering.
std::string ShareKit::outboxFolder() const {
    return outbox_.empty() ? AppFolders::join(AppFolders::documents(), "ShareKit") : outbox_;
}

// The number comes from the records kept so far. A share that fails its checks is never appended,
// so after two recorded shares a failed one leaves number 3 for the next.
ShareRecord ShareKit::record(SharePlatform platform, const ShareParameters& parameters) {
    ShareRecord r;
    r.number = static_cast<int64_t>(shares_.size()) + 1;
    r.platform = platform;
    r.parameters = parameters;
    r.resolvedType = parameters.type;
    if (r.resolvedType == ShareContentType::Auto) {
        // A URL wins over pictures, which then serve as the page's thumbnail. Text is the fallback
        // even when the text is empty; finishShare() catches that case.
        if (!parameters.url.empty()) r.resolvedType = ShareContentType::WebPage;
        else if (!parameters.images.empty()) r.resolvedType = ShareContentType::Image;
        else r.resolvedType = ShareContentType::Text;
    }
    return r;
}

// A queued outcome is used up first, and the hook is not called for that share. With neither, the
// share succeeds.
ShareState ShareKit::decideShare(const ShareRecord& record) {
    ShareState state = ShareState::Success;
    if (!queuedShares_.empty()) {
        state = queuedShares_.front();
        queuedShares_.pop_front();
    } else if (shareOutcome_) {
        state = shareOutcome_(record);
    }
    // Begin is no way for a share to end, so a queue or hook that gives it counts as Success.
    return state == ShareState::Begin ? ShareState::Success : state;
}

// Expects state, imageFiles and file to be filled in already. Failures to write are left to the
// caller's catch.
void ShareKit::writeRecord(const ShareRecord& record) const {
    const ShareParameters& p = record.parameters;
    Json j = {{"number", record.number},
              {"platform", static_cast<int>(record.platform)},
              {"platformName", sharePlatformName(record.platform)},
              {"type", typeName(record.resolvedType)},
              {"text", p.text},
              {"url", p.url},
              {"title", p.title},
              {"useClientShare", p.useClientShare},
              {"state", stateName(record.state)},
              {"time", Date::now().timeIntervalSince1970()},
              {"images", record.imageFiles}};
    AppFolders::writeFileAtomically(record.file, j.dump(2) + "\n");
}

void ShareKit::finishShare(SharePlatform platform, const ShareParameters& parameters,
                           std::function<void(ShareState, const Json&, const Error*)> report) {
    uint64_t gen = generation_;
    // Posted ahead of the checks, so that even a share that fails them reports Begin before its
    // end.
    RunLoop::main().post([report, gen, this] {
        if (gen == generation_) report(ShareState::Begin, nullptr, nullptr);
    });
    std::optional<Error> error = check(platform);
    ShareRecord r = record(platform, parameters);
    if (!error) {
        // Auto can fail only as Text, since it picks WebPage or Image just when there is a URL or
        // a picture list. A share with nothing but a title thus ends as "nothing to share as
        // text".
        bool missing = (r.resolvedType == ShareContentType::Text && parameters.text.empty()) ||
                       (r.resolvedType == ShareContentType::Image && parameters.images.empty()) ||
                       (r.resolvedType == ShareContentType::WebPage && parameters.url.empty());
        if (missing)
            error = shareError(ServiceError::MissingContent,
                               std::string("nothing to share as ") + typeName(r.resolvedType));
    }
    if (error) {
        // The error is captured by value because the local one is gone when this runs; the pointer
        // the callback receives is good only during the call.
        RunLoop::main().post([report, gen, this, error] {
            if (gen == generation_) report(ShareState::Fail, nullptr, &*error);
        });
        // Leaving here keeps a queued outcome for the next share and writes nothing to the outbox.
        return;
    }
    // Decided before any file is written, because the JSON includes the state. A hook therefore
    // sees the pictures in the parameters, but no file names yet.
    r.state = decideShare(r);
    // The outbox keeps what reached the platform: the record and its pictures.
    char stem[64];
    // Share 7 to QQFriend gives "0007-24", hence "0007-24-1.png" and "0007-24.json".
    std::snprintf(stem, sizeof stem, "%04lld-%d", static_cast<long long>(r.number), static_cast<int>(platform));
    std::string folder = outboxFolder();
    try {
        AppFolders::createDirectories(folder);
        for (size_t i = 0; i < parameters.images.size(); ++i) {
            if (!parameters.images[i]) continue;
            // Numbered by position in the list given, so a null second picture of three leaves
            // files 1 and 3.
            std::string name = std::string(stem) + "-" + std::to_string(i + 1) + ".png";
            // Whole or not at all: a full disk must not leave an empty picture under the name.
            const std::string png = parameters.images[i]->pngData();
            if (png.empty()) throw std::runtime_error("cannot encode picture " + name);
            AppFolders::writeFileAtomically(AppFolders::join(folder, name), png, 0644, false);
            r.imageFiles.push_back(name);
        }
        // The JSON comes after the pictures, so it names just those already written.
        r.file = AppFolders::join(folder, std::string(stem) + ".json");
        writeRecord(r);
    } catch (const std::exception& e) {
        // A failed write changes neither the outcome nor the record in shares_; the caller still
        // hears the decided state.
        Logger::shared().error(std::string("ShareKit: cannot write the outbox: ") + e.what());
    }
    // The weak pointers must be taken before the strong ones are cleared, or there would be
    // nothing left to point to.
    r.pictures.assign(r.parameters.images.begin(), r.parameters.images.end());
    r.parameters.images.clear();
    shares_.push_back(std::move(r));
    // Read from the stored record, as r has been moved from.
    ShareState state = shares_.back().state;
    std::optional<Error> refused;
    if (state == ShareState::Fail) refused = shareError(ServiceError::Refused, sharePlatformName(platform) + " refused the share");
    RunLoop::main().post([report, gen, this, state, refused] {
        if (gen == generation_) report(state, nullptr, refused ? &*refused : nullptr);
    });
}

void ShareKit::share(SharePlatform platform, const ShareParameters& parameters, StateChanged stateChanged) {
    finishShare(platform, parameters, [stateChanged](ShareState s, const Json& data, const Error* e) {
        if (stateChanged) stateChanged(s, data, e);
    });
}

void ShareKit::showShareMenu(const std::vector<SharePlatform>& items, const ShareParameters& parameters,
                             MenuStateChanged stateChanged) {
    // Captures copies, because the menu's handler can run after showShareMenu() has returned. A
    // cancel reports no Begin, as no share was started.
    auto choose = [this, parameters, stateChanged](std::optional<SharePlatform> choice) {
        if (!choice) {
            uint64_t gen = generation_;
            RunLoop::main().post([this, gen, stateChanged] {
                if (gen == generation_ && stateChanged)
                    stateChanged(ShareState::Cancel, SharePlatform::Unknown, nullptr, nullptr);
            });
            return;
        }
        SharePlatform p = *choice;
        finishShare(p, parameters, [stateChanged, p](ShareState s, const Json& data, const Error* e) {
            if (stateChanged) stateChanged(s, p, data, e);
        });
    };
    // A queued choice replaces the menu altogether and is not compared with items; finishShare()
    // still checks the platform.
    if (!queuedMenu_.empty()) {
        auto choice = queuedMenu_.front();
        queuedMenu_.pop_front();
        return choose(choice);
    }
    std::vector<std::string> titles;
    for (SharePlatform p : items) titles.push_back(sharePlatformName(p));
    auto menu = AlertView::create("分享到", "", nullptr, std::string("取消"), titles);
    menu->setHandler([items, choose](AlertView& alert, int index) {
        int item = index - alert.firstOtherButtonIndex();
        // The item number is tested for being negative before the cast to size_t, which would turn
        // -1 into a huge index. Whatever matches no item counts as a cancel.
        if (index == alert.cancelButtonIndex() || item < 0 || item >= static_cast<int>(items.size()))
            return choose(std::nullopt);
        choose(items[static_cast<size_t>(item)]);
    });
    menu->show();
}

void ShareKit::queueLoginOutcome(ShareState state, std::optional<SocialUser> user) {
    queuedLogins_.emplace_back(state, std::move(user));
}

void ShareKit::getUserInfo(SharePlatform platform, UserSync userSync, LoginResult loginResult) {
    uint64_t gen = generation_;
    // Every way out of a login passes through here, so loginResult is posted and never runs inside
    // getUserInfo().
    auto end = [this, gen, loginResult](ShareState state, std::optional<SocialUser> user, std::optional<Error> error) {
        RunLoop::main().post([this, gen, loginResult, state, user, error] {
            if (gen != generation_ || !loginResult) return;
            loginResult(state, user ? &*user : nullptr, error ? &*error : nullptr);
        });
    };
    std::optional<Error> error = check(platform);
    if (!error && !isLoginFamily(platform))
        error = shareError(ServiceError::PlatformNotActive, sharePlatformName(platform) + " has no account login");
    if (error) return end(ShareState::Fail, std::nullopt, error);

    ShareState state = ShareState::Success;
    std::optional<SocialUser> user;
    if (!queuedLogins_.empty()) {
        state = queuedLogins_.front().first;
        user = queuedLogins_.front().second;
        queuedLogins_.pop_front();
        if (state == ShareState::Success && !user) user = localUser(platform);
    } else if (loginOutcome_) {
        // The hook gets state as Success and may change it, but a returned user makes the login
        // succeed whatever state says.
        user = loginOutcome_(platform, state);
        if (user) state = ShareState::Success;
    } else {
        user = localUser(platform);
    }
    if (state != ShareState::Success || !user) {
        // Success without a user means the hook returned none and left state alone; that counts as
        // a refusal.
        if (state == ShareState::Success) state = ShareState::Fail;
        std::optional<Error> refused;
        if (state == ShareState::Fail) refused = shareError(ServiceError::Refused, sharePlatformName(platform) + " refused the login");
        return end(state, std::nullopt, refused);
    }
    // Overwrites what a queue or hook put there, so the user carries the family that was asked
    // for.
    user->platform = platform;
    SocialUser u = *user;
    // Posted before end() so that the app can link the account before loginResult arrives.
    RunLoop::main().post([this, gen, u, userSync] {
        if (gen != generation_ || !userSync) return;
        userSync(u, [this, gen](const std::string& accountId, const SocialUser& who, const Json& reply) {
            // Checked again because the app may keep this handler and call it after a reset().
            if (gen == generation_) associations_.push_back({accountId, who.platform, who.uid, reply});
        });
    });
    end(ShareState::Success, u, std::nullopt);
}

void ShareKit::reset() {
    // Raised, never set back to zero: a callback posted under 4 must not find 4 again later.
    ++generation_;
    registered_ = false;
    appKey_.clear();
    active_.clear();
    setups_.clear();
    outbox_.clear();
    shares_.clear();
    associations_.clear();
    shareOutcome_ = nullptr;
    queuedShares_.clear();
    queuedMenu_.clear();
    loginOutcome_ = nullptr;
    queuedLogins_.clear();
}

}  // namespace phone
