#pragma once
// The walking card (card id "1"): its daily setting (step target, on/off), the exchange of the
// target with the server, today's card added by itself, the past days filled in, the pedometer's
// counts written into each day's walk result, the punch when the steps reach the target, and the
// throttled upload of the walk results. Main thread; the queued operations run on the main queue.
//
// What the database refuses (a full disk) is not announced as stored: a new walking card is
// stored with its walk result in one write or not at all, and is filled in by the next call; a
// step target that cannot be stored is not sent; the server's id of a walking check-in that the
// disk would not keep is held in memory and stored at the next synchronisation or upload batch.
// The user is told of what they did (kNotSavedText for a held id, once until a save succeeds
// again; kTargetNotSavedText at each refused target); a refused new card is only logged.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Category/ZRTypedNotification.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"
#include "phone/sensors/Pedometer.h"

class ZRCalendarCard;
class ZRDailyCard;
class ZRWalkResult;

class ZRWalkService {
public:
    static constexpr int64_t kDefaultTargetValue = 10000;
    static constexpr double kCaloriesPerStep = 0.03;
    static constexpr double kUploadIntervalSeconds = 1800;  // between upload batches
    static constexpr double kFinalAfterSeconds = 86400;     // a day's count is final after this
    static constexpr size_t kMaxDayCardsForAutoAdd = 11;
    // The most steps a day's count may hold: about six a second around the clock, twice the
    // longest day's running on record. A pedometer's count below none or past this is taken for
    // a fault and changes nothing (a refresh takes none for nothing to write, too).
    static constexpr int64_t kMaxDaySteps = 500000;
    static bool isPlausibleStepCount(int64_t steps) { return steps >= 0 && steps <= kMaxDaySteps; }
    static constexpr int kBackfillDays = 6;
    static constexpr const char* kWalkCardDidAddNotification = "ZRWalkCardDidAddNotification";
    static constexpr const char* kNotSavedText = "步行记录暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kTargetNotSavedText = "步数目标暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kCardNotSavedLog = "步行卡保存失败, 下次再添加";
    static constexpr const char* kServerIdNotSavedLog = "步行卡的服务器 id 保存失败, 暂存内存中等待重试";
    static constexpr const char* kTargetNotSavedLog = "步数目标保存失败, 未发送";
    static constexpr const char* kSwitchNotSavedLog = "计步卡开关保存失败";
    static constexpr const char* kResultNotSavedMessage = "walk result's upload not stored";

    using UploadSuccess = std::function<void()>;
    using UploadFailure = std::function<void(const phone::Error& error)>;

    // Created on first use; on a device that counts steps it starts the live step updates of today.
    static ZRWalkService& sharedService();
    // Takes over what the card service hands to the walking card by notification (the walking
    // check-in's "card/add", the on/off switch, the step target after a synchronised window).
    // Call once at start-up, with ZRCardService::installInDataService, before a login.
    static void installInDataService();

    // --- the daily setting (in the user's database)
    // The stored setting, created (target 10000, off, begun now) when none is stored; nullptr
    // without a database.
    std::shared_ptr<ZRDailyCard> walkDailyCard();
    // YES only on a device that counts steps, with a setting that is switched on.
    bool walkDailCardEnable();
    // False (logged) when the setting could not be written: the caller tells of nothing it
    // changed.
    bool setWalkDailCardEnable(bool enable);
    // The setting's step target (0 without a database).
    int64_t currentTargetValue();
    // Stores the target; no server call. False when a setting could not be written.
    bool setCurrentTargetValue(int64_t target);
    // Stores the target (when there is a setting) and sends it with "card/updateplan"; without a
    // database it is only sent. False when the setting's write was refused: nothing is sent and
    // the user is told.
    bool updateDailyWalkCardWithTargetValue(int64_t target);
    // Asks "card/getplan"; a walking-card target above 0 is stored and sent back.
    void getDailyTargetValue();

    // --- the queued operations (each runs later as one operation on the main queue)
    // Adds today's walking card with the day's steps, unless the day has one or has 12 cards; a
    // walking card of today without its walk (a damaged file lost it) is given one.
    void autoAddWalkCardIfNeed();
    // Fills in the past 6 days, removes duplicate walking cards of a day (their walk results
    // with them) and refreshes every walk result from the pedometer.
    void synchronizeWalkData();
    // Posted on the main queue after a live update changed a walk result's steps; object the
    // stored ZRWalkResult (std::shared_ptr). Tiles showing a copy of that day's result follow it.
    static constexpr ZRTypedNotification<std::shared_ptr<ZRWalkResult>> kWalkResultStepsDidChangeNotification{
        "ZRWalkResultStepsDidChangeNotification"};
    // Writes one live pedometer update into its day's walk result, punching the card (and
    // uploading it) when the target is reached. Callable from any thread.
    void updateWalkResultWithCMPedometerData(const phone::PedometerData& data);
    // Uploads the results not yet final on the server, at most one batch per 30 minutes.
    void uploadWalkResults();

