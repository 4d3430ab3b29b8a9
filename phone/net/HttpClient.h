#pragma once
// An HTTP client bound to a base URL: form-encoded GET and POST, multipart POST.
//
// Requests run concurrently on the client's own network thread; every outcome is handed to the
// main run loop (RunLoop::main().post), so callbacks run there, in the order the replies finished,
// never inside the call that sent the request. Exactly one of a request's two callbacks runs,
// unless the client is destroyed first (then neither does).
//
// A reply counts as a success when its status is 2xx and, if its body is not empty, its media
// type is one of the acceptable content types. Every other outcome goes to the failure callback
// as a phone::Error of domain HttpError::kDomain (see HttpError.h), together with what was
// received of the reply (status 0 when nothing was).
//
// The timeout is an idle timeout: a request fails with HttpError::TimedOut once no byte has moved
// in either direction for timeoutInterval() seconds (30 by default), and also once it has run for
// totalTimeoutInterval() seconds (120 by default) however steadily bytes trickle in. A reply whose
// decoded body grows past maximumReplySize() bytes (16 MiB by default) fails with
// HttpError::ReplyTooLarge. Server certificates are always verified, peer and host name alike;
// there is no way to turn that off. Only http and https URLs are used.
//
// Redirects: a GET follows a redirect (at most 10) only to the same origin (scheme, host and
// port), so it never goes from https to plain http nor hands its headers to another host; a POST
// never follows one, so its body (and token) is never sent again. A redirect not followed is
// the reply itself: a BadStatus failure carrying the 3xx status. Nothing of a request (body,
// query, token) is logged.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"
#include "phone/net/HttpResponse.h"
#include "phone/net/HttpTask.h"

namespace phone {

// One file part of a multipart POST.
struct HttpFilePart {
    std::string name;      // the form field, e.g. "file"
    std::string fileName;  // e.g. "20160513101500.png"
    std::string mimeType;  // e.g. "image/png"
    std::string data;      // the bytes
};

class HttpClient {
public:
    using Success = std::function<void(const HttpResponse&)>;
    using Failure = std::function<void(const Error&, const HttpResponse&)>;
    // postJson's success: the reply's body as parseJsonReply reads it (discarded when it is not
    // JSON), and what the digest made of it (nothing without a digest or for a discarded reply).
    using JsonSuccess =
        std::function<void(const HttpResponse&, const Json& reply, const std::optional<std::string>& digest)>;
    // Run on the network thread with a parsed reply; it must touch nothing the main thread owns.
    using JsonDigest = std::function<std::optional<std::string>(const Json& reply)>;

    static constexpr const char* kFormContentType =
        "application/x-www-form-urlencoded; charset=utf-8";

    // `baseURL` resolves relative request URLs ("card/add" against "http://h/zestrel/i/2.6/");
    // absolute ones ("https://...") are used as they are. The empty text allows absolute URLs only.
    explicit HttpClient(std::string baseURL = std::string());
    // Stops the network thread and drops every request still open without calling its callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::string& baseURL() const;
    // The absolute URL a request for `url` goes to.
    std::string resolve(const std::string& url) const;

    // Idle timeout in seconds for requests sent from now on (default 30). Must be > 0.
    double timeoutInterval() const;
    void setTimeoutInterval(double seconds);

    // Deadline in seconds for the whole request, redirects included, for requests sent from now
    // on (default 120). Must be > 0.
    double totalTimeoutInterval() const;
    void setTotalTimeoutInterval(double seconds);

    // Largest decoded reply body in bytes for requests sent from now on (default 16 MiB). Must be > 0.
    std::size_t maximumReplySize() const;
    void setMaximumReplySize(std::size_t bytes);

    // Media types a non-empty reply may have (default "application/json", "text/json",
    // "text/plain"); compared without parameters and case. An empty set accepts any type.
    std::set<std::string> acceptableContentTypes() const;
    void setAcceptableContentTypes(std::set<std::string> types);

    // A header sent with every later request; the empty value removes it. A form request's
    // Content-Type is always kFormContentType and a multipart one's is set by the client.
    void setHeader(const std::string& name, const std::string& value);

    // All three throw phone::Exception (HttpError::BadParameters) at once for parameters that
    // are neither an object nor null; every other failure goes to `failure`.
    // GET with the form-encoded parameters (an object, or null) as the URL's query.
    std::shared_ptr<HttpTask> get(const std::string& url, const Json& params, Success success,
                                  Failure failure);
    // POST with the form-encoded parameters as the body.
    std::shared_ptr<HttpTask> post(const std::string& url, const Json& params, Success success,
                                   Failure failure);
    // post, whose successful reply is parsed (parseJsonReply, `source` naming it in the log) and
    // digested on the network thread, so that a large reply costs the main thread nothing to
    // read. The callbacks run as post's do, in the same order and on the same outcomes.
    std::shared_ptr<HttpTask> postJson(const std::string& url, const Json& params, std::string source,
                                       JsonSuccess success, Failure failure, JsonDigest digest = nullptr);
    // multipart/form-data POST: every parameter as a plain part (flattened as a form would be),
    // then the file parts.
    std::shared_ptr<HttpTask> postMultipart(const std::string& url, const Json& params,
                                            std::vector<HttpFilePart> files, Success success,
                                            Failure failure);

    // Cancels every request still open, as HttpTask::cancel does.
    void cancelAll();
    // Requests sent and not yet settled.
    std::size_t openRequestCount() const;
    // The same over every client of the process (scenario steps wait for them).
    static std::size_t openRequestsInProcess();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace phone
