#pragma once
// quillon::network::HttpCookie: the HTTP client's own cookie list, written as a Netscape cookie
// file. Single-threaded: the network thread uses it while requests run.
//
// Matching follows the browser rules rather than plain text search: the host must equal the
// cookie's domain or (with tailmatch) end in "." + domain, the request path must path-match the
// cookie's path, Secure cookies go over https only, and expired cookies are never sent.
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {
namespace network {

struct CookieRecord {
    std::string domain;
    bool tailmatch = false;
    std::string path;
    bool secure = false;
    std::string name;
    std::string value;
    std::string expires;  // seconds since 1970 as decimal text; "0" for a session cookie
};

class HttpCookie {
public:
    void setCookieFileName(const std::string& fileName) { _cookieFileName = fileName; }
    const std::string& getCookieFileName() const { return _cookieFileName; }

    // The first stored cookie that applies to the URL, or null; valid until the list changes.
    // now is seconds since 1970 (the current time when negative).
    const CookieRecord* findCookieForUrl(const std::string& url, int64_t now = -1) const;
    // Replaces the cookie of the same domain, or appends.
    void updateOrAddCookie(CookieRecord* cookie);
    // Writes the whole list, owner-only (0600). False when the file can't be written.
    bool writeFile() const;

    const std::vector<CookieRecord>& getCookies() const { return _cookies; }

private:
    std::string _cookieFileName;
    std::vector<CookieRecord> _cookies;
};

}  // namespace network
}  // namespace quillon
