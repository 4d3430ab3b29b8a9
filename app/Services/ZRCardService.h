#pragma once
// The card service: the card catalogue that ships with the app, the user's calendar cards with
// their results, and the road of a check-in (stamp, store, upload, retry, repair) and of a
// deletion. Main thread only; every write goes through ZRDataService.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Category/ZRTypedNotification.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Records/ZRCalendarCard.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"

class ZRCardSchedule;
class ZRCardTarget;
class ZRCommonCard;
class ZRCustomCard;
namespace phone {
class Object;
class ObjectStore;
}

class ZRCardService {
public:
    static constexpr const char* kTargetRecordDidChangeNotification = "ZRCardTargetRecordDidChangeNotification";
    static constexpr ZRTypedNotification<std::shared_ptr<ZRCardResult>> kRetryUploadFinishNotification{
        "ZRCardResultRetryUploadFinishNotification"};
    static constexpr const char* kAddCardFailedLog = "添加卡片失败!";
    static constexpr const char* kAddCardResultFailedLog = "添加卡片结果失败!";
    static constexpr const char* kDeleteCardFailedLog = "删除卡片失败!";
    static constexpr const char* kDeleteWalkCardFailedLog = "删除计步卡失败!";
    static constexpr const char* kDeleteWalkResultFailedLog = "删除计步卡结果失败!";
    // A replayed check-in's server id the disk refused (the outbox has let the request go): held
    // in memory with the target and to-do changes and stored with them.
    static constexpr const char* kLinkNotSavedLog = "打卡记录的服务器 id 保存失败, 暂存内存中等待重试";

    // What the walking card's own service does for the card service, handed over by notification
    // (the walk service calls the card service for its lookups, never the other way round);
    // ZRWalkService::installInDataService observes them.
    // A walking check-in was stored: object the card (ZRCalendarCard), user info the request data.
    static constexpr const char* kWalkCardCheckInNotification = "ZRWalkCardCheckInNotification";
    // The walking card is switched on or off: object the switch, whose `stored` the walk service
    // clears when the disk refused the setting (the switch then changes nothing).
    struct WalkCardSwitch {
        bool enable = false;
        bool stored = true;
    };
    static constexpr ZRTypedNotification<std::shared_ptr<WalkCardSwitch>> kWalkCardEnableNotification{
        "ZRWalkCardEnableNotification"};
    // A synchronised window asks for the daily step target ("card/getplan").
    static constexpr const char* kWalkTargetDueNotification = "ZRWalkTargetDueNotification";

    static ZRCardService& sharedService();

    // Registers the card records with the data service, the repair at each opening of the
    // database and the handler of replayed result ids. Call once at start-up, before a login.
    static void installInDataService();

    // --- catalogue (the bundled resource database "database.db")
    std::vector<std::shared_ptr<ZRCalendarCard>> allConfigCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> staticCards();
    std::shared_ptr<ZRCalendarCard> getCardWithId(const std::string& cardId);
    std::shared_ptr<ZRCalendarCard> getWalkCard() { return getCardWithId(ZRCalendarCard::kWalkCardId); }
    std::shared_ptr<ZRCalendarCard> getRunCard() { return getCardWithId(ZRCalendarCard::kRunCardId); }
    std::shared_ptr<ZRCalendarCard> getWeightCard() { return getCardWithId(ZRCalendarCard::kWeightCardId); }
    std::shared_ptr<ZRCalendarCard> getCustomTemplateCard() { return getCardWithId(ZRCalendarCard::kCustomTemplateId); }
    // The template card "0" dressed as the custom card (id, name, unit, icon); nullptr for none.
    std::shared_ptr<ZRCalendarCard> calendarCardWithCustomCard(const std::shared_ptr<ZRCustomCard>& custom);
    // Ordinary catalogue cards whose name holds the text (as calendar cards, in row order), then
    // the enabled custom cards whose name holds it (as ZRCustomCard, by cardId as text,
    // descending). The text is matched literally, never as part of the query.
    std::vector<std::shared_ptr<phone::Object>> searchCardsWithName(const std::string& text);

