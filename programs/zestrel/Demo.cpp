#include "programs/zestrel/Demo.h"

#include <cstdio>
#include <functional>
#include <memory>

#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAPIDebugInfo.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZREnergyService.h"
#include "app/Services/ZRUserService.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Services/ZREnergyAchievement.h"
#include "app/Shell/ZRAppDelegate.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/net/HttpClient.h"
#include "phone/sensors/Pedometer.h"

namespace {

constexpr const char* kDemoAccount = "demo01";
constexpr const char* kDemoToken = "demo-token";
constexpr double kAnswerSeconds = 35;  // a little above the HTTP idle timeout

std::string today() { return ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now()); }

// Earlier runs' calls stay in the log; the demo prints its own.
const phone::Date demoStarted = phone::Date::now();

bool waitFor(const std::function<bool()>& done) { return phone::RunLoop::main().runUntil(done, kAnswerSeconds); }

const char* statusText(int64_t status) {
    switch (status) {
    case ZRUploadStatus::kUploading: return "uploading";
    case ZRUploadStatus::kUploaded: return "uploaded";
    case ZRUploadStatus::kFailed: return "upload failed";
    default: return "not uploaded";
    }
}

// Stores the demo login, or reopens the one an earlier run stored.
bool logIn(ZRDataService& data) {
    data.loadUserInfo();
    if (data.user() && data.isDatabaseOpen()) {
        std::printf("zestrel: reopened the stored login of %s\n", data.user()->accountId.c_str());
        return true;
    }
    auto user = std::make_shared<ZRUser>();
    user->accountId = kDemoAccount;
    user->token = kDemoToken;
    user->nickName = "演示用户";
    user->iscompleteinfo = true;  // the home screen opens without the profile screens
    // A young account: its whole history fits in one synchronisation window.
    user->createTime = ZRDateHelper::sharedHelper().dayStringWithDate(phone::Date::now().addingTimeInterval(-59 * 86400.0));
    data.updateUser(user);
    if (!data.setUser(user)) {
        std::fprintf(stderr, "zestrel: could not store the demo login\n");
        return false;
    }
    std::printf("zestrel: stored a demo login for %s\n", kDemoAccount);
    return true;
}

// One call in the request envelope, printed as the app's API log kept it.
bool uploadDeviceToken(ZRDataService& data, const std::string& server) {
    const std::string account = data.user()->accountId;
    auto& defaults = phone::UserDefaults::standard();
    // A push registration id not yet sent makes uploadDeviceToken call the user centre.
    defaults.setString(ZRUserService::kRegIdKey, "demo-registration-id");
    defaults.removeObjectForKey(ZRUserService::uploadSucceedKey(account));
    // The database is asked for anew each time: damage a write meets (the call's own record
    // among them) sets the file aside and rebuilds it under the demo.
    auto lastCall = [&]() -> std::shared_ptr<ZRAPIDebugInfo> {
        if (!data.isDatabaseOpen()) return nullptr;
        return data.database()->objects<ZRAPIDebugInfo>().where("url CONTAINS %@", std::string("umenguuid")).sorted("date", false).first();
    };
    const double since = phone::Date::now().timeIntervalSince1970();
    ZRUserService::sharedService().uploadDeviceToken();
    // Settled once no request is open: the call's reply or failure has been handled by then.
    if (!waitFor([] { return phone::HttpClient::openRequestsInProcess() == 0; })) {
        std::fprintf(stderr, "zestrel: the call to %s got no answer\n", server.c_str());
        return false;
    }
    // Damage met by the call's record, or by reading it back, is set aside on the main loop's
    // next turn; the record is then read from the rebuilt file.
    auto settled = [&] {
        return waitFor([&] { return !data.isDatabaseOpen() || !data.database()->isDamaged(); });
    };
    auto last = settled() ? lastCall() : nullptr;
    if (!settled()) {
        std::fprintf(stderr, "zestrel: the damaged database could not be rebuilt\n");
        return false;
    }
    if (!last) last = lastCall();
    const bool ok = defaults.boolForKey(ZRUserService::uploadSucceedKey(account));
    if (last && last->date.timeIntervalSince1970() >= since) {
        std::printf("zestrel: POST %s%s\n", last->domain.c_str(), last->url.c_str());
        std::printf("zestrel:   sent  %s\n", last->params.value_or("{}").c_str());
        std::printf("zestrel:   reply %s\n", last->response.value_or("").c_str());
        std::printf("zestrel: envelope round trip %s\n", ok && last->succeed ? "succeeded" : "failed");
        return ok && last->succeed;
    }
    std::printf("zestrel: the API log kept no record of the call\n");
    std::printf("zestrel: envelope round trip %s\n", ok ? "succeeded" : "failed");
    return ok;
}

