#include "quillon/network/QLHttpConnection.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "quillon/base/QLConsole.h"
#include "quillon/network/QLHttpCookie.h"

namespace quillon {
namespace network {

namespace {

constexpr int kMaxRedirects = 16;
// The header lines a reply may have before it is refused. libcurl bounds their bytes, not their
// number, and each line is merged with the fields before it of the same name: 20,000 short lines
// cost seconds of the network thread.
constexpr size_t kMaxReplyHeaderLines = 1000;

// The certificate file as PEM text for libcurl: PEM is taken as it is, DER (a bundle ".der") is
// wrapped. Empty for a missing or unreadable file, or bytes that are neither.
std::string pemCertificate(const std::string& path) {
    if (path.empty()) return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find("-----BEGIN CERTIFICATE-----") != std::string::npos) return bytes;
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x30) return std::string();  // not a DER SEQUENCE
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(n >> 18) & 63];
        text += kAlphabet[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    std::string pem = "-----BEGIN CERTIFICATE-----\n";
    for (size_t i = 0; i < text.size(); i += 64) pem += text.substr(i, 64) + "\n";
    return pem + "-----END CERTIFICATE-----\n";
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The header helpers below look at the bytes where they are: a reply's header lines are read
// once per exchange, and copying each name and value to compare them cost more than the parse.
std::string_view connectionTrimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Header names are ASCII tokens: compared without regard to case, whatever the C locale.
bool connectionSameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x - 'A' < 26u) x += 'a' - 'A';
        if (y - 'A' < 26u) y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

struct Collected {
    long status = 0;
    size_t maxBody = 0;     // 0: no cap
    bool tooLarge = false;  // the body outgrew maxBody
    size_t headerLines = 0;       // of the latest response
    bool tooManyHeaders = false;  // it had more than kMaxReplyHeaderLines
    // Header fields of the latest response, in arrival order, same names joined with ", ".
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> setCookies;
    std::vector<char>* body = nullptr;
    int chunks = 0;                       // body chunks received
    const std::string* srcURL = nullptr;  // for the log line of each response
};

size_t onBody(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* c = static_cast<Collected*>(userdata);
    size_t n = size * nmemb;
    if (c->maxBody > 0 && n > c->maxBody - std::min(c->maxBody, c->body->size())) {
        c->tooLarge = true;
        return 0;  // ends the exchange
    }
    c->body->insert(c->body->end(), ptr, ptr + n);
    ++c->chunks;
    return n;
}

size_t onHeader(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* c = static_cast<Collected*>(userdata);
    const size_t n = size * nmemb;
    const std::string_view line(ptr, n);
    if (line.substr(0, 5) == "HTTP/") {
        // An interim answer (100 Continue) is not a response of its own.
        const size_t space = line.find(' ');
        if (c->srcURL && !(space != std::string_view::npos && line.substr(space + 1, 1) == "1"))
            quillon::log("Received response from request to url %s", c->srcURL->c_str());
        // A further response of the same exchange (a redirect, 100 Continue) starts afresh.
        c->fields.clear();
        c->setCookies.clear();
        c->body->clear();
        c->headerLines = 0;
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    if (++c->headerLines > kMaxReplyHeaderLines) {
        c->tooManyHeaders = true;
        return 0;  // ends the exchange
    }
    const std::string_view name = connectionTrimmed(line.substr(0, colon));
    const std::string_view value = connectionTrimmed(line.substr(colon + 1));
    if (name.empty()) return n;
    if (connectionSameName(name, "set-cookie")) c->setCookies.emplace_back(value);
    for (auto& f : c->fields) {
        if (connectionSameName(f.first, name)) {
            f.second.append(", ").append(value);
            return n;
        }
    }
    c->fields.emplace_back(std::string(name), std::string(value));
    return n;
}

std::string hostOf(const std::string& url) {
    auto sep = url.find("://");
    size_t start = sep == std::string::npos ? 0 : sep + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    return lower(authority.substr(0, authority.find(':')));
}

// One Set-Cookie value to a record; false for a line without name=value.
bool parseSetCookie(const std::string& text, const std::string& host, bool https, CookieRecord& out) {
    size_t semi = text.find(';');
    std::string pair = text.substr(0, semi);
    auto eq = pair.find('=');
    if (eq == std::string::npos) return false;
    out.name = trim(pair.substr(0, eq));
    out.value = trim(pair.substr(eq + 1));
    if (out.name.empty()) return false;
    out.domain = host;
    out.path = "/";
    out.secure = false;
    out.tailmatch = true;
    out.expires = "0";
    bool haveMaxAge = false;
    while (semi != std::string::npos) {
        size_t next = text.find(';', semi + 1);
        std::string attr = text.substr(semi + 1, next == std::string::npos ? std::string::npos : next - semi - 1);
        semi = next;
        auto aeq = attr.find('=');
        std::string key = lower(trim(attr.substr(0, aeq)));
        std::string val = aeq == std::string::npos ? "" : trim(attr.substr(aeq + 1));
        if (key == "domain" && !val.empty()) {
            std::string d = lower(val);
            if (d[0] == '.') d.erase(0, 1);
            // A server may only set cookies for itself or a parent domain of itself.
            bool ok = host == d || (host.size() > d.size() && host.compare(host.size() - d.size(), d.size(), d) == 0 &&
                                    host[host.size() - d.size() - 1] == '.');
            if (!ok) return false;
            out.domain = d;
        } else if (key == "path" && !val.empty() && val[0] == '/') {
            out.path = val;
        } else if (key == "secure") {
            out.secure = true;
        } else if (key == "max-age" && !val.empty()) {
            haveMaxAge = true;
            long long age = std::atoll(val.c_str());
            long long when = age <= 0 ? 1 : static_cast<long long>(std::time(nullptr)) + age;
            out.expires = std::to_string(when);
        } else if (key == "expires" && !haveMaxAge) {
            time_t t = curl_getdate(val.c_str(), nullptr);
            if (t > 0) out.expires = std::to_string(static_cast<long long>(t));
        }
    }
    if (out.secure && !https) return false;
    return true;
}

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpAsynConnection::HttpAsynConnection() {
    static GlobalInit init;
    _conn = curl_easy_init();
}

HttpAsynConnection::~HttpAsynConnection() {
    if (_conn) curl_easy_cleanup(_conn);
}

bool HttpAsynConnection::sameOrigin(const std::string& from, const std::string& to) {
    auto originOf = [](const std::string& url) {
        CURLU* parsed = curl_url();
        std::string origin;
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            char *scheme = nullptr, *host = nullptr, *port = nullptr;
            if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
                origin = lower(std::string(scheme) + "://" + host + ":" + port);
            }
            curl_free(scheme);
            curl_free(host);
            curl_free(port);
        }
        curl_url_cleanup(parsed);
        return origin;
    };
    const std::string origin = originOf(from);
    return !origin.empty() && origin == originOf(to);
}