    // --- the user's records (empty / nullptr without a database)
    std::shared_ptr<ZRCalendarCard> getCardWithResultId(const std::string& resultId);
    std::shared_ptr<ZRCalendarCard> getCardWithServerResultId(const std::string& serverResultId);
    std::vector<std::shared_ptr<ZRCalendarCard>> allCalendarCards();  // type 0, results attached
    std::vector<std::shared_ptr<ZRCalendarCard>> allCalendarPunchedCards();
    int64_t allCalendarPunchedCardsCount();
    // Every card of that cardId, any type, in database order, results attached.
    std::vector<std::shared_ptr<ZRCalendarCard>> getCardsWithCardId(const std::string& cardId);
    std::vector<std::shared_ptr<ZRCalendarCard>> allWalkCards();
    // Every punched run card, with its run (track points by toStartCostTime, splits) when stored.
    std::vector<std::shared_ptr<ZRCalendarCard>> allRunCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> allWeightCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> todayCalendarCards();
    int64_t todayCalendarCardsCount();
    // The calories of every punched record; 0 without a database.
    float totalCostCalories();
    std::shared_ptr<ZRCardTarget> targetWithCardId(const std::string& cardId);
    std::shared_ptr<ZRCustomCard> getCustomCardWithId(const std::string& cardId);
    // The enabled custom cards, by cardId as text, descending.
    std::vector<std::shared_ptr<ZRCustomCard>> allCustomCards();
    // Cards whose time lies in [start, end] (both included), ascending, with results, targets
    // (and their check-ins of the current week) attached.
    std::vector<std::shared_ptr<ZRCalendarCard>> queryCarsRecordsFromStartDate(phone::Date start, phone::Date end);
    // Sets the card's result links from the stored result records.
    void attachResults(const std::shared_ptr<ZRCalendarCard>& card);
    void attachResults(const std::vector<std::shared_ptr<ZRCalendarCard>>& cards);

