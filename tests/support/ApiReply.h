#pragma once
// What an API double handler answers. ok() and status() give the server's reply shape,
//   {"result":{"status":1,"msg":"成功"},"data":{...}}
// and the body stays editable, for paths whose payload stands beside "result"
// (reply.body["token"] = "...") or whose result carries more (reply.body["result"]["code"] = 0).
#include <string>

#include "phone/foundation/Json.h"

namespace zestrel::testing {

struct ApiReply {
    using Json = phone::Json;

    int httpStatus = 200;
    std::string contentType = "application/json;charset=UTF-8";
    Json body;            // sent as compact JSON, unless `raw`
    bool raw = false;     // send rawBody as it is instead
    std::string rawBody;

    // Success: status 1, message "成功", and `data` under "data" (left out when null).
    static ApiReply ok(Json data = Json::object());
    // A server-side failure: HTTP 200 with the given status and message, and no "data".
    static ApiReply status(int status, const std::string& msg);
    // Any body at all.
    static ApiReply rawReply(int httpStatus, const std::string& contentType, const std::string& body);

    std::string text() const { return raw ? rawBody : body.dump(); }
};

}  // namespace zestrel::testing
