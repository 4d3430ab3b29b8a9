/*
 * Runs HTTP downloads on one curl multi handle, to memory or to a file that can be resumed. A
 * create call registers a wrapper in _taskDict and starts it or queues its id when the slots are
 * full. Calls to poll drive everything: curl feeds onData, progress is reported, and each ended
 * transfer goes to follow for a redirect or to finish for the result. finish then frees the slot
 * and starts queued tasks. Handlers and curl callbacks run inside poll, on its caller's thread, so
 * transfers advance only while poll is being called.
 */
#include "quillon/network/QLDownloader.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLString.h"
#include "quillon/network/QLHttpConnection.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillon {
namespace network {

// State of one task. curl keeps its address as private pointer, write target and error buffer, so
// it must not move or die while the easy handle exists; the dictionary therefore holds it by
// unique_ptr.
struct DownloadTaskWrapper {
    int id = 0;
    // Keeps the task alive while the transfer works on it.
    std::shared_ptr<const DownloadTask> _task;
    bool fileTask = false;
    CURL* easy = nullptr;
    // False while the task waits in _taskQueue; easy is still null then, and poll skips it.
    bool started = false;
    // data task: chunks not yet handed out, oldest first
    std::deque<std::vector<unsigned char>> _dataArray;
    // For a data task, the bytes still waiting in _dataArray: addData raises it and
    // transferDataToBuffer lowers it.
    int64_t bytesReceived = 0;
    // Body bytes taken in by this transfer, without the part a resumed file already had.
    int64_t totalBytesReceived = 0;
    // file task
    std::string partPath;
    FILE* file = nullptr;
    // Size of the partial file when the transfer started; back to 0 if the server sends the whole
    // file again.
    int64_t resumeOffset = 0;
    bool restartChecked = false;
    int redirects = 0;
    std::chrono::steady_clock::time_point startedAt;
    bool tooLarge = false;  // the reply outgrew the hints' maxReplyBytes
    DownloaderAppleImpl* engine = nullptr;
    // curl writes its message here; an empty first byte means it left none.
    char error[CURL_ERROR_SIZE] = {0};

    void addData(const unsigned char* bytes, size_t length) {
        _dataArray.emplace_back(bytes, bytes + length);
        bytesReceived += static_cast<int64_t>(length);
        totalBytesReceived += static_cast<int64_t>(length);
    }

    // Moves whole chunks only. With chunks of 4, 6 and 3 bytes and a capacity of 8 it copies 4,
    // returns 4 and leaves 9 waiting. If the first chunk is larger than the buffer it returns 0
    // and nothing is lost.
    int64_t transferDataToBuffer(void* buffer, int64_t capacity) {
        int64_t moved = 0;
        while (!_dataArray.empty()) {
            auto& chunk = _dataArray.front();
            if (moved + static_cast<int64_t>(chunk.size()) > capacity) break;
            std::memcpy(static_cast<unsigned char*>(buffer) + moved, chunk.data(), chunk.size());
            moved += static_cast<int64_t>(chunk.size());
            _dataArray.pop_front();
        }
        bytesReceived -= moved;
        return moved;
    }