    // --- check-in
    // Stamps, stores (the card with its result, in one write) and uploads a check-in. False, with
    // nothing sent or posted, when it could not be stored (no database, a failed write).
    bool addCalendarCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params);
    // Uploads the card's result. A retry of a failed upload first asks the server for the day's
    // check-ins: one of the same card, day and value that no record here holds is taken as this
    // one (linked, uploaded, no second copy sent). The answer goes to the check-in as the open
    // database holds it then (a rebuild meanwhile gave it new records); until it comes, an
    // opening of the database (checkCardResult) leaves the check-in uploading.
    void uploadCardResultWithCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params);
    // For a run whose upload may have reached the server without its reply (a timeout, an app
    // that ended meanwhile): asks for the days from the run's start to `day` and hands `found`
    // the id of the server's run with the same "start_time" text and "total_distance" that no
    // record here holds (nor a deletion waiting to be sent), or nothing.
    void findUploadedRun(const std::string& startTime, double distance, const std::string& day,
                         std::function<void(const std::optional<std::string>&)> found,
                         std::function<void(const phone::Error&)> failure);
    void addCalendarCardResult(const phone::Json& params, const std::shared_ptr<ZRCalendarCard>& card);
    // At each opening of the database: held changes stored, and an upload left uploading by an
    // app that ended meanwhile marked failed, for the user to retry.
    void checkCardResult();
    // An upload of the check-in or run `resultId` this run sent: until uploadSettled(resultId,
    // token), or until its request's blocks, which hold the token, are let go unanswered, an
    // opening of the database (checkCardResult) leaves it uploading.
    std::shared_ptr<int> uploadSent(const std::string& resultId);
    void uploadSettled(const std::string& resultId, const std::shared_ptr<int>& token);

    // --- deletion
    // The server's deletions are kept first, then the records go, then the requests are sent.
    // False, with nothing deleted, when no database is open, a request could not be kept or
    // today's walking card could not be switched off.
    bool deleteCalendarCard(const std::shared_ptr<ZRCalendarCard>& card);
    void deleteCalendarCardWithResultId(const std::string& resultId);

    // --- custom cards
    static constexpr const char* kAddCustomCardNotification = "ZRAddCustomCardNotification";
    static constexpr const char* kAddCustomCardFailedMessage = "添加自定义卡片失败!";
    static constexpr const char* kDeleteCustomCardFailedLog = "删除自定义卡片失败!";
    using CustomCardBlock = std::function<void(const std::shared_ptr<ZRCustomCard>&)>;
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const phone::Error&)>;

    // Makes a custom card on the server ("card_name", "icon", "unit", "is_common") and stores it;
    // a card put on the punch panel comes first there. A reply without the new card's id is a
    // failure ("Zestrel API Error", -1).
    void addCustomCardWithParams(const phone::Json& params, CustomCardBlock success = nullptr,
                                 FailureBlock failure = nullptr);
    // Deletes the card on the server, then locally; its past check-ins stay on the calendar.
    void deleteCustomCard(const std::shared_ptr<ZRCustomCard>& card, SuccessBlock success = nullptr,
                          FailureBlock failure = nullptr);

    // --- common cards (the punch panel's list)
    static constexpr const char* kCommonCardDidChangeNotification = "ZRCommonCardDidChangeNotification";

    // The stored common cards by `order`; empty when none or no database.
    std::vector<std::shared_ptr<ZRCommonCard>> commondCards();
    // The run card is always common; any other card is when a common card of its id is stored.
    bool isCommonCard(const ZRCalendarCard& card);
    bool isCommonCard(const std::string& cardId);
    // The run card, the weight card, then the common cards in order as calendar cards (custom
    // ones as dressed template cards); cards not found are skipped, duplicates kept.
    std::vector<std::shared_ptr<ZRCalendarCard>> commondCardsDataSource();
    // Unsaved common cards for every enabled custom card and every ordinary catalogue card that
    // is not common yet.
    std::vector<std::shared_ptr<ZRCommonCard>> backupCards();
    // Fetches the list ("systemCommon", {"is_new": 0 or 1}); an empty server list builds the
    // default one.
    void getCommonCardsWithParams(const phone::Json& params);
    // Saves the default list (custom cards first, then the ordinary cards in the default order)
    // when no common card is stored.
    void setDefaultCommonCards();
    // Saves the list of card ids, in order. Targets of cards that leave the list are deleted,
    // and so are the records of custom cards above 10000 that leave it, before the request; the
    // stored list is rebuilt when the server accepts. Nothing at all without a database.
    void setCommonCards(const std::vector<std::string>& cardIds, SuccessBlock success = nullptr,
                        FailureBlock failure = nullptr);
    template <class Card>
    void setCommonCards(const std::vector<std::shared_ptr<Card>>& cards, SuccessBlock success = nullptr,
                        FailureBlock failure = nullptr) {
        std::vector<std::string> ids;
        for (const auto& c : cards)
            if (c) ids.push_back(c->cardId);
        setCommonCards(ids, std::move(success), std::move(failure));
    }
    void setCommonCardsWithParams(const phone::Json& params, SuccessBlock success = nullptr,
                                  FailureBlock failure = nullptr);

    // --- weekly targets and to-dos
    static constexpr const char* kAddTargetNotification = "ZRAddCanlendarCardTargetNotification";
    static constexpr ZRTypedNotification<std::shared_ptr<ZRCardTarget>> kTargetDidChangeNotification{
        "ZRCardTargetDidChangeNotification"};
    static constexpr const char* kTargetDeleteNotification = "ZRCardTargetDeleteNotification";
    static constexpr const char* kAddScheduleNotification = "ZRAddCanlendarCardScheduleNotification";
    static constexpr const char* kScheduleDidChangeNotification = "ZRCardScheduleDidChangeNotification";
    static constexpr const char* kScheduleDeleteNotification = "ZRCardScheduleDeleteNotification";
    static constexpr const char* kMissingPlanIdMessage = "设置目标失败!";
    static constexpr const char* kMissingUpcomingIdMessage = "添加待办失败!";
    // A target or to-do change the server took while the disk would not keep it is held in
    // memory and stored at the next chance (a synchronisation, the target bookkeeping, the next
    // target or to-do change, a check-in, the database's next opening), its notification posted
    // then. The user is told once until a save succeeds again; the caller's failure block gets
    // the same text (isNotSavedError). While a held change cannot be stored, no new target or
    // to-do request is sent: the phone would only fall further behind the server.
    static constexpr const char* kTargetNotSavedText = "目标暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kScheduleNotSavedText = "待办暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kChangeNotSavedLog = "目标或待办保存失败, 暂存内存中等待重试";

    static bool isNotSavedError(const phone::Error& error);
    // Stores the changes held in memory for the open database, oldest first, while the disk takes
    // them; true when none is left.
    bool storeHeldChanges();

    // One calendar card per stored target, newest target first, with `target` set; empty when
    // none or no database.
    std::vector<std::shared_ptr<ZRCalendarCard>> targetCards();
    // Today's target entries, stale entries and the week's missing target records.
    void synchronizeTargetCard();
    // A reply without "plan_id" (or "upcoming_id" below) is a failure ("Zestrel API Error", -1):
    // nothing is stored or posted.
    void addCardTarget(const std::shared_ptr<ZRCardTarget>& target, SuccessBlock success = nullptr,
                       FailureBlock failure = nullptr);
    // Changes go in an unmanaged record (a copy of the stored one carries its primary key):
    // a stored record may only be changed inside a write.
    void updateCardTarget(const std::shared_ptr<ZRCardTarget>& target, SuccessBlock success = nullptr,
                          FailureBlock failure = nullptr);
    void deleteCardTarget(const std::shared_ptr<ZRCardTarget>& target, SuccessBlock success = nullptr,
                          FailureBlock failure = nullptr);
    // Target records of the target's card from this week's Monday 00:00 to now (whole seconds,
    // rounded up, bounds included).
    int64_t currentWeekPunchCardCountWithTarget(const std::shared_ptr<ZRCardTarget>& target);
    bool currentWeekTargetComplete(const std::shared_ptr<ZRCardTarget>& target);
    // The to-do entries (type 2) of that day; empty for no date or no database.
    std::vector<std::shared_ptr<ZRCalendarCard>> scheduleCardsWithDate(std::optional<phone::Date> date);
    void addCardSchedule(const std::shared_ptr<ZRCardSchedule>& schedule, SuccessBlock success = nullptr,
                         FailureBlock failure = nullptr);
    void updateCardSchedule(const std::shared_ptr<ZRCardSchedule>& schedule, SuccessBlock success = nullptr,
                            FailureBlock failure = nullptr);
    void deleteCardSchedule(const std::shared_ptr<ZRCardSchedule>& schedule, SuccessBlock success = nullptr,
                            FailureBlock failure = nullptr);
    // Monday 00:00 of the week that holds `now` (local calendar).
    static phone::Date currentWeekStart(phone::Date now);

    // --- history synchronisation
    static constexpr const char* kSynchronizeSucceedNotification = "ZRCardsSynchronizeSucceedNotification";
    static constexpr double kSyncWindowSeconds = 31104000;  // 360 days
    static constexpr const char* kDefaultHistoryStart = "2016-5-13";

    // What the user is told, once per synchronisation, when the phone has no room for the
    // history that arrived: the windows it came in stay to be asked for again.
    static constexpr const char* kHistoryNotSavedText = "历史记录暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kHistoryNotSavedLog = "历史记录保存失败, 下次同步时重新获取";

    // Lays out the history windows once per database, or re-requests those not done. True when
    // a request went out. A window already in flight is not asked for twice. Windows that cannot
    // be stored are not sent (false, and the user is told).
    bool synchronize();
    // The windows a first synchronisation lays out for history from `firstDay` to `now`, newest first.
    static std::vector<std::pair<phone::Date, phone::Date>> syncWindows(phone::Date firstDay, phone::Date now);
    // POSTs "card" for the days from `start` to `end` (their day strings); on success merges the
    // reply and calls `succeedBlock`. A failure, a success without "data" and a merge the
    // database refused call `failureBlock` and leave nothing of the reply stored.
    void getCardsRecordsFromStartDate(phone::Date start, phone::Date end, std::function<void()> succeedBlock,
                                      std::function<void()> failureBlock = nullptr);
    void getCardsRecordsFromStartTime(const std::string& startDay, const std::string& endDay,
                                      std::function<void()> succeedBlock, std::function<void()> failureBlock = nullptr);
    // Merges one "card" reply's "data" into the database (check-ins whose server id is known
    // already are skipped; one of the same card, day and value as a check-in here still without
    // its server id is that check-in, linked to it, and so is a run of the same start and
    // distance). False when a write failed (a full disk): nothing of the window's check-ins,
    // targets and to-dos is stored then.
    bool mergeCardRecords(const phone::Json& data);

    // The modal progress indicator (no text) of a first synchronisation: shown when its windows
    // are laid out, dismissed when the first of them is merged or a request fails. The shell
    // installs its HUD here; without one only progressShowing() tells.
    struct ProgressIndicator {
        std::function<void()> show;
        std::function<void()> dismiss;
    };
    void setProgressIndicator(ProgressIndicator indicator);
    bool progressShowing() const { return progressShowing_; }
    // Shows a short text to the user (the shell puts it on the status toast); without one the
    // text is only logged.
    using StatusHook = std::function<void(const std::string& text)>;
    void setStatusHook(StatusHook hook) { statusHook_ = std::move(hook); }

    // What the user is told once, on the next turn of the main loop, when the database was found
    // damaged and rebuilt (ZRDataService::setRebuildWork): how many check-ins only this phone had
    // could not be kept (a card's or weight's result not on the server whose calendar card did
    // not survive, a calendar card not on the server whose result did not, and, as the phone
    // cannot tell whether the server has them, results lost beside their cards or lost without
    // a key the file named), that the rest comes back with the synchronisation, or, when nothing
    // of the file could be read or results may be lost that cannot be counted (the results'
    // pages did not all read and no index of theirs named every one), that what was not yet sent
    // is lost.
    static constexpr const char* kDamageLostText = "本机数据损坏, 有%zu条未上传的打卡记录无法找回~";
    static constexpr const char* kDamageKeptText = "本机数据损坏, 打卡记录将在同步后找回~";
    static constexpr const char* kDamageNothingReadText = "本机数据损坏, 未上传的打卡记录无法找回~";
    void reportDamage(const ZRDataService::Salvage& salvaged);

    // The catalogue file; tests and the host may point it elsewhere.
    std::string catalogueDatabasePath() const;

