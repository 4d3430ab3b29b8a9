/*
 * Builds the replies that handlers return, which ApiReply::text() later turns into the body to
 * send, and looks up a received request's headers without regard to case.
 */
#include "tests/support/ApiReply.h"

#include <algorithm>
#include <cctype>

#include "tests/support/ApiRequest.h"

namespace zestrel::testing {

ApiReply ApiReply::ok(Json data) {
    ApiReply r;
    r.body = Json::object();
    r.body["result"] = {{"status", 1}, {"msg", "成功"}};
    // The default argument is an empty object and still goes out as "data":{}; an explicit null
    // drops the key.
    if (!data.is_null()) r.body["data"] = std::move(data);
    return r;
}

ApiReply ApiReply::status(int status, const std::string& msg) {
    ApiReply r;
    r.body = Json::object();
    r.body["result"] = {{"status", status}, {"msg", msg}};
    return r;
}

ApiReply ApiReply::rawReply(int httpStatus, const std::string& contentType, const std::string& body) {
    ApiReply r;
    r.httpStatus = httpStatus;
    r.contentType = contentType;
    r.rawBody = body;
    r.raw = true;
    return r;
}

std::string ApiRequest::header(const std::string& name) const {
    // Takes each byte as unsigned char, since tolower is undefined for the negative values that
    // bytes of UTF-8 text can have as plain char.
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    std::string wanted = lower(name);
    for (const auto& h : headers)
        if (lower(h.first) == wanted) return h.second;
    return std::string();
}

}  // namespace zestrel::testing