    // The reported length covers only what this transfer sends, so a resumed file adds its offset:
    // 600 to come after 400 on disk gives 1000. An unknown length stays -1.
    int64_t expected() const {
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length < 0 ? -1 : static_cast<int64_t>(length) + resumeOffset;
    }
};

namespace {

// Counted over the whole task: ten hops are followed, an eleventh is refused.
constexpr int kDownloaderMaxRedirects = 10;

long statusOf(CURL* easy) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// Returning anything other than n makes curl end the transfer with a write error, which poll then
// passes to finish.
size_t onData(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* w = static_cast<DownloadTaskWrapper*>(userdata);
    size_t n = size * nmemb;
    const long status = statusOf(w->easy);
    if (status >= 300 && status <= 399) return n;  // a redirect's page is not the download
    const uint64_t cap = w->engine->getHints().maxReplyBytes;
    // The limit covers the whole file, not just this transfer: with a cap of 1000, 900 bytes on
    // disk and a chunk of 200, it stops at 1100. A cap of 0 means no limit.
    const uint64_t held = static_cast<uint64_t>(w->totalBytesReceived + (w->fileTask ? w->resumeOffset : 0));
    if (cap > 0 && held + n > cap) {
        w->tooLarge = true;
        return 0;  // ends the transfer
    }
    if (!w->fileTask) {
        w->addData(reinterpret_cast<const unsigned char*>(ptr), n);
        return n;
    }
    // Runs once, on the first body bytes that are not a redirect page, and before anything is
    // written, because the status decides whether the old bytes may stay.
    if (!w->restartChecked) {
        w->restartChecked = true;
        // The server ignored the range: start the file afresh.
        if (w->resumeOffset > 0 && status == 200) {
            // Flushing first keeps buffered bytes from landing after the cut. Clearing the offset
            // below makes totals and the expected size count from zero again.
            if (std::fflush(w->file) != 0 || ::ftruncate(fileno(w->file), 0) != 0) return 0;
            std::rewind(w->file);
            w->resumeOffset = 0;
        } else if (w->resumeOffset > 0 && status == 206) {
            // The server took the range: the download goes on from the partial file's end.
            log("[TODO]DownloaderAppleImpl downloadTask: \"%s\" didResumeAtOffset: %lld", w->_task->sourceUrl.c_str(),
                static_cast<long long>(w->resumeOffset));
        }
    }
    // Taking the bytes without storing them lets the transfer end normally, so finish can report
    // the status.
    if (status >= 400) return n;  // an error page is not the file
    if (std::fwrite(ptr, 1, n, w->file) != n) return 0;
    w->bytesReceived = static_cast<int64_t>(n);
    w->totalBytesReceived += static_cast<int64_t>(n);
    return n;
}

// A rename is enough within one file system. Otherwise the bytes go to a temporary file beside the
// target and are renamed into place, so a half-written copy never carries the final name. The
// source is removed only after success.
bool copyFile(const std::string& from, const std::string& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    std::string temp = to + ".part-copy";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        error = std::strerror(errno);
        std::fclose(in);
        return false;
    }
    char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    std::fclose(in);
    // Closing writes out the last buffered bytes, so a full disk may show up only here.
    if (std::fclose(out) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), to.c_str()) != 0) ok = false;
    if (!ok) {
        error = std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    std::remove(from.c_str());
    return true;
}

}  // namespace

// If curl gives no multi handle, create returns 0 and poll does nothing.
DownloaderAppleImpl::DownloaderAppleImpl(const DownloaderApple* outer, const DownloaderHints& hints) : _outer(outer), _hints(hints) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _downloadSession = curl_multi_init();
}

DownloaderAppleImpl::~DownloaderAppleImpl() {
    // Easy handles must leave the multi handle before it is cleaned up.
    doDestroy();
    if (_downloadSession) curl_multi_cleanup(_downloadSession);
}

std::string DownloaderAppleImpl::destinationFilePath(const std::string& destination) {
    if (destination.compare(0, 7, "file://") == 0) return destination.substr(7);
    if (!destination.empty() && destination[0] == '/') return destination;
    std::string base = FileUtils::getInstance()->getWritablePath();
    if (!base.empty() && base.back() != '/') base += '/';
    return base + destination;
}

int DownloaderAppleImpl::createDataTask(const std::shared_ptr<const DownloadTask>& task) { return create(task, false); }
int DownloaderAppleImpl::createFileTask(const std::shared_ptr<const DownloadTask>& task) { return create(task, true); }

// Returns 0 when there is no task, URL or session, otherwise the new id. A file task without a
// destination path is handled as a data task.
int DownloaderAppleImpl::create(const std::shared_ptr<const DownloadTask>& task, bool fileTask) {
    if (!task || task->sourceUrl.empty() || !_downloadSession) return 0;
    auto w = std::make_unique<DownloadTaskWrapper>();
    w->id = _nextId++;
    w->_task = task;
    w->fileTask = fileTask && !task->destinationPath.empty();
    w->engine = this;
    int id = w->id;
    // Taken before the move, which leaves w empty.
    DownloadTaskWrapper* raw = w.get();
    _taskDict[id] = std::move(w);
    if (_running < _hints.countOfMaxProcessingTasks) start(raw);
    else _taskQueue.push_back(id);
    return id;
}

