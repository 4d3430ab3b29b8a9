#pragma once
// The one HTTP gateway to the app's API server.
//
// Every call wraps the caller's parameters in the request envelope, sends it form-encoded,
// reads the JSON reply, judges it by "result"."status" (1 is success), runs exactly one of the
// blocks on the main run loop, then hands one debug record of the call to the recorder that the
// data service installs (it keeps the API debug log, ZRAPIDebugInfo, in the user's database).
// Every failure arrives the same way: on the main run loop, never inside the call ("no network"
// and a failure to build the request included). Failures carry phone::Error with the app's domains:
//   "Network Error" -999  not reachable (nothing sent), or the transfer failed
//   "Zestrel API Error"   the server's status and message, or -999 for a reply that is not JSON
//
// Calls that carry the envelope always go as POST, GETWithURL included: the envelope holds the
// session token, which must never travel in a URL. The debug log never holds passwords, tokens
// or verification codes, and keeps only the latest kDebugLogLimit calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"
#include "phone/graphics/Image.h"
#include "phone/store/JsonMapper.h"

namespace phone {
class HttpClient;
class Reachability;
}

class ZRHTTPManager {
public:
    using Success = std::function<void(const phone::Json& reply)>;
    using Failure = std::function<void(const phone::Error& error)>;

    static constexpr const char* kNetworkErrorDomain = "Network Error";
    static constexpr const char* kAPIErrorDomain = "Zestrel API Error";
    static constexpr int64_t kNetworkErrorCode = -999;
    static constexpr const char* kNotReachableMessage = "网络有点问题哦…";
    static constexpr const char* kGETFailedMessage = "网络开了小差，请稍后再试";
    static constexpr const char* kPOSTFailedMessage = "网络开了小差， 请稍后再试。";
    static constexpr const char* kDeviceNumberKey = "ZRDeviceNumber";
    static constexpr size_t kDebugLogLimit = 500;       // records kept
    static constexpr size_t kDebugTextLimit = 16 * 1024; // bytes kept of params and response

    // What the envelope's header says about the device.
    struct DeviceFacts {
        std::string systemVersion;  // "10.3.1"
        std::string model;          // the device's model text
    };

    static ZRHTTPManager& sharedManager();

    void GETWithURL(const std::string& url, const std::optional<phone::Json>& parameters, Success success,
                    Failure failure = nullptr);
    // How the log tells the server's refusal of a call (a status other than 1): as an error, or as
    // a warning where the refusal answers what the user typed (a wrong password, a number taken
    // or unknown, a wrong code), no fault of the app. Failures to get an answer are errors.
    enum class Refusal { Error, UsersInput };
    void POSTWithURL(const std::string& url, const std::optional<phone::Json>& parameters, Success success,
                     Failure failure = nullptr, Refusal refusal = Refusal::Error);

    // A POST whose success block gets the records mapped from the array under "data".<key>;
    // elements that are not objects are skipped.
    template <class T>
    void POSTListWithURL(const std::string& url, const std::optional<phone::Json>& parameters,
                         const std::string& key,
                         std::function<void(const std::vector<std::shared_ptr<T>>&)> success,
                         Failure failure = nullptr) {
        POSTWithURL(url, parameters,
                    [key, success](const phone::Json& reply) {
                        phone::Json list;
                        auto data = reply.find("data");
                        if (data != reply.end() && data->is_object()) {
                            auto it = data->find(key);
                            if (it != data->end()) list = *it;
                        }
                        if (success) success(phone::JsonMapper::arrayFromJson<T>(list));
                    },
                    std::move(failure));
    }

    // A multipart POST: the parameters as plain parts (no envelope, no reachability test, no
    // debug record) and, with an image, one part "file" named "<yyyyMMddHHmmss>.png" of type
    // image/png holding the picture's PNG encoding. Success gets the raw reply bytes.
    void postWithURL(const std::string& url, const std::optional<phone::Json>& params,
                     const phone::ImagePtr& image, std::function<void(const std::string& body)> success,
                     Failure failure = nullptr);

    // The envelope fields for the parameters (creates ZRDeviceNumber on first use; a device
    // number that cannot be saved is logged and used for this run).
    phone::Json paramsWithData(const std::optional<phone::Json>& parameters);

    // One finished call as the debug log keeps it: secrets removed, texts capped.
    struct DebugRecord {
        std::string domain;                   // the server at the time of the call
        std::string url;                      // the URL without the server
        std::optional<std::string> params;    // compact JSON of the caller's parameters
        std::optional<std::string> response;  // compact JSON of the reply, or the transport error
        bool succeed = false;
        phone::Date date;
    };
    using DebugRecorder = std::function<void(const DebugRecord& call)>;
    // Who keeps the debug log (the data service installs itself); none drops the records.
    void setDebugRecorder(DebugRecorder recorder) { debugRecorder_ = std::move(recorder); }
    // Builds the debug record of a call and hands it to the recorder.
    void addDebugInfoWithURL(const std::string& url, const std::optional<phone::Json>& params,
                             const std::optional<std::string>& response, bool succeed);

    phone::Reachability& reachability() const { return reachability_; }
    bool networkReachable() const;
    bool wifi() const;
    bool wwan() const;

    std::string token() const;
    void setToken(const std::string& token);
    void cancelAllOperations();

    // The request timeout: 30 seconds (tests shorten it).
    double timeoutInterval() const { return timeout_; }
    void setTimeoutInterval(double seconds);
    // A request's whole deadline: 120 seconds (a run under an instruction counter, many times
    // slower, lengthens it).
    double totalTimeoutInterval() const { return totalTimeout_; }
    void setTotalTimeoutInterval(double seconds);

    DeviceFacts deviceFacts() const;
    void setDeviceFacts(const DeviceFacts& facts);

    // A copy without the members that hold secrets (passwords, tokens, codes), at any depth.
    static phone::Json redacted(const phone::Json& value);

private:
    ZRHTTPManager();
    ~ZRHTTPManager();
    enum class Verb { GET, POST };
    void send(Verb verb, const std::string& url, const std::optional<phone::Json>& parameters, Success success,
              Failure failure, Refusal refusal = Refusal::Error);
    // The HTTP session, made on first use.
    phone::HttpClient& sessionManager();

    std::unique_ptr<phone::HttpClient> sessionManager_;
    // The internet connection's monitor, read whenever a status is needed.
    phone::Reachability& reachability_;
    std::string token_;
    DeviceFacts facts_;
    double timeout_ = 30;
    double totalTimeout_ = 120;
    DebugRecorder debugRecorder_;
};