const char* HttpAsynConnection::statusString(long code) {
    switch (code) {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "OK";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "needs proxy";
        case 307: return "redirected";
        case 308: return "permanent redirect";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "unacceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 410: return "no longer exists";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "request too large";
        case 414: return "requested URL too long";
        case 415: return "unsupported media type";
        case 416: return "requested range not satisfiable";
        case 417: return "expectation failed";
        case 429: return "too many requests";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        case 505: return "unsupported version";
        default: return "";
    }
}

namespace {

// A URL for the log: its query, fragment and any user information left out, as they may carry a
// token or a password.
std::string loggableUrl(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t path = out.find('/', authority);
    const size_t at = out.rfind('@', path == std::string::npos ? std::string::npos : path);
    if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
    return out;
}

}  // namespace

void HttpAsynConnection::startRequest(const std::string& srcURL) {
    _srcURL = loggableUrl(srcURL);
    quillon::log("Starting to load %s", _srcURL.c_str());
    _finish = false;
    _responseData.clear();
    _getDataTime = 0;
    _responseError.clear();
    _connError.clear();
    _responseHeader.clear();
    _responseCode = 0;
    _statusString = "";
}

bool HttpAsynConnection::processTask(HttpExchange& ex) {
    ex.succeed = false;
    ex.code = -1;
    ex.header.clear();
    ex.data.clear();
    ex.error.clear();
    if (!_conn) {
        ex.error = "client object is invalid";
        return false;
    }
    CURL* c = _conn;
    const bool isPost = ex.method && std::strcmp(ex.method, "POST") == 0;
    const bool isPut = ex.method && std::strcmp(ex.method, "PUT") == 0;
    const bool isDelete = ex.method && std::strcmp(ex.method, "DELETE") == 0;
    const bool pinned = ex.caRequired || !ex.caFile.empty();
    // A plain exchange (a GET with the system's trust store) sets every option it uses each time
    // except the fixed ones below, so after another plain one the handle needs no reset: the
    // reset and the fixed options were a good part of a small exchange's own cost.
    const bool plain = !isPost && !isPut && !isDelete && !pinned;
    if (!plain || !_plainSetUp) {
        curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, not by libcurl, and only where that is safe (see below).
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        // The encodings the phone's own loading asks for, decoded for the caller. Offering every
        // encoding libcurl knows made servers brotli-compress even two-byte replies.
        curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    }
    _plainSetUp = plain;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    startRequest(ex.url);
    _sslFile = ex.caFile;
    Collected collected;
    collected.fields.reserve(8);
    collected.body = &_responseData;
    collected.srcURL = &_srcURL;

    curl_easy_setopt(c, CURLOPT_URL, ex.url.c_str());
    std::string anchor;
    if (pinned) {
        anchor = pemCertificate(ex.caFile);
        if (anchor.empty()) {
            ex.error = "The certificate for this server is invalid.";
            _connError = ex.error;
            _finish = true;
            return false;
        }
        // The pinned certificate alone: no bundle file, no certificate folder.
        struct curl_blob blob;
        blob.data = anchor.data();
        blob.len = anchor.size();
        blob.flags = CURL_BLOB_COPY;
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    const long timeout = ex.timeoutSeconds > 0 ? ex.timeoutSeconds : 30;
    const long idle = ex.readTimeoutSeconds > 0 ? ex.readTimeoutSeconds : timeout;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
    // Less than a byte a second for that long: a server that accepts and never answers ends here.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, idle);
    // Both set even when off (0), as a handle kept from the last exchange may hold other values
    // (a redirect's deadline left, another cap).
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(std::max(ex.totalTimeoutSeconds, 0)));
    collected.maxBody = ex.maxReplyBytes;
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ex.maxReplyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &collected);

    // Header lines: name before the first colon, value after it unchanged; a later line with
    // the same name replaces an earlier one.
    std::vector<std::pair<std::string, std::string>> fields;
    auto setField = [&fields](const std::string& name, const std::string& value) {
        for (auto& f : fields) {
            if (connectionSameName(f.first, name)) {
                f.second = value;
                return;
            }
        }
        fields.emplace_back(name, value);
    };
    for (const auto& line : ex.headers) {
        auto colon = line.find(':');
        if (colon == std::string::npos) setField(line, line);
        else setField(line.substr(0, colon), line.substr(colon + 1));
    }

    if (isPut) setField("Content-Type", "application/x-www-form-urlencoded");
    if (isPost || isPut) {
        if (isPut) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(ex.body ? ex.bodySize : 0));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, ex.body && ex.bodySize > 0 ? ex.body : "");
        // The body goes at once; no wait for a 100 Continue.
        setField("Expect", "");
    } else if (isDelete) {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    struct curl_slist* list = nullptr;
    for (const auto& f : fields) {
        std::string line = f.first + ":" + f.second;
        if (f.second.empty()) line = f.first + ":";
        list = curl_slist_append(list, line.c_str());
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    // A request with a body follows no redirect, so the body (and any token in it) goes only
    // where it was sent; others follow them within the origin, which never leaves https.
    const bool mayFollow = !isPost && !isPut;
    std::string url = ex.url;
    std::string cookieLine;
    CURLcode rc = CURLE_OK;
    long code = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int hop = 0;; ++hop) {
        if (ex.cookies) {
            cookieLine.clear();
            if (const CookieRecord* rec = ex.cookies->findCookieForUrl(url)) cookieLine = rec->name + "=" + rec->value;
        }
        curl_easy_setopt(c, CURLOPT_COOKIE, cookieLine.empty() ? nullptr : cookieLine.c_str());
        rc = curl_easy_perform(c);
        if (rc != CURLE_OK) break;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        if (ex.cookies) {
            // Cookies belong to the host that set them, hop by hop.
            const std::string host = hostOf(url);
            const bool https = lower(url.substr(0, 8)) == "https://";
            for (const auto& sc : collected.setCookies) {
                CookieRecord rec;
                if (parseSetCookie(sc, host, https, rec)) ex.cookies->updateOrAddCookie(&rec);
            }
        }
        char* location = nullptr;
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        if (code < 300 || code > 399 || !location || !mayFollow || hop >= kMaxRedirects || !sameOrigin(url, location))
            break;
        url = location;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        if (ex.totalTimeoutSeconds > 0) {
            // The deadline covers every hop together.
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            const long left = static_cast<long>(ex.totalTimeoutSeconds) * 1000 - static_cast<long>(spent.count());
            if (left <= 0) {
                rc = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, left);
        }
    }
    // The handle may outlive this call: it keeps no pointer into it.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (list) {
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
        curl_slist_free_all(list);
    }
    _finish = true;
    _getDataTime = collected.chunks;
    if (rc != CURLE_OK && collected.tooManyHeaders) {
        quillon::log("HttpAsynConnection: the reply from %s has more than %zu header lines; refused", hostOf(url).c_str(),
                     kMaxReplyHeaderLines);
        ex.error = "The reply has more than " + std::to_string(kMaxReplyHeaderLines) + " header lines.";
        return false;
    }
    if (rc != CURLE_OK) {
        std::string text = collected.tooLarge || rc == CURLE_FILESIZE_EXCEEDED
                               ? "The reply is larger than " + std::to_string(ex.maxReplyBytes) + " bytes."
                           : rc == CURLE_OPERATION_TIMEDOUT ? "The request timed out."
                           : errorBuffer[0]                 ? errorBuffer
                                                            : curl_easy_strerror(rc);
        if (text.size() > 255) text.resize(255);
        _connError = text;
        ex.error = text;
        return false;
    }
    ex.code = code;
    _responseCode = code;
    _statusString = statusString(code);
    if (code < 200 || code > 299) _responseError = "Bad HTTP Response Code";
    _responseHeader = std::move(collected.fields);

    // "HTTP/1.1 <code> <reason>", then "Name: value" lines, no newline after the last; sized
    // first and written in place.
    const std::string status = std::to_string(code);
    const std::string_view reason = statusString(code);
    size_t size = 10 + status.size() + reason.size();
    for (const auto& f : _responseHeader) size += f.first.size() + f.second.size() + 3;
    ex.header.resize(size);
    char* out = ex.header.data();
    const auto put = [&out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    put("HTTP/1.1 ");
    put(status);
    put(" ");
    put(reason);
    for (const auto& f : _responseHeader) {
        put("\n");
        put(f.first);
        put(": ");
        put(f.second);
    }
    // The body is handed over, not copied; the connection starts the next one empty.
    ex.data.swap(_responseData);
    _responseData.clear();
    ex.succeed = true;
    return true;
}

}  // namespace network
}  // namespace quillon