// Takes up a slot and prepares the easy handle; the transfer itself advances in later poll calls.
void DownloaderAppleImpl::start(DownloadTaskWrapper* w) {
    CURL* easy = curl_easy_init();
    w->easy = easy;
    w->started = true;
    w->startedAt = std::chrono::steady_clock::now();
    ++_running;
    curl_easy_setopt(easy, CURLOPT_URL, w->_task->sourceUrl.c_str());
    // Lets poll get from a finished handle back to its wrapper.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, w);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, w->error);
    // Keeps curl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by poll(), within the origin only.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (_hints.timeoutInSeconds > 0) {
        // One hint serves two limits: the time to connect, and how long the transfer may run below
        // one byte per second. A slow but steady download is not cut off by it.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_hints.timeoutInSeconds));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_hints.timeoutInSeconds));
    }
    if (_hints.totalTimeoutInSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(_hints.totalTimeoutInSeconds));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, w);
    if (w->fileTask) {
        // The name depends only on destination and suffix, so a later attempt at the same download
        // finds the partial file.
        w->partPath = w->_task->destinationPath + _hints.tempFileNameSuffix;
        if (_hints.tempFileNameSuffix.empty()) w->partPath += ".part";
        w->partPath = destinationFilePath(w->partPath);
        struct stat st{};
        // Only a non-empty regular file is resumed: with 400 bytes on disk the request starts at
        // byte 400, and "ab" appends after them.
        if (::stat(w->partPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            w->resumeOffset = st.st_size;
            w->file = std::fopen(w->partPath.c_str(), "ab");
            curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(w->resumeOffset));
        } else {
            w->file = std::fopen(w->partPath.c_str(), "wb");
        }
        if (!w->file) {
            // Reported as a transfer failure at the next poll.
            curl_easy_setopt(easy, CURLOPT_URL, "");
        }
    }
    curl_multi_add_handle(_downloadSession, easy);
}

// Progress is reported before ended transfers are handled, because finish destroys the wrapper and
// with it the counters and chunks.
void DownloaderAppleImpl::poll() {
    if (!_downloadSession) return;
    int running = 0;
    curl_multi_perform(_downloadSession, &running);
    // Progress: data tasks with new bytes, file tasks with new bytes written.
    for (auto& entry : _taskDict) {
        DownloadTaskWrapper* w = entry.second.get();
        if (!w->started || !_outer || !_outer->progressHandler) continue;
        if (w->fileTask) {
            if (w->bytesReceived > 0) {
                // A file task's bytes are already on their way to disk, so its handler gets an
                // empty puller.
                DownloaderApple::DataPuller none;
                _outer->progressHandler(*w->_task, w->bytesReceived, w->totalBytesReceived + w->resumeOffset,
                                        w->expected(), none);
                w->bytesReceived = 0;
            }
        } else if (!w->_dataArray.empty()) {
            // The puller holds a bare pointer to the wrapper, so it must not be used once the task
            // has finished.
            DownloaderApple::DataPuller pull = [w](void* buffer, int64_t capacity) {
                return w->transferDataToBuffer(buffer, capacity);
            };
            // Chunks the handler does not pull stay queued; they are offered again and finally
            // delivered by finish.
            _outer->progressHandler(*w->_task, w->bytesReceived, w->totalBytesReceived, w->expected(), pull);
        }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_downloadSession, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        DownloadTaskWrapper* w = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&w));
        if (!w) continue;
        // When follow returns true the same handle is running again, so the task must not be
        // finished yet.
        if (msg->data.result == CURLE_OK && follow(w)) continue;
        finish(w, msg->data.result);
    }
}

// Sends the same handle to the redirect target and returns true. It returns false, leaving the
// answer to finish, for other statuses, after too many hops, without a target, or when the origin
// changes.
bool DownloaderAppleImpl::follow(DownloadTaskWrapper* w) {
    const long status = statusOf(w->easy);
    if (status < 300 || status > 399 || w->redirects >= kDownloaderMaxRedirects) return false;
    char* location = nullptr;
    char* current = nullptr;
    curl_easy_getinfo(w->easy, CURLINFO_REDIRECT_URL, &location);
    curl_easy_getinfo(w->easy, CURLINFO_EFFECTIVE_URL, &current);
    if (!location || !current || !HttpAsynConnection::sameOrigin(current, location)) return false;
    const std::string target = location;  // the handle owns the text until its next transfer
    ++w->redirects;
    // The handle must leave the multi handle and be added again to run once more. Its other
    // options remain, so a resume offset also applies to the next hop.
    curl_multi_remove_handle(_downloadSession, w->easy);
    curl_easy_setopt(w->easy, CURLOPT_URL, target.c_str());
    if (_hints.totalTimeoutInSeconds > 0) {
        // One deadline for all hops: the next one gets what is left (at least a moment, so an
        // exhausted deadline ends it as a timeout).
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - w->startedAt);
        // With a total of 30 seconds and 12.5 spent, 17500 ms remain.
        const long left = static_cast<long>(_hints.totalTimeoutInSeconds) * 1000 - static_cast<long>(spent.count());
        curl_easy_setopt(w->easy, CURLOPT_TIMEOUT_MS, std::max(left, 1L));
    }
    curl_multi_add_handle(_downloadSession, w->easy);
    return true;
}

