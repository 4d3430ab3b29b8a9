/*
 * Sends the app's requests and reports how they ended. GETWithURL and POSTWithURL share send(),
 * which checks the network, wraps the parameters in the envelope of paramsWithData, hands it to
 * one lazily made client and sorts the reply by the status inside its JSON. postWithURL uploads an
 * image with the bare parameters and bypasses both the envelope and the debug record. Failures
 * found before a request leaves are posted to the main run loop, so the caller is not called back
 * from inside its own call. Debug records are made only while a recorder is set, with secret
 * members left out and long texts cut.
 */
#include "app/Foundation/ZRHTTPManager.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "app/Category/HttpStatus.h"
#include "app/Category/UUIDString.h"
#include "app/Foundation/ZRAppConfig.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/TimeZone.h"
#include "phone/foundation/Unicode.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/net/HttpClient.h"
#include "phone/net/HttpError.h"
#include "phone/ui/Screen.h"

namespace {

// Member names whose values are secrets: passwords, session and third-party tokens, and the
// verification codes of registration and password reset.
// Read in place, without a lowered copy: a sync's reply has thousands of keys to look at.
bool isSecretKey(const std::string& key) {
    auto lowerAt = [&](size_t i) { return char(std::tolower(static_cast<unsigned char>(key[i]))); };
    // Only the key is lowered, so the words passed to has and is must be lower case already.
    auto has = [&](std::string_view part) {
        if (key.size() < part.size()) return false;
        for (size_t at = 0; at + part.size() <= key.size(); ++at) {
            size_t k = 0;
            while (k < part.size() && lowerAt(at + k) == part[k]) ++k;
            if (k == part.size()) return true;
        }
        return false;
    };
    auto is = [&](std::string_view word) {
        if (key.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (lowerAt(i) != word[i]) return false;
        return true;
    };
    // These three count anywhere in a name, so "accessToken" and "token_type" both match. The
    // words below must be the whole name: "code" is secret, but "countryCode" stays readable.
    if (has("token") || has("password") || has("secret")) return true;
    static const std::string_view exact[] = {"pw", "pwd", "passwd", "code", "sms_code", "smscode", "verify_code",
                                             "verifycode", "vcode", "vercode", "captcha", "openid", "unionid"};
    return std::any_of(std::begin(exact), std::end(exact), is);
}

std::optional<std::string> compact(const phone::Json& value) {
    try {
        return value.dump();
    } catch (const std::exception&) {
        return std::nullopt;  // text that is not UTF-8 cannot be written as JSON
    }
}

// The start of compact(ZRHTTPManager::redacted(value)), enough of it for capped(): the text is
// made without the redacted copy and is not written past the cap (a sync's reply holds
// thousands of check-ins). Nothing, as compact() gives, when some text that would be written
// is not UTF-8, also past the cap; a parsed reply has only UTF-8 (the parser checks it), so
// parsed says that nothing past the cap needs reading.
class ZRHTTPManagerDebugText {
public:
    explicit ZRHTTPManagerDebugText(bool parsed) : parsed_(parsed) {}
    std::optional<std::string> operator()(const phone::Json& value) {
        try {
            write(value);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return std::move(out_);
    }

private:
    // Full means over the limit, not at it. The text has to end up longer than the limit for
    // capped() to see that something was cut and add the ellipsis.
    bool full() const { return out_.size() > ZRHTTPManager::kDebugTextLimit; }
    void put(char c) {
        if (!full()) out_ += c;
    }
    // A full text ends the walk only for parsed values. Otherwise the walk goes on without
    // writing, because text that is not UTF-8 further on must still make the whole result empty.
    bool done() const { return parsed_ && full(); }
    // Printable ASCII but for the quote and the backslash: the dump writes it as it is.
    static bool plain(const std::string& s) {
        for (unsigned char c : s)
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
        return true;
    }
    // Text as the whole dump writes it (it throws for text that is not UTF-8).
    void text(const std::string& s) {
        // The size is tested first, so a text that starts below the limit is written whole and may
        // run past it; capped() trims the rest.
        if (!full() && plain(s)) {
            // What the dump writes for text without anything to escape, without a value and a
            // writer made for each of the thousands of keys and texts of a reply.
            out_ += '"';
            out_ += s;
            out_ += '"';
        } else if (!full()) out_ += phone::Json(s).dump();
        else if (!phone::unicode::isValidUtf8(s)) throw std::invalid_argument("text that is not UTF-8");
    }
    void write(const phone::Json& v) {
        if (done()) return;
        if (v.is_object()) {
            put('{');
            bool first = true;
            for (auto it = v.begin(); it != v.end() && !done(); ++it) {
                // Skipping comes before the comma, so a leading secret leaves no stray one:
                // {"token":"x","a":1} becomes {"a":1}. The skipped value is not checked for UTF-8
                // either, as a redacted copy would not contain it.
                if (isSecretKey(it.key())) continue;
                if (!first) put(',');
                first = false;
                text(it.key());
                put(':');
                write(it.value());
            }
            put('}');
        } else if (v.is_array()) {
            put('[');
            bool first = true;
            for (const auto& e : v) {
                if (done()) break;
                if (!first) put(',');
                first = false;
                write(e);
            }
            put(']');
        } else if (v.is_string()) {
            // Borrows the string by reference instead of copying it out of the value.
            text(v.get_ref<const std::string&>());
        } else if (!full()) {
            // Numbers, booleans and null hold no text, so once the output is full there is nothing
            // left to check in them.
            out_ += v.dump();
        }
    }

    bool parsed_;
    std::string out_;
};

std::string capped(std::string text) {
    if (text.size() <= ZRHTTPManager::kDebugTextLimit) return text;
    // The byte at cut is the first one dropped. If it is a UTF-8 continuation byte (binary
    // 10xxxxxx), the cut moves back to the start of that character: a three-byte character
    // beginning one byte before the limit is dropped whole. The ellipsis comes on top of the
    // limit.
    size_t cut = ZRHTTPManager::kDebugTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    text.resize(cut);
    return text + "…";
}

std::string replaceAll(std::string text, const std::string& what) {
    // An empty search text is found at position 0 every time, and the loop would never end.
    if (what.empty()) return text;
    // Each search starts from the beginning again, so a match formed by a removal goes too: taking
    // "ab" out of "aabb" leaves nothing.
    size_t at;
    while ((at = text.find(what)) != std::string::npos) text.erase(at, what.size());
    return text;
}

ZRHTTPManager::DeviceFacts hostFacts() {
    ZRHTTPManager::DeviceFacts f;
    struct utsname u {};
    if (::uname(&u) == 0) {
        std::string release = u.release;
        // Keeps the leading digits and dots: "6.1.0-13-amd64" becomes "6.1.0". A release made of
        // nothing else is taken whole, since the search then returns npos.
        f.systemVersion = release.substr(0, release.find_first_not_of("0123456789."));
        f.model = u.machine;
    }
    // Covers both a failed uname and a release that does not start with a digit or a dot, so that
    // the version sent is not blank.
    if (f.systemVersion.empty()) f.systemVersion = "0";
    return f;
}

}  // namespace

ZRHTTPManager& ZRHTTPManager::sharedManager() {
    // Built at the first call; the language makes that first construction happen once even when
    // several threads arrive together.
    static ZRHTTPManager manager;
    return manager;
}

ZRHTTPManager::ZRHTTPManager() : reachability_(phone::Reachability::shared()), facts_(hostFacts()) {}
ZRHTTPManager::~ZRHTTPManager() = default;

phone::HttpClient& ZRHTTPManager::sessionManager() {
    // The client is made at the first request. Timeouts set before then wait in timeout_ and
    // totalTimeout_ and are applied here; later changes go to the client directly through the
    // setters.
    if (!sessionManager_) {
        sessionManager_ = std::make_unique<phone::HttpClient>();
        sessionManager_->setTimeoutInterval(timeout_);
        sessionManager_->setTotalTimeoutInterval(totalTimeout_);
        sessionManager_->setAcceptableContentTypes({"application/json", "text/json", "text/plain"});
    }
    return *sessionManager_;
}

bool ZRHTTPManager::networkReachable() const { return reachability_.isReachable(); }
bool ZRHTTPManager::wifi() const { return reachability_.isReachableViaWiFi(); }
bool ZRHTTPManager::wwan() const { return reachability_.isReachableViaWWAN(); }

std::string ZRHTTPManager::token() const { return token_; }
void ZRHTTPManager::setToken(const std::string& token) { token_ = token; }

void ZRHTTPManager::cancelAllOperations() {
    // Without a client nothing has been sent, so none is made just to cancel.
    if (sessionManager_) sessionManager_->cancelAll();
}

void ZRHTTPManager::setTimeoutInterval(double seconds) {
    // Zero and negative values are ignored and the former timeout stays in force.
    if (seconds <= 0) return;
    timeout_ = seconds;
    if (sessionManager_) sessionManager_->setTimeoutInterval(seconds);
}

void ZRHTTPManager::setTotalTimeoutInterval(double seconds) {
    if (seconds <= 0) return;
    totalTimeout_ = seconds;
    if (sessionManager_) sessionManager_->setTotalTimeoutInterval(seconds);
}

ZRHTTPManager::DeviceFacts ZRHTTPManager::deviceFacts() const { return facts_; }
void ZRHTTPManager::setDeviceFacts(const DeviceFacts& facts) { facts_ = facts; }

phone::Json ZRHTTPManager::redacted(const phone::Json& value) {
    if (value.is_object()) {
        phone::Json out = phone::Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A secret member disappears with its name, at any depth, since the recursion goes
            // through objects and arrays alike. Array elements keep their number and order.
            if (!isSecretKey(it.key())) out[it.key()] = redacted(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        phone::Json out = phone::Json::array();
        for (const auto& e : value) out.push_back(redacted(e));
        return out;
    }
    return value;
}

phone::Json ZRHTTPManager::paramsWithData(const std::optional<phone::Json>& parameters) {
    phone::UserDefaults& defaults = phone::UserDefaults::standard();
    std::string deviceNumber = defaults.stringForKey(kDeviceNumberKey).value_or("");
    // The device number is made once, when none is stored or the stored one is empty, and reused
    // by later requests.
    if (deviceNumber.empty()) {
        deviceNumber = newUUIDString();
        defaults.setString(kDeviceNumberKey, deviceNumber);
        // On a full disk the request still goes, and the next change writes the number again.
        defaults.synchronize();
    }
    // Unlike the device number, this id is new for every envelope: a fresh UUID in lower case
    // without its hyphens.
    std::string aid;
    for (char c : newUUIDString()) {
        if (c != '-') aid += char(std::tolower(static_cast<unsigned char>(c)));
    }
    const ZRAppSettings settings = ZRAppConfig::settings();
    phone::Locale locale = phone::Locale::current();
    char dpi[64];
    phone::Size pixels = phone::Screen::main().pixelSize();
    std::snprintf(dpi, sizeof dpi, "%.0f,%.0f", pixels.width, pixels.height);
    // The version without its dots: "17.2.1" becomes "1721", while "sys" below carries it
    // unchanged.
    std::string sdk;
    for (char c : facts_.systemVersion) {
        if (c != '.') sdk += c;
    }
    auto status = reachability_.currentStatus();
    // Whatever is neither WiFi nor unreachable is reported as WWAN.
    const char* net = status == phone::Reachability::Status::ReachableViaWiFi ? "WiFi"
                      : status == phone::Reachability::Status::NotReachable   ? "Unknow"
                                                                              : "WWAN";
    phone::Json phead = {
        {"appkey", settings.appKey},
        {"pversion", ZRAppConfig::kAPIVersion},
        {"aid", aid},
        {"uid", ""},
        {"cid", "1"},
        {"cversionname", settings.shortVersion},
        {"cversion", settings.buildVersion},
        {"channel", "100"},
        {"sdk", sdk},
        {"sys", facts_.systemVersion},
        {"imsi", deviceNumber},
        {"dpi", dpi},
        {"local", locale.countryCode()},
        {"lang", locale.languageCode()},
        {"models", facts_.model},
        {"timestamp", phone::Date::now().timeIntervalSince1970()},
        {"device_no", deviceNumber},
        {"net", net},
    };
    phone::Json data = phone::Json::object();
    data["phead"] = phead;
    // Absent or null parameters leave the member out altogether instead of sending a null, and an
    // empty token is left out in the same way.
    if (parameters && !parameters->is_null()) data["data"] = *parameters;
    if (!token_.empty()) data["token"] = token_;

    phone::Json envelope = {
        {"shandle", 0},
        {"handle", 0},
        {"client_id", settings.clientId},
        {"client_secret", settings.clientId},
        {"phead", phead},
    };
    // The inner object travels as JSON text in a string member, not as a nested object: parameters
    // {"id":5} end up inside the text as "data":{"id":5}, beside a second copy of phead. If the
    // text cannot be made because something in it is not UTF-8, the envelope has no "data" member.
    if (auto text = compact(data)) envelope["data"] = *text;
    return envelope;
}

void ZRHTTPManager::GETWithURL(const std::string& url, const std::optional<phone::Json>& parameters,
                               Success success, Failure failure) {
    send(Verb::GET, url, parameters, std::move(success), std::move(failure));
}

void ZRHTTPManager::POSTWithURL(const std::string& url, const std::optional<phone::Json>& parameters,
                                Success success, Failure failure, Refusal refusal) {
    send(Verb::POST, url, parameters, std::move(success), std::move(failure), refusal);
}

void ZRHTTPManager::send(Verb verb, const std::string& url, const std::optional<phone::Json>& parameters,
                         Success success, Failure failure, Refusal refusal) {
    // The failure is posted, not called directly, so the caller's code after the request runs
    // first when it is on the main run loop. The callback is captured by value because this call
    // has returned by then.
    if (!networkReachable()) {
        if (failure) {
            phone::RunLoop::main().post(
                [failure] { failure(phone::Error(kNetworkErrorDomain, kNetworkErrorCode, kNotReachableMessage)); });
        }
        return;
    }
    phone::Json envelope;
    try {
        // Built before anything is sent, so an exception here ends in an ordinary failure callback
        // and does not reach the caller.
        envelope = paramsWithData(parameters);
    } catch (const std::exception& e) {
        phone::Logger::shared().error("请求 URL " + url + " 失败, " + e.what());
        if (failure) {
            const bool isPost = verb == Verb::POST;
            phone::RunLoop::main().post([failure, isPost] {
                failure(phone::Error(kNetworkErrorDomain, kNetworkErrorCode, isPost ? kPOSTFailedMessage : kGETFailedMessage));
            });
        }
        return;
    }
    auto& log = phone::Logger::shared();
    // The verb selects only the log lines and the failure message; both kinds go out through
    // postJson below.
    const bool isPost = verb == Verb::POST;

    // The reply is parsed, and its debug text made, on the network thread.
    auto onReply = [this, url, parameters, success, failure, isPost, refusal](const phone::HttpResponse& response,
                                                                               const phone::Json& reply,
                                                                               const std::optional<std::string>& debugText) {
        auto& log = phone::Logger::shared();
        if (reply.is_discarded()) {
            // A cut or foreign reply may hold anything (a session token, a page): neither the
            // user nor the log sees its text, only how it failed.
            phone::Error error(kAPIErrorDomain, kNetworkErrorCode, isPost ? kPOSTFailedMessage : kGETFailedMessage);
            log.error("请求 URL " + url + " 失败, 回复不是 JSON (HTTP " + std::to_string(response.statusCode) + ", " +
                      std::to_string(response.body.size()) + " 字节)");
            if (failure) failure(error);
            // No text is passed, so the record shows a failed call without the unreadable reply.
            addDebugInfoWithURL(url, parameters, std::nullopt, false);
            return;
        }
        // The status inside the JSON decides between success and failure; the HTTP status code is
        // not consulted here. Only 1 is success.
        int64_t status = HttpStatus::statusCode(reply);
        if (status == 1) {
            if (isPost) log.info("请求 URL " + url + " 成功");
            if (success) success(reply);
        } else {
            // The error carries the server's own status and message, or an empty message if it
            // sent none. Its domain sets it apart from transport failures, which use
            // kNetworkErrorDomain.
            phone::Error error(kAPIErrorDomain, status, HttpStatus::statusMessage(reply).value_or(""));
            if (isPost)
                log.log(refusal == Refusal::UsersInput ? phone::Logger::Level::Warn : phone::Logger::Level::Error,
                        "请求 URL " + url + " 失败, " + error.description());
            if (failure) failure(error);
        }
        // Recorded after the caller's callback has run. debugText is empty if no recorder was set
        // when the request was sent, because no digest was made then.
        addDebugInfoWithURL(url, parameters, debugText, status == 1);
    };
    auto onFailure = [this, url, parameters, failure, isPost](const phone::Error& transport,
                                                              const phone::HttpResponse&) {
        auto& log = phone::Logger::shared();
        if (transport.domain == phone::HttpError::kDomain && transport.code == phone::HttpError::Cancelled) {
            // Called off by the app itself (a logout ends the session's requests): no failure to
            // report, though the caller still hears of it.
            log.info("请求 URL " + url + " 已取消");
        } else if (isPost) {
            log.error("请求 URL " + url + " 失败, " + transport.description());
        } else {
            log.error(transport.description());
        }
        if (failure) {
            // The caller gets a fixed message for any transport failure, a cancelled request
            // included; the actual cause goes to the log and the debug record.
            failure(phone::Error(kNetworkErrorDomain, kNetworkErrorCode, isPost ? kPOSTFailedMessage : kGETFailedMessage));
        }
        addDebugInfoWithURL(url, parameters, transport.description(), false);
    };
    try {
        phone::HttpClient::JsonDigest digest;
        // The digest is handed over only while a recorder is set, so other requests do not pay for
        // the text. True is right here because the value comes from the parser, which lets the
        // writer stop at the limit.
        if (debugRecorder_) digest = [](const phone::Json& reply) { return ZRHTTPManagerDebugText(true)(reply); };
        sessionManager().postJson(url, envelope, url, onReply, onFailure, std::move(digest));
    } catch (const phone::Exception& e) {
        // Parameters the form encoder refuses: report on the main run loop like any failure.
        phone::Error error = e.error();
        log.error("请求 URL " + url + " 失败, " + error.description());
        // onFailure and error are copied into the posted task, as both are locals that end with
        // this call.
        phone::RunLoop::main().post([onFailure, error] { onFailure(error, phone::HttpResponse()); });
    }
}

void ZRHTTPManager::postWithURL(const std::string& url, const std::optional<phone::Json>& params,
                                const phone::ImagePtr& image, std::function<void(const std::string&)> success,
                                Failure failure) {
    std::vector<phone::HttpFilePart> files;
    // Without an image the list stays empty and the request is sent with the parameters alone.
    if (image) {
        phone::HttpFilePart part;
        part.name = "file";
        part.fileName = phone::DateFormatter("yyyyMMddHHmmss").stringFromDate(phone::Date::now()) + ".png";
        part.mimeType = "image/png";
        part.data = image->pngData();
        files.push_back(std::move(part));
    }
    phone::Json plain = params ? *params : phone::Json();
    try {
        sessionManager().postMultipart(
            url, plain, std::move(files),
            [success](const phone::HttpResponse& r) {
                // The raw body is handed on: the status inside it is not looked at, so a refusal
                // written in the reply also arrives as success and is for the caller to read.
                if (success) success(r.body);
            },
            [failure](const phone::Error& e, const phone::HttpResponse&) {
                if (failure) failure(e);
            });
    } catch (const phone::Exception& e) {
        // Copied out of the exception, which no longer exists when the posted task runs.
        phone::Error error = e.error();
        phone::RunLoop::main().post([failure, error] {
            if (failure) failure(error);
        });
    }
}

void ZRHTTPManager::addDebugInfoWithURL(const std::string& url, const std::optional<phone::Json>& params,
                                        const std::optional<std::string>& response, bool succeed) {
    if (!debugRecorder_) return;
    DebugRecord call;
    call.domain = ZRAppConfig::server();
    call.url = replaceAll(url, call.domain);
    if (params && !params->is_null()) {
        // The parameters come from the caller and not from the parser, hence false: they are read
        // to the end, and if any text to be written is not UTF-8 the record gets no parameters.
        if (auto text = ZRHTTPManagerDebugText(false)(*params)) call.params = capped(*text);
    }
    // A reply's text has already lost its secret members in the digest, so only the length remains
    // to be cut. For transport failures this is the error's description.
    if (response) call.response = capped(*response);
    call.succeed = succeed;
    call.date = phone::Date::now();
    debugRecorder_(call);
}