private:
    ZRCardService() = default;
    using StoreWrite = std::function<void(phone::ObjectStore&)>;
    // Runs `write` in one write after the changes held before it. When the disk refuses, holds
    // it (storeHeldChanges runs `afterStored` once it is stored), logs `log`, tells the user
    // `text` once (nullptr: nobody asked, nothing is told) and answers false.
    bool storeOrHold(StoreWrite write, std::function<void()> afterStored, const char* log, const char* text);
    // True, with the failure block told `text` on the main queue and nothing sent, while a held
    // change cannot be stored.
    bool refuseWhileHeld(const FailureBlock& failure, const char* text);
    void changesNotSaved(const char* text);
    struct HeldChange {
        std::string databasePath;  // the user's database it belongs to
        StoreWrite write;
        std::function<void()> afterStored;
    };
    std::vector<HeldChange> heldChanges_;
    bool toldChangesNotSaved_ = false;
    void requestWindow(const std::shared_ptr<class ZRSyncInfo>& window, bool firstRun);
    void showProgress();
    void dismissProgress();
    // Tells the user that history could not be stored, once per synchronize().
    void historyNotSaved();
    std::set<std::string> windowsInFlight_;
    // The check-ins and runs whose upload this run sent and whose answer has not come, by result
    // id: the answer's blocks hold the token, so one whose request was dropped unanswered counts
    // no more.
    std::map<std::string, std::weak_ptr<int>> uploadsInFlight_;
    bool progressShowing_ = false;
    bool toldHistoryNotSaved_ = false;
    ProgressIndicator progressIndicator_;
    StatusHook statusHook_;
    phone::Json queryCatalogue(const std::string& sql, const std::vector<phone::Json>& args);
    // The raw "card" reply of one day, for matching a check-in before it is sent again.
    void getCardsHistoryOfDay(const std::string& day, std::function<void(const phone::Json&)> success,
                              std::function<void(const phone::Error&)> failure);
};
