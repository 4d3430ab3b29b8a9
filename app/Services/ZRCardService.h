#pragma once
// The card service: the card catalogue that ships with the app, the user's calendar cards with
// their results, and the road of a check-in (stamp, store, upload, retry, repair) and of a
// deletion. Main thread only; every write goes through ZRDataService.
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"

class ZRCalendarCard;
class ZRCardTarget;

class ZRCardService {
public:
    static constexpr const char* kTargetRecordDidChangeNotification = "ZRCardTargetRecordDidChangeNotification";
    static constexpr const char* kRetryUploadFinishNotification = "ZRCardResultRetryUploadFinishNotification";
    static constexpr const char* kAddCardFailedLog = "添加卡片失败!";
    static constexpr const char* kAddCardResultFailedLog = "添加卡片结果失败!";
    static constexpr const char* kDeleteCardFailedLog = "删除卡片失败!";
    static constexpr const char* kDeleteWalkCardFailedLog = "删除计步卡失败!";
    static constexpr const char* kDeleteWalkResultFailedLog = "删除计步卡结果失败!";

    static ZRCardService& sharedService();

    // Registers the card records with the data service, the repair at each opening of the
    // database and the handler of replayed result ids. Call once at start-up, before a login.
    static void installInDataService();

    // --- catalogue (the bundled resource database "database.db")
    std::vector<std::shared_ptr<ZRCalendarCard>> allConfigCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> staticCards();
    std::shared_ptr<ZRCalendarCard> getCardWithId(const std::string& cardId);
    std::shared_ptr<ZRCalendarCard> getWalkCard() { return getCardWithId("1"); }
    std::shared_ptr<ZRCalendarCard> getRunCard() { return getCardWithId("2"); }
    std::shared_ptr<ZRCalendarCard> getWeightCard() { return getCardWithId("50"); }
    std::shared_ptr<ZRCalendarCard> getCustomTemplateCard() { return getCardWithId("0"); }

    // --- the user's records (empty / nullptr without a database)
    std::shared_ptr<ZRCalendarCard> getCardWithResultId(const std::string& resultId);
    std::shared_ptr<ZRCalendarCard> getCardWithServerResultId(const std::string& serverResultId);
    std::vector<std::shared_ptr<ZRCalendarCard>> allCalendarCards();  // type 0, results attached
    std::vector<std::shared_ptr<ZRCalendarCard>> allCalendarPunchedCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> allWalkCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> allWeightCards();
    std::vector<std::shared_ptr<ZRCalendarCard>> todayCalendarCards();
    std::shared_ptr<ZRCardTarget> targetWithCardId(const std::string& cardId);
    // Cards whose time lies in [start, end] (both included), ascending, with results, targets
    // (and their check-ins of the current week) attached.
    std::vector<std::shared_ptr<ZRCalendarCard>> queryCarsRecordsFromStartDate(phone::Date start, phone::Date end);
    // Sets the card's result links from the stored result records.
    void attachResults(const std::shared_ptr<ZRCalendarCard>& card);
    void attachResults(const std::vector<std::shared_ptr<ZRCalendarCard>>& cards);

    // --- check-in
    void addCalendarCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params);
    void uploadCardResultWithCard(const std::shared_ptr<ZRCalendarCard>& card, const phone::Json& params);
    void addCalendarCardResult(const phone::Json& params, const std::shared_ptr<ZRCalendarCard>& card);
    void checkCardResult();

    // --- deletion
    void deleteCalendarCard(const std::shared_ptr<ZRCalendarCard>& card);
    void deleteCalendarCardWithResultId(const std::string& resultId);

    // --- history synchronisation
    static constexpr const char* kSynchronizeSucceedNotification = "ZRCardsSynchronizeSucceedNotification";
    static constexpr double kSyncWindowSeconds = 31104000;  // 360 days
    static constexpr const char* kDefaultHistoryStart = "2016-5-13";

    // Lays out the history windows once per database, or re-requests those not done. True when
    // a request went out. A window already in flight is not asked for twice.
    bool synchronize();
    // The windows a first synchronisation lays out for history from `firstDay` to `now`, newest first.
    static std::vector<std::pair<phone::Date, phone::Date>> syncWindows(phone::Date firstDay, phone::Date now);
    void getCardsRecordsFromStartTime(const std::string& startDay, const std::string& endDay,
                                      std::function<void()> succeedBlock, std::function<void()> failureBlock = nullptr);
    // Merges one "card" reply's "data" into the database (check-ins whose server id is known
    // already are skipped).
    void mergeCardRecords(const phone::Json& data);

    // The catalogue file; tests and the host may point it elsewhere.
    std::string catalogueDatabasePath() const;

private:
    ZRCardService() = default;
    void requestWindow(const std::shared_ptr<class ZRSyncInfo>& window, bool firstRun);
    std::set<std::string> windowsInFlight_;
    bool progressShowing_ = false;
    phone::Json queryCatalogue(const std::string& sql, const std::vector<phone::Json>& args);
    // Stores a kept request and posts it; success deletes the kept request.
    void sendKept(const std::string& cacheId, const std::string& url, const phone::Json& params,
                  const std::string& failureLog);
};