void DownloaderAppleImpl::finish(DownloadTaskWrapper* w, int curlResult) {
    int id = w->id;
    // The entry leaves the dictionary first, while owned keeps the wrapper alive to the end of
    // this function. The slot is still counted during the handler, so a task created there may be
    // queued and is then started by the loop below.
    std::unique_ptr<DownloadTaskWrapper> owned = std::move(_taskDict[id]);
    _taskDict.erase(id);
    curl_multi_remove_handle(_downloadSession, w->easy);
    long status = statusOf(w->easy);
    std::vector<unsigned char> empty;
    bool fileOk = true;
    // The file must be closed before it is moved, so that buffered bytes are in it; a failed close
    // counts as a failed transfer.
    if (w->file) fileOk = std::fclose(w->file) == 0;
    w->file = nullptr;
    if (_outer && _outer->finishHandler) {
        const DownloadTask& task = *w->_task;
        // Tested first because stopping in onData also produces a curl error, whose general text
        // would hide the real cause.
        if (w->tooLarge) {
            if (w->fileTask) std::remove(w->partPath.c_str());  // no use resuming it
            _outer->finishHandler(task, DownloadErrorTransfer, curlResult,
                                  formatString("Downloader: the reply from %s is larger than %llu bytes",
                                               task.sourceUrl.c_str(),
                                               static_cast<unsigned long long>(_hints.maxReplyBytes)),
                                  empty);
        } else if (curlResult != CURLE_OK || !fileOk) {
            // The partial file is kept in this case, so the next attempt can resume it.
            std::string text = w->error[0] ? w->error : curl_easy_strerror(static_cast<CURLcode>(curlResult));
            _outer->finishHandler(task, DownloadErrorTransfer, curlResult, text, empty);
        } else if (status >= 300 && status <= 399) {
            _outer->finishHandler(task, DownloadErrorTransfer, 0,
                                  formatString("Downloader: %s redirected (status %d) to another origin or too "
                                               "often; not followed",
                                               task.sourceUrl.c_str(), static_cast<int>(status)),
                                  empty);
        } else if (w->fileTask && status >= 400) {
            // Starts the next attempt from zero, which also covers a server that rejects the
            // requested range. A data task with such a status goes to the last branch and delivers
            // the body it received.
            std::remove(w->partPath.c_str());
            _outer->finishHandler(task, DownloadErrorTransfer, 0,
                                  formatString("Downloader: Failed to download %s with status code (%d)",
                                               task.sourceUrl.c_str(), static_cast<int>(status)),
                                  empty);
        } else if (w->fileTask) {
            std::string dest = destinationFilePath(task.destinationPath);
            std::remove(dest.c_str());
            std::string error;
            if (copyFile(w->partPath, dest, error)) {
                _outer->finishHandler(task, DownloadErrorNone, 0, "", empty);
            } else {
                _outer->finishHandler(task, DownloadErrorFileCopy, errno, error, empty);
            }
        } else {
            // bytesReceived is the sum of the waiting chunks, so all of them fit; bytes already
            // pulled by the progress handler are not repeated.
            std::vector<unsigned char> data(static_cast<size_t>(w->bytesReceived));
            int64_t moved = w->transferDataToBuffer(data.data(), static_cast<int64_t>(data.size()));
            data.resize(static_cast<size_t>(moved));
            _outer->finishHandler(task, DownloadErrorNone, 0, "", data);
        }
    }
    curl_easy_cleanup(w->easy);
    w->easy = nullptr;
    if (_running > 0) --_running;
    // Fills the free slots in the order the tasks were queued, passing over ids no longer in the
    // dictionary.
    while (_running < _hints.countOfMaxProcessingTasks && !_taskQueue.empty()) {
        int next = _taskQueue.front();
        _taskQueue.pop_front();
        auto it = _taskDict.find(next);
        if (it != _taskDict.end()) start(it->second.get());
    }
}

// Drops all tasks without calling a handler. The easy handles go before the wrappers because curl
// holds pointers into them; queued tasks have none. A second call finds nothing left to do.
void DownloaderAppleImpl::doDestroy() {
    _outer = nullptr;
    for (auto& entry : _taskDict) {
        DownloadTaskWrapper* w = entry.second.get();
        if (w->easy) {
            curl_multi_remove_handle(_downloadSession, w->easy);
            curl_easy_cleanup(w->easy);
            w->easy = nullptr;
        }
        // The partial file stays where it is: it is the resume data.
        if (w->file) std::fclose(w->file);
        w->file = nullptr;
    }
    _taskDict.clear();
    _taskQueue.clear();
    _running = 0;
}

}  // namespace network
}  // namespace quillon