// Pulls the check-in history the server holds for this user.
bool synchronize(ZRDataService& data) {
    auto& cards = ZRCardService::sharedService();
    int merged = 0;
    auto token = phone::NotificationCenter::defaultCenter().addObserver(
        ZRCardService::kSynchronizeSucceedNotification, [&](const phone::Notification&) { ++merged; });
    const size_t before = data.database()->objects<ZRCalendarCard>().count();
    bool asked = cards.synchronize();
    bool ok = !asked || waitFor([&] { return merged > 0 && !cards.synchronize(); });
    phone::NotificationCenter::defaultCenter().removeObserver(token);
    const size_t after = data.database()->objects<ZRCalendarCard>().count();
    if (!asked) std::printf("zestrel: history already synchronised (%zu check-ins stored)\n", after);
    else std::printf("zestrel: synchronised %d window(s), %zu check-ins stored (%zu new)\n", merged, after, after - before);
    return ok;
}

std::shared_ptr<ZRCalendarCard> ordinaryCard(const std::string& cardId, double value) {
    auto card = ZRCardService::sharedService().getCardWithId(cardId);
    if (!card) return nullptr;
    card->cardResult = std::make_shared<ZRCardResult>();
    card->cardResult->resultId = card->resultId;
    card->cardResult->value = value;
    card->cardResult->unit = card->unit;
    // The calories the value entry gives a check-in of this value; the catalogue's own figure is
    // only a default.
    if (!card->isCustomCard())
        card->calories =
            ZRValueMatchDescriptionService::sharedService().calorieWithCardId(cardId, static_cast<int64_t>(value));
    card->punchSucceed = true;
    return card;
}

phone::Json ordinaryParams(const std::string& cardId, double value) {
    return {{"card_id", cardId}, {"result", value}, {"plan_result", 0}, {"kcal", 0},
            {"duration", 0},     {"start_date", today()}, {"end_date", today()}};
}

std::shared_ptr<ZRCalendarCard> weightCard(double kg, phone::Json& params) {
    auto card = ZRCardService::sharedService().getWeightCard();
    if (!card) return nullptr;
    card->weightResult = std::make_shared<ZRWeightResult>();
    card->weightResult->resultId = card->resultId;
    card->weightResult->currentValue = kg;
    card->weightResult->initValue = 72;
    card->weightResult->targetValue = 65;
    card->weightResult->setCurrentDate(phone::Date::now());
    params = {{"card_id", "50"},          {"result", kg},    {"plan_result", 65},
              {"plan_before_result", 72}, {"sequence", 0},   {"plan_start_date", today()},
              {"start_date", today()},    {"end_date", today()}};
    return card;
}

std::shared_ptr<ZRCalendarCard> todaysWalkingCard() {
    for (auto& c : ZRCardService::sharedService().todayCalendarCards())
        if (c->isWalkCard()) return c;
    return nullptr;
}

// The walking card of the day as the walk service keeps it: added by itself with the day's
// steps, then uploaded with the walk results.
std::shared_ptr<ZRCalendarCard> walkingCard() {
    auto& walk = ZRWalkService::sharedService();
    if (!walk.walkDailCardEnable()) walk.setWalkDailCardEnable(true);
    walk.autoAddWalkCardIfNeed();
    std::shared_ptr<ZRCalendarCard> card;
    if (!waitFor([&] { return (card = todaysWalkingCard()) != nullptr; })) return nullptr;
    ZRCardService::sharedService().attachResults(card);
    if (card->walkResult)
        std::printf("zestrel: check-in on %s (1): the pedometer counted %lld steps today\n", card->name.c_str(),
                    static_cast<long long>(card->walkResult->currentValue));
    walk.uploadWalkResults();
    return card;
}

