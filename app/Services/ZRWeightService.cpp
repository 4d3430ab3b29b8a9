/*
 * Keeps the user's weight target and the figures and texts around the weigh-ins. A change of
 * target is written together with its plan request through the outbox, then sent with at most one
 * plan request under way and one waiting. A target is fetched from the server only while the
 * device has neither a stored target nor a kept plan request. The BMI, the change since the last
 * weigh-in and the tip texts are computed at each call from the stored weight cards and the user's
 * profile, with nothing cached here.
 */
#include "app/Services/ZRWeightService.h"

#include <algorithm>
#include <cmath>

#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/DataCenter/ZRAPICache.h"
#include "app/DataCenter/ZRAPIOutbox.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRStatisticalService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"

namespace {
constexpr const char* kPlanPath = "card/updateplan";

// Null while no database is open; callers take that as "nothing stored" or, in reset, as "send
// without storing".
std::shared_ptr<phone::ObjectStore> openStore() {
    auto& ds = ZRDataService::sharedService();
    return ds.isDatabaseOpen() ? ds.database() : nullptr;
}

// The squared height in metres, 0 without a height.
double heightSquared() {
    auto user = ZRDataService::sharedService().user();
    if (!user || user->height <= 0) return 0;
    double h = static_cast<double>(user->height);
    // The height is in centimetres: 170 gives 1.7 × 1.7 = 2.89.
    return (h / 100) * h / 100;
}

// Stands in for a weigh-in where too few are stored; 0 without a user.
double profileWeight() {
    auto user = ZRDataService::sharedService().user();
    return user ? user->weight() : 0;
}

// The weigh-ins still stored, oldest first: by day, and within a day by the moment of weighing
// (the cards of one day share their time, so storage order alone would decide).
std::vector<std::shared_ptr<ZRWeightResult>> weighIns() {
    std::vector<std::pair<double, std::shared_ptr<ZRWeightResult>>> days;
    for (const auto& card : ZRCardService::sharedService().allWeightCards())
        if (card->weightResult && !card->weightResult->isInvalidated())
            days.emplace_back(card->timeIntervalSince1970, card->weightResult);
    // Two cards of the same day compare equal on the first key, so the moment of weighing decides;
    // the callers read the newest from the back of the list.
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->currentDate < b.second->currentDate;
    });
    std::vector<std::shared_ptr<ZRWeightResult>> out;
    for (auto& d : days) out.push_back(d.second);
    return out;
}

}  // namespace

ZRWeightService& ZRWeightService::sharedService() {
    static ZRWeightService service;
    return service;
}

void ZRWeightService::installInDataService() {
    ZRDataService::sharedService().registerRecordTypes({&ZRWeightTarget::schema()});
}

// A read that throws is logged and answered with nullptr, the same answer as for no target.
std::shared_ptr<ZRWeightTarget> ZRWeightService::currentTarget() {
    auto store = openStore();
    if (!store) return nullptr;
    try {
        return store->objects<ZRWeightTarget>().first();
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error("体重目标读取失败: " + e.error().description());
        return nullptr;
    }
}

bool ZRWeightService::targetEnable() {
    auto target = currentTarget();
    return target && target->isEnable();
}

// True while the outbox's record under the plan's id is still stored, that is, while the server
// may not yet have the device's latest plan.
bool ZRWeightService::planRequestPending() {
    auto store = openStore();
    return store && store->objects<ZRAPICache>().where("cacheId == %@", std::string(kPlanCacheId)).count() > 0;
}

// Keeps plans in order by sending one at a time. The waiting place holds a single plan and a newer
// one overwrites it: with A under way, B and then C leave only C to follow A. The account is noted
// so that finishPlan can tell whether the same user is still logged in.
void ZRWeightService::sendPlan(const phone::Json& params, const std::shared_ptr<ZRAPICache>& cache) {
    if (planInFlight_) {
        auto user = ZRDataService::sharedService().user();
        queuedPlan_ = QueuedPlan{params, cache, user ? user->accountId : std::string()};
        return;
    }
    postPlan(params, cache);
}

// `change` runs inside the outbox's write, alters the stored target and returns the request's
// parameters. A null result means the write was refused: the user is told and nothing is sent.
bool ZRWeightService::storeWithPlan(const std::function<phone::Json(phone::ObjectStore&)>& change) {
    // The device's target and the plan request in one write: a plan the server took while the
    // device kept the old target would leave the two apart for good (a stored target is never
    // fetched again), and a plan kept beside an older one that the disk would not let go could
    // reach the server after it.
    auto kept = ZRAPIOutbox::shared().keepInPlaceOf(kPlanCacheId, kPlanPath, change);
    if (!kept) {
        targetNotSaved();
        return false;
    }
    sendPlan(kept->params(), kept);
    return true;
}

