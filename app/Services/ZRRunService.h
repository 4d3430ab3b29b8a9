#pragma once
// Where runs meet the database and the server: a finished run stored with its calendar card and
// uploaded to "card/result/run" (retried on request), the copy of a run under way kept so that an
// interrupted run can be resumed, deletion, the list and total of runs, and a run's samples from
// the database or "/card/run/detail". Main thread only.
//
// A run that cannot be stored (a full disk, a read-only folder) is not lost: the finished run and
// its card stay in memory, nothing of it is sent, and it is stored, then sent, at the next save
// (of any run), when the app becomes active again, or by saveUnsavedRuns(). The user hears of it
// once (kNotSavedText) until a save succeeds again. So too for a run the server took whose id the
// disk refused: it is kept in memory, stored then, and never sent a second time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Category/ZRTypedNotification.h"
#include "phone/foundation/Error.h"

class ZRCalendarCard;
class ZRRunningResult;
class ZRTempRunningGPSInfo;

class ZRRunService {
public:
    static constexpr ZRTypedNotification<int64_t> kDidChangeNotification{"ZRRunningResultDidChangeNotification"};
    static constexpr ZRTypedNotification<std::shared_ptr<ZRRunningResult>> kRetryUploadFinishNotification{
        "ZRRunningResultRetryUploadFinishNotification"};
    static constexpr const char* kRetryFailedText = "服务器开了个小差, 晚点再试吧~";
    static constexpr const char* kNotSavedText = "跑步记录暂时无法保存, 请检查手机存储空间~";
    static constexpr const char* kNotSavedLog = "跑步记录保存失败, 暂存内存中等待重试";
    // An outdoor run counts when it is longer than this (metres), an indoor run from it on;
    // shorter ones are neither kept nor sent.
    static constexpr double kMinimumRunMetres = 100;

    using CardSuccess = std::function<void(const std::shared_ptr<ZRCalendarCard>&)>;
    using ResultSuccess = std::function<void(const std::shared_ptr<ZRRunningResult>&)>;
    using Failure = std::function<void(const std::optional<phone::Error>&)>;

    static ZRRunService& sharedService();

    // Whether an outdoor run of this many metres counts (more than 100 m).
    static bool isLongEnough(double metres) { return metres > kMinimumRunMetres; }
    // Whether an indoor run counts (100 m or more: the pedometer's distance has no GPS noise).
    static bool isIndoorLongEnough(double metres) { return metres >= kMinimumRunMetres; }

    // True when the run and its card were stored (then sent and announced); false when it could
    // not be stored: kept in memory and stored later (see above), or refused (0 km, no database).
    bool addRunningResult(const std::shared_ptr<ZRRunningResult>& result);
    // The result with its points and splits in one write; false (nothing stored) when it failed.
    bool addTempRunningResultToDB(const std::shared_ptr<ZRRunningResult>& result);
    // Stores, sends and announces the finished runs kept in memory, oldest first, while the disk
    // takes them; true when none is left for the open database.
    bool saveUnsavedRuns();
    // Finished runs of the open database that wait in memory.
    size_t unsavedRunCount() const;
    bool isUnsaved(const std::string& resultId) const;
    // A save of a run failed / succeeded: the user is told once per stretch of failures.
    void saveFailed();
    void saveSucceeded() { toldNotSaved_ = false; }
    // Every record stored under the run's id: the result, its points, splits, indoor samples and
    // the raw fixes.
    void deleteTempRunningResult(const std::string& resultId);
    // Sends the run (a retry first looks for it among the server's runs of its days). The answer
    // goes to the run and card as the open database holds them then (a rebuild meanwhile gave
    // them new records); until it comes, an opening of the database leaves the run uploading.
    void uploadRunResultWithCard(const std::shared_ptr<ZRCalendarCard>& card) {
        uploadRunResultWithCardFirstUpload(card, false);
    }
    void uploadRunResultWithCardFirstUpload(const std::shared_ptr<ZRCalendarCard>& card, bool firstUpload);
    void deleteRunningResult(const std::shared_ptr<ZRRunningResult>& result);

    // Runs of more than 0 km, oldest first, with their points and splits; nullopt without a database.
    std::optional<std::vector<std::shared_ptr<ZRRunningResult>>> allRuninngResults();
    std::shared_ptr<ZRRunningResult> getRunningResultByResultId(const std::string& resultId);
    // The unfinished run that started last.
    std::shared_ptr<ZRRunningResult> getTempRunningResult();
    // "%.2f" of the kilometres of every stored run.
    std::string totalRunningKM();

    void getRunDetailWithCard(const std::shared_ptr<ZRCalendarCard>& card, CardSuccess success, Failure failure);
    void getRunDetailWithResult(const std::shared_ptr<ZRRunningResult>& result, ResultSuccess success,
                                Failure failure);
    std::optional<std::vector<std::shared_ptr<ZRTempRunningGPSInfo>>> getAllTempGPSInfoWithResultId(
        const std::string& resultId);

    // The developer menu's action: sends the newest run again and hands the reply's energy on.
    void testUploadRunResult();

private:
    ZRRunService();
    void loadSamples(const std::shared_ptr<ZRRunningResult>& result);
    // The card and its run, with the day's target mark and placeholders, in one write.
    bool storeFinishedRun(const std::shared_ptr<ZRCalendarCard>& card, const std::shared_ptr<ZRRunningResult>& result);
    void sendStoredRun(const std::shared_ptr<ZRCalendarCard>& card);

    struct Unsaved {
        std::string databasePath;  // the user's database it belongs to
        std::shared_ptr<ZRCalendarCard> card;
    };
    std::vector<Unsaved> unsaved_;
    // Stores the server's id of an uploaded run, and its card's punch, in one write; true too
    // for a run deleted meanwhile. False when the disk refused it.
    bool storeUpload(const std::shared_ptr<ZRCalendarCard>& card, const std::shared_ptr<ZRRunningResult>& result,
                     const std::string& serverId);
    // Runs the server took whose id the disk would not keep, by resultId: a retry, or the next
    // save point, stores the id instead of sending the run again, which would leave a second
    // copy of it on the server.
    std::map<std::string, std::string> serverIdsNotStored_;
    bool toldNotSaved_ = false;
    bool savingUnsaved_ = false;
};
