#pragma once
// What came back from the server for one request: status, headers and the raw body bytes.
// A request that failed before any reply has statusCode 0 and no headers.
#include <string>
#include <utility>
#include <vector>

namespace phone {

struct HttpResponse {
    long statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, of the last reply
    std::string body;                                          // raw bytes

    // The first header of that name (case-insensitive), or the empty text.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // The Content-Type's media type alone, lower case ("application/json"), or the empty text.
    std::string mimeType() const;
};

}  // namespace phone