// Success and failure must both end in finishPlan, or planInFlight_ would stay set and each later
// plan would only wait. Capturing `this` is fine because the service is a function-local static.
void ZRWeightService::postPlan(const phone::Json& params, const std::shared_ptr<ZRAPICache>& cache) {
    planInFlight_ = true;
    auto done = [this](const phone::Json&) { finishPlan(); };
    auto failed = [this](const phone::Error& error) {
        phone::Logger::shared().info("体重目标同步失败, 稍后重试: " + error.description());
        finishPlan();
    };
    // A plan that could not be kept (no database) still goes out once.
    if (cache) {
        ZRAPIOutbox::shared().send(cache, done, failed);
        return;
    }
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString(kPlanPath), params, done, failed);
}

void ZRWeightService::finishPlan() {
    planInFlight_ = false;
    if (!queuedPlan_) return;
    auto next = std::move(*queuedPlan_);
    // Moving out of an optional leaves it engaged, so without this reset the next finishPlan would
    // find a moved-from plan and post it. It is emptied before postPlan, whose reply leads back
    // here.
    queuedPlan_.reset();
    auto user = ZRDataService::sharedService().user();
    // A plan queued by one account must not go out under another's login.
    if (!user || user->accountId != next.accountId) return;
    postPlan(next.params, next.cache);
}

void ZRWeightService::targetNotSaved() {
    phone::Logger::shared().error(kTargetNotSavedLog);
    if (statusHook_) statusHook_(kTargetNotSavedText);
}

bool ZRWeightService::updateTarget(const std::shared_ptr<ZRWeightTarget>& target,
                                   const std::function<void()>& configBlock) {
    if (!target) return false;
    return storeWithPlan([&](phone::ObjectStore& store) {
        // Runs before the parameters are built, so the request carries the values it has just set.
        if (configBlock) configBlock();
        store.addOrUpdate(target);
        auto& helper = ZRDateHelper::sharedHelper();
        return phone::Json{{"card_id", ZRCalendarCard::kWeightCardId},
                           {"plan_result", target->targetValue},
                           {"before_result", target->initValue},
                           {"start_date", helper.dayStringWithDate(target->beginTime)},
                           {"end_date", helper.dayStringWithDate(target->endTime)}};
    });
}

void ZRWeightService::getWeightTargetValue() {
    // A stored target or a kept plan takes precedence over the server's copy, and without a
    // database there is nowhere to put a fetched one.
    if (!openStore() || currentTarget() || planRequestPending()) return;
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::apiWithString("card/getplan"), std::nullopt,
        [this](const phone::Json& reply) {
            // A target set or a plan request made while the fetch was under way is newer.
            if (!openStore() || currentTarget() || planRequestPending()) return;
            auto data = DictionaryHelper::zr_dictionaryForKey(reply, "data");
            if (!data) return;
            auto settings = DictionaryHelper::zr_arrayForKey(*data, "settings");
            if (!settings) return;
            auto& helper = ZRDateHelper::sharedHelper();
            for (const auto& entry : *settings) {
                if (DictionaryHelper::zr_intForKey(entry, "card_id") != 50) continue;
                // A plan value below 1 counts as no target, so the 0 that reset sends would not
                // come back as one.
                if (DictionaryHelper::zr_intForKey(entry, "setting_value") < 1) continue;
                auto target = std::make_shared<ZRWeightTarget>();
                target->initValue = DictionaryHelper::zr_doubleForKey(entry, "before_value");
                target->targetValue = DictionaryHelper::zr_doubleForKey(entry, "setting_value");
                auto begin = helper.dateWithDayString(DictionaryHelper::zr_stringForKey(entry, "start_time").value_or(""));
                auto end = helper.dateWithDayString(DictionaryHelper::zr_stringForKey(entry, "end_time").value_or(""));
                // A date that cannot be read leaves the new record's own value in place.
                if (begin) target->beginTime = helper.beginTimeCurrentDate(*begin);
                // Like a target saved here, a fetched one lasts to the end of its last day.
                if (end) target->endTime = helper.endTimeCurrentDate(*end);
                // Stored without a plan request, since the value has just come from the server.
                ZRDataService::sharedService().addOrUpdateObject(target);
            }
        },
        [](const phone::Error&) {});
}

