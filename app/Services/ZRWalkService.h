#pragma once
// The walking card (card id "1"): its daily setting (step target, on/off), the exchange of the
// target with the server, today's card added by itself, the past days filled in, the pedometer's
// counts written into each day's walk result, the punch when the steps reach the target, and the
// throttled upload of the walk results. Main thread; the queued operations run on the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
    void setWalkDailCardEnable(bool enable);
    // The setting's step target (0 without a database).
    int64_t currentTargetValue();
    // Stores the target; no server call.
    void setCurrentTargetValue(int64_t target);
    // Stores the target (when there is a setting) and sends it with "card/updateplan" in every case.
    void updateDailyWalkCardWithTargetValue(int64_t target);
    // Asks "card/getplan"; a walking-card target above 0 is stored and sent back.
    void getDailyTargetValue();

    // --- the queued operations (each runs later as one operation on the main queue)
    // Adds today's walking card with the day's steps, unless the day has one or has 12 cards.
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
    // Any other outcome, a reply without the id included, leaves the result unsent and calls
    // `failure`.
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
    // Set by the data service's migration; read by nobody here.
    bool showWalkTips() const { return showWalkTips_; }
    void setShowWalkTips(bool show) { showWalkTips_ = show; }

    // Whether the step-target picker is on screen (the picker's class-level flag): while it is,
    // today's card is not added automatically. Installed by the picker; none means "not shown".
    void setTargetPickerOnScreen(std::function<bool()> onScreen) { pickerOnScreen_ = std::move(onScreen); }

    // Calories of a walk: steps × 0.03, cut toward zero.
    static int64_t caloriesForSteps(int64_t steps);

    // The server side of a stored walking check-in: "card/add" kept in the outbox and sent; its
    // success stores the server's id in the card and uploads the walk result; a failure logs
    // "添加卡片失败!" and leaves the kept request to the replay.
    void addWalkCardToServer(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params);

private:
    ZRWalkService();
    void startLiveUpdates();
    void addTodaysWalkCard();
    void backfill();
    void removeDuplicateWalkCards();
    void refreshWalkResults();
    void applyLiveUpdate(const phone::PedometerData& data);
    void runUploadBatch();

    std::optional<phone::Date> lastUploadDate_;
    bool showWalkTips_ = false;
    std::function<bool()> pickerOnScreen_;
};
