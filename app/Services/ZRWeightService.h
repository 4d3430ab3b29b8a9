#pragma once
// The weight target against the server and everything derived from body weight: BMI and its
// verdict, the reasonable range for the user's height, the weekly-rate advice, the change since
// the previous weigh-in and the texts after a weight check-in. The target lives in the user's
// database (ZRWeightTarget), the weigh-ins in the weight cards. Main thread.
//
// The plan requests ("card/updateplan") are kept in the request retry cache until the server has
// them, and no plan is fetched while one is kept, so a reset or a save that failed on the
// network is not undone by the next fetch. They go one at a time, in the order they were made.
// A save or a reset that the database refuses (a full disk) sends nothing, so that the server
// never holds a target the device does not; the user is told (kTargetNotSavedText). The target
// and its plan request are stored in one write, which lets the plan kept before go.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Records/ZRWeightTipsParam.h"
#include "phone/foundation/Json.h"

class ZRCalendarCard;
class ZRWeightTarget;
namespace phone {
class ObjectStore;
}

class ZRWeightService {
public:
    static constexpr const char* kPlanCacheId = "ZRWeightTargetPlan";
    static constexpr const char* kTargetNotSavedText = "体重目标暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kTargetNotSavedLog = "体重目标保存失败, 未发送";
    // Shows a short text to the user (the shell puts it on the status toast); without one the
    // text is only logged.
    using StatusHook = std::function<void(const std::string& text)>;

    static ZRWeightService& sharedService();
    // Registers ZRWeightTarget with the data service. Call once at start-up, before a login.
    static void installInDataService();

    // The stored target; nullptr when none or no database is open.
    std::shared_ptr<ZRWeightTarget> currentTarget();
    // A target is stored and in force now.
    bool targetEnable();
    // Stores the target (after running the block inside the write) and sends it to the server.
    // False when it could not be stored: nothing is sent and the user is told.
    bool updateTarget(const std::shared_ptr<ZRWeightTarget>& target, const std::function<void()>& configBlock);
    // Without a stored target (and no plan request still kept), fetches the plan and stores it.
    void getWeightTargetValue();
    // Deletes the stored target and clears the plan on the server. False when the deletion was
    // refused: the target stays, nothing is sent and the user is told.
    bool reset();
    // True while a plan request waits in the retry cache.
    bool planRequestPending();

    // BMI from the profile height (NaN without a height).
    double counterBMIWithWeight(double weight);
    // The BMI's verdict; nothing for NaN.
    std::optional<std::string> getDesByBMI(double bmi);
    double bestMinWeight();
    double bestMaxWeight();
    // Advice on a weekly change of weight (kg per week, its size counts); nothing for NaN.
    std::optional<std::string> getDesByWeekWeightOffset(double kgPerWeek);
    // The latest weigh-in, else the profile weight (0 with nobody logged in).
    double currentWeight();
    // The latest weigh-in less the one before it (less the profile weight with a single one; 0
    // with none).
    double countWeightOffset();
    ZRWeightTipsParam tipsParamsWithWeigthCard(const std::shared_ptr<ZRCalendarCard>& card);

    // Sends the latest remaining weigh-in's weight to "updateWeight.shtml" ("weight", "token");
    // nothing when none is left. Call after the deleted weigh-in has left the database.
    void rollbackToLastWeight();

    void setStatusHook(StatusHook hook) { statusHook_ = std::move(hook); }

private:
    ZRWeightService() = default;
    void targetNotSaved();
    void sendPlan(const phone::Json& params, const std::shared_ptr<class ZRAPICache>& cache);
    // Runs `change` (a target stored or deleted; its answer the plan) and keeps the plan in place
    // of any kept before, in one write, then sends it; false, with the user told and nothing
    // sent, when the disk refused.
    bool storeWithPlan(const std::function<phone::Json(phone::ObjectStore&)>& change);
    void postPlan(const phone::Json& params, const std::shared_ptr<class ZRAPICache>& cache);
    void finishPlan();

    // One plan request at a time, so the server receives the plans in the order they were made;
    // a plan made meanwhile waits (only the latest one), and is dropped when its account has
    // logged out (its retry cache sends it at that account's next opening).
    struct QueuedPlan {
        phone::Json params;
        std::shared_ptr<class ZRAPICache> cache;
        std::string accountId;
    };
    bool planInFlight_ = false;
    std::optional<QueuedPlan> queuedPlan_;
    StatusHook statusHook_;
};