// Checks in on three cards and the walking card and waits for every upload to settle.
bool checkIn(ZRDataService& data) {
    auto& cards = ZRCardService::sharedService();
    int energyShown = 0;
    auto token = ZREnergyService::kAchievementNotification.observe([&](const std::shared_ptr<ZREnergyAchievement>& a) {
        ++energyShown;
        if (a)
            for (const auto& m : a->messages)
                std::printf("zestrel:   energy +%lld: %s\n", static_cast<long long>(a->newEnergy), m.text.c_str());
    });
    std::vector<std::shared_ptr<ZRCalendarCard>> done;
    for (auto [cardId, value] : {std::pair<const char*, double>{"100", 30}, {"101", 20}}) {
        auto card = ordinaryCard(cardId, value);
        if (!card) continue;
        std::printf("zestrel: check-in on %s (%s): %g %s\n", card->name.c_str(), cardId, value, card->unit.c_str());
        cards.addCalendarCard(card, ordinaryParams(cardId, value));
        done.push_back(card);
    }
    phone::Json params;
    if (auto card = weightCard(68.5, params)) {
        std::printf("zestrel: check-in on %s (50): 68.5 kg\n", card->name.c_str());
        cards.addCalendarCard(card, params);
        done.push_back(card);
    }
    if (auto card = walkingCard()) done.push_back(card);
    if (done.size() < 4) std::fprintf(stderr, "zestrel: a demo card could not be checked in\n");
    // The check-ins as the open database holds them: damage met meanwhile rebuilds the file, and
    // replies go to the rebuilt file's copies.
    bool settled = done.size() == 4 && waitFor([&] {
        for (auto& c : done) {
            std::string id;
            if (c->isWalkCard() && c->walkResult) {
                if (auto walk = data.currentRecord(c->walkResult, c->resultId)) id = walk->serverResultId;
            } else if (auto card = data.currentRecord(c, c->resultId)) {
                id = card->serverResultId;
            }
            if (id.empty()) return false;
        }
        return energyShown >= 3;
    });
    phone::NotificationCenter::defaultCenter().removeObserver(token);

    std::printf("zestrel: today's stored check-ins\n");
    auto stored = cards.todayCalendarCards();
    cards.attachResults(stored);
    for (auto& c : stored) {
        char value[96] = "";
        if (c->cardResult)
            std::snprintf(value, sizeof value, "%g %s, %s", c->cardResult->value, c->cardResult->unit.c_str(),
                          statusText(c->cardResult->uploadStatus));
        else if (c->walkResult)
            std::snprintf(value, sizeof value, "%lld steps, walk result server id %s",
                          static_cast<long long>(c->walkResult->currentValue),
                          c->walkResult->serverResultId.empty() ? "-" : c->walkResult->serverResultId.c_str());
        else if (c->weightResult)
            std::snprintf(value, sizeof value, "%g kg", c->weightResult->currentValue);
        std::printf("zestrel:   card %-3s %s: server id %s, %s\n", c->cardId.c_str(), c->name.c_str(),
                    c->serverResultId.empty() ? "-" : c->serverResultId.c_str(), value);
    }
    std::printf("zestrel: this run's calls as the API log kept them\n");
    auto log = data.database()->objects<ZRAPIDebugInfo>().sorted("date", true);
    for (const auto& call : log) {
        if (call->date.timeIntervalSince1970() < demoStarted.timeIntervalSince1970()) continue;
        std::printf("zestrel:   %s %s\n", call->succeed ? "ok    " : "failed", call->url.c_str());
    }
    if (!settled) std::fprintf(stderr, "zestrel: not every check-in was uploaded\n");
    return settled;
}

}  // namespace

void walkStepsToday(int64_t steps) {
    if (steps <= 0) return;
    // Sixty samples, the remainder in the first; 80 m for every 110 steps.
    constexpr int kSamples = 60;
    const phone::Date now = phone::Date::now();
    const phone::Date midnight = ZRDateHelper::sharedHelper().dateWithDayString(today()).value_or(now);
    const double from = midnight.timeIntervalSince1970(), span = now.timeIntervalSince1970() - from;
    for (int i = 0; i < kSamples; ++i) {
        const int64_t n = steps / kSamples + (i == 0 ? steps % kSamples : 0);
        phone::Pedometer::shared().addSample({phone::Date(from + span * i / kSamples), n, n * 80.0 / 110});
    }
}

int runDemo(const std::string& server) {
    ZRAppSettings settings = ZRAppConfig::settingsFromEnvironment();
    settings.productionServer = server;
    settings.testEnvironment = false;
    ZRAppConfig::setSettings(settings);

    // The user's database opens, migrates and is repaired as the app's start does it.
    auto& data = ZRDataService::sharedService();
    ZRAppDelegate::installDataService();
    if (!logIn(data)) return 1;
    if (!uploadDeviceToken(data, server)) return 1;
    if (!synchronize(data)) {
        std::fprintf(stderr, "zestrel: the synchronisation did not finish\n");
        return 1;
    }
    return checkIn(data) ? 0 : 1;
}
