#pragma once
// quillon::network::DownloaderAppleImpl: the downloader's engine. Data tasks collect their body in
// memory; file tasks write to destination + tempFileNameSuffix and move the finished file to the
// destination; a partial file left there (by doDestroy or a failure) resumes by byte offset the
// next time a task for that destination is created.
//
// Transfers run on one curl multi handle that the engine thread drives with poll() (once a
// frame); every handler runs inside poll(), on the engine thread. At most
// countOfMaxProcessingTasks tasks run at once; the running ones are counted explicitly.
//
// Redirects are followed (at most 10) only within the source's origin (scheme, host, port), so a
// download never moves from https to plain http nor to another host; a redirect not followed, a
// reply past maxReplyBytes and one past the total deadline end the task as a transfer error.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef void CURLM;

namespace quillon {
namespace network {

enum DownloadError { DownloadErrorNone = 0, DownloadErrorFileCopy = -2, DownloadErrorTransfer = -3 };

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;
    uint32_t timeoutInSeconds = 45;  // idle timeout; 0: none of our own
    uint32_t totalTimeoutInSeconds = 600;  // deadline of one whole task, redirects included; 0: none
    uint64_t maxReplyBytes = uint64_t{256} << 20;  // largest decoded file or data (resumed bytes included); 0: no cap
    std::string tempFileNameSuffix = ".tmp";
};

class IDownloadTask {
public:
    virtual ~IDownloadTask() = default;
};

struct DownloadTask {
    virtual ~DownloadTask() = default;
    std::string taskKey;
    std::string sourceUrl;
    std::string destinationPath;  // empty for a data task
    std::unique_ptr<IDownloadTask> platformTask;
};

// The owner's side: what the engine calls.
struct DownloaderApple {
    virtual ~DownloaderApple() = default;
    using DataPuller = std::function<int64_t(void* buffer, int64_t capacity)>;
    std::function<void(const DownloadTask&, int64_t bytesReceived, int64_t totalBytesReceived, int64_t totalBytesExpected,
                       DataPuller& pull)>
        progressHandler;
    std::function<void(const DownloadTask&, int errorCode, int internalErrorCode, const std::string& errorText,
                       std::vector<unsigned char>& data)>
        finishHandler;
    // The owner's handle on its engine; the engine never reads it.
    void* engineImpl = nullptr;
};

// One task's transfer state, kept by the engine until the task finishes.
struct DownloadTaskWrapper;

class DownloaderAppleImpl {
public:
    DownloaderAppleImpl(const DownloaderApple* outer, const DownloaderHints& hints);
    ~DownloaderAppleImpl();
    DownloaderAppleImpl(const DownloaderAppleImpl&) = delete;
    DownloaderAppleImpl& operator=(const DownloaderAppleImpl&) = delete;

    const DownloaderHints& getHints() const { return _hints; }
    // Both return the task's id (0 when the URL is empty).
    int createDataTask(const std::shared_ptr<const DownloadTask>& task);
    int createFileTask(const std::shared_ptr<const DownloadTask>& task);
    // Engine thread, once a frame: moves the transfers on and runs the handlers.
    void poll();
    // Cancels everything; file tasks keep their partial file for a later resume. No handler
    // runs afterwards.
    void doDestroy();

    size_t runningTaskCount() const { return _running; }
    size_t waitingTaskCount() const { return _taskQueue.size(); }

    // Where a file task's finished file goes: "file://" stripped, absolute kept, otherwise under
    // the writable folder.
    static std::string destinationFilePath(const std::string& destination);

private:
    int create(const std::shared_ptr<const DownloadTask>& task, bool fileTask);
    void start(DownloadTaskWrapper* wrapper);
    void finish(DownloadTaskWrapper* wrapper, int curlResult);
    // Sends a finished transfer on to its redirect's target when that is allowed; true if it did.
    bool follow(DownloadTaskWrapper* wrapper);

    const DownloaderApple* _outer;
    DownloaderHints _hints;
    CURLM* _downloadSession = nullptr;
    std::map<int, std::unique_ptr<DownloadTaskWrapper>> _taskDict;
    std::deque<int> _taskQueue;
    size_t _running = 0;
    int _nextId = 1;
};

}  // namespace network
}  // namespace quillon
