#pragma once
// Where runs meet the database and the server: a finished run stored with its calendar card and
// uploaded to "card/result/run" (retried on request), the copy of a run under way kept so that an
// interrupted run can be resumed, deletion, the list and total of runs, and a run's samples from
// the database or "/card/run/detail". Stateless; main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"

class ZRCalendarCard;
class ZRRunningResult;
class ZRTempRunningGPSInfo;

class ZRRunService {
public:
    static constexpr const char* kDidChangeNotification = "ZRRunningResultDidChangeNotification";
    static constexpr const char* kRetryUploadFinishNotification = "ZRRunningResultRetryUploadFinishNotification";
    static constexpr const char* kRetryFailedText = "服务器开了个小差, 晚点再试吧~";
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

    void addRunningResult(const std::shared_ptr<ZRRunningResult>& result);
    void addTempRunningResultToDB(const std::shared_ptr<ZRRunningResult>& result);
    // Every record stored under the run's id: the result, its points, splits, indoor samples and
    // the raw fixes.
    void deleteTempRunningResult(const std::string& resultId);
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
    ZRRunService() = default;
    void loadSamples(const std::shared_ptr<ZRRunningResult>& result);
};