// Removes the target and tells the server with a plan of 0, in one write when a database is open.
// The request goes out even if no target was stored. Without a database it is sent unkept, and
// true says nothing about its arrival.
bool ZRWeightService::reset() {
    const phone::Json cleared{{"card_id", ZRCalendarCard::kWeightCardId}, {"plan_result", 0}};
    if (!openStore()) {
        sendPlan(cleared, nullptr);
        return true;
    }
    // A target the device keeps stays on the server too.
    return storeWithPlan([&](phone::ObjectStore& store) {
        if (auto target = currentTarget()) store.remove(target);
        return cleared;
    });
}

// NaN without a height, which getDesByBMI turns into no text. Example: 65 kg at 170 cm is 65 /
// 2.89, about 22.5.
double ZRWeightService::counterBMIWithWeight(double weight) {
    double h2 = heightSquared();
    if (h2 <= 0) return std::nan("");
    return weight / h2;
}

std::optional<std::string> ZRWeightService::getDesByBMI(double bmi) {
    // NaN fails every comparison below and would otherwise end at the last, harshest text.
    if (std::isnan(bmi)) return std::nullopt;
    if (bmi < 18.5) return "你有点太瘦了";
    if (bmi < 25) return "在标准身材行列";
    if (bmi < 28) return "属于微胖界";
    // Unlike the bounds above, 32 itself belongs to this band.
    if (bmi <= 32) return "该减肥了";
    return "不减真的说不下去了";
}

double ZRWeightService::bestMinWeight() { return heightSquared() * 18.5; }
double ZRWeightService::bestMaxWeight() { return heightSquared() * 24.99; }

std::optional<std::string> ZRWeightService::getDesByWeekWeightOffset(double kgPerWeek) {
    if (std::isnan(kgPerWeek)) return std::nullopt;
    // Gain and loss are judged alike; exactly 1 and exactly 2 both fall in the middle band.
    double v = std::fabs(kgPerWeek);
    if (v < 1) return "还挺合理";
    if (v <= 2) return "有点难度";
    return "体重变化太快可能损害健康哦";
}

double ZRWeightService::currentWeight() {
    auto records = weighIns();
    return records.empty() ? profileWeight() : records.back()->currentValue;
}

// Newest weigh-in minus the one before, negative for a loss: 70 then 68.5 gives -1.5. A single
// weigh-in is measured against the profile's weight, and none gives 0.
double ZRWeightService::countWeightOffset() {
    auto records = weighIns();
    if (records.empty()) return 0;
    if (records.size() == 1) return records.back()->currentValue - profileWeight();
    return records.back()->currentValue - records[records.size() - 2]->currentValue;
}

ZRWeightTipsParam ZRWeightService::tipsParamsWithWeigthCard(const std::shared_ptr<ZRCalendarCard>& card) {
    ZRWeightTipsParam tips;
    auto result = card ? card->weightResult : nullptr;
    // A missing card or result takes the ordinary punch text below.
    if (result && result->isGetTarget()) {
        tips.title = "太棒了，你达成了体重目标！";
        double change = std::fabs(result->initValue - result->currentValue);
        tips.messages.push_back(zrTextFormat(result->isLostWeight() ? "共减重%0.1fkg" : "共增重%0.1fkg", change));
        // Without a begin date the span starts and ends at the weigh-in itself.
        auto days = ZRDateHelper::sharedHelper().totalDaysFrom(result->beginDate.value_or(result->currentDate),
                                                               result->currentDate);
        tips.messages.push_back(zrTextFormat("为了这个目标努力了%ld天", static_cast<long>(days)));
        return tips;
    }
    tips.title = zrTextFormat("打了一张体重卡，连续打卡%ld天！",
                              static_cast<long>(ZRStatisticalService::shareInstance().continuePunchDays()));
    // Compares the newest stored weigh-ins, whichever card was passed in.
    double offset = countWeightOffset();
    if (offset == 0) tips.messages.push_back("跟上次体重持平");
    else if (offset < 0) tips.messages.push_back(zrTextFormat("比上次轻了%.1fkg", -offset));
    else tips.messages.push_back(zrTextFormat("比上次重了%.1fkg", offset));
    return tips;
}

// Sends the newest weigh-in still stored as the profile's weight, so a removed one must be gone
// from the store before this is called. With none left nothing is sent; the reply is ignored and
// the local profile is not touched here.
void ZRWeightService::rollbackToLastWeight() {
    auto records = weighIns();
    if (records.empty()) return;
    phone::Json params = {{"weight", records.back()->currentValue},
                          {"token", ZRHTTPManager::sharedManager().token()}};
    ZRHTTPManager::sharedManager().POSTWithURL(ZRAppConfig::userAPIWithString("updateWeight.shtml"), params,
                                               [](const phone::Json&) {}, [](const phone::Error&) {});
}