    // Posts the card's linked walk result to "card/result/common". A reply the gateway accepts
    // that carries "card_result_id" stores it, marks a result uploaded when the running batch
    // began more than a day after its begin date, and shows today's energy; then `success`.
    // Any other outcome, a reply without the id or a write the disk refused included, leaves the
    // result unsent and calls `failure`. The reply goes to the result as the open database holds
    // it then (a rebuild meanwhile gave it a new record), as "card/add"'s does to the card.
    void uploadWalkResultWithCard(const std::shared_ptr<ZRCalendarCard>& card, UploadSuccess success = nullptr,
                                  UploadFailure failure = nullptr);

    // The return to the foreground (on a device that counts steps): synchronise, add today's
    // card, upload (queued in that order), and restart the live updates from today's start.
    void applicationWillEnterForeground();
    // At logout: nothing to undo (the setting follows the user's database).
    void reset() {}

    // When the last upload batch that found walking cards began; in memory only.
    std::optional<phone::Date> lastUploadDate() const { return lastUploadDate_; }
    void setLastUploadDate(std::optional<phone::Date> date) { lastUploadDate_ = date; }
    // Shows a short text to the user (the shell puts it on the status toast); without one the
    // text is only logged. Static: installing it does not make the service, whose first use
    // starts the pedometer's live updates.
    using StatusHook = std::function<void(const std::string& text)>;
    static void setStatusHook(StatusHook hook);
    // Forgets that the user was told of a refused save: the next one tells again.
    void saveSucceeded() { toldNotSaved_ = false; }

    // Set by the data service's migration; read by nobody here.
    bool showWalkTips() const { return showWalkTips_; }
    void setShowWalkTips(bool show) { showWalkTips_ = show; }

    // Whether the step-target picker is on screen (the picker's class-level flag): while it is,
    // today's card is not added automatically. Installed by the picker; none means "not shown".
    void setTargetPickerOnScreen(std::function<bool()> onScreen) { pickerOnScreen_ = std::move(onScreen); }

    // Calories of a walk: steps × 0.03, cut toward zero.
    static int64_t caloriesForSteps(int64_t steps);

    // The server side of a stored walking check-in: "card/add" kept in the outbox and sent; its
    // success stores the server's id in the card (or holds it, see above) and uploads the walk
    // result; a failure logs "添加卡片失败!" and leaves the kept request to the replay.
    void addWalkCardToServer(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params);
    // Stores the server ids held in memory for the open database's walking cards while the disk
    // takes them; true when none is left.
    bool storeHeldServerIds();

private:
    ZRWalkService();
    void startLiveUpdates();
    void addTodaysWalkCard();
    void backfill();
    void removeDuplicateWalkCards();
    void refreshWalkResults();
    void applyLiveUpdate(const phone::PedometerData& data);
    void runUploadBatch();
    // A walking card whose "card/add" is still kept in the outbox: the server has not taken the
    // card, and a walk result sent now would reach it first. The card's own reply uploads the
    // result; after a replay, the next live update or batch does.
    bool awaitsItsCardOnTheServer(const std::shared_ptr<ZRCalendarCard>& card) const;
    // The card with its walk result, in one write; false (logged, nothing stored) when refused.
    bool storeNewWalkCard(const std::shared_ptr<ZRCalendarCard>& card, const std::shared_ptr<ZRWalkResult>& result);
    bool storeTarget(int64_t target);
    void postTarget(int64_t target);
    void walkNotSaved();
    void tellUser(const char* text);

    // Server ids of walking check-ins the server took while the disk would not keep them, by the
    // card's resultId: the outbox has let the request go, so these are the only copies.
    struct HeldServerId {
        std::string databasePath;  // the user's database the card is in
        std::string serverId;
    };
    std::map<std::string, HeldServerId> heldServerIds_;
    bool toldNotSaved_ = false;
    std::optional<phone::Date> lastUploadDate_;
    bool showWalkTips_ = false;
    std::function<bool()> pickerOnScreen_;
};
