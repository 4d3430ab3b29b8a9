#pragma once
// One request as the API double received and decoded it (see ApiDouble.h).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "phone/foundation/Json.h"

namespace zestrel::testing {

struct ApiFile {
    std::string name;         // form field, e.g. "file"
    std::string fileName;     // e.g. "20160513101500.png"
    std::string contentType;  // e.g. "image/png"
    std::string data;
};

struct ApiRequest {
    using Json = phone::Json;

    std::string method;  // "GET" or "POST"
    std::string path;    // decoded path, e.g. "/zestrel/i/2.6/card/add"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;    // raw body (empty for GET and multipart)
    // Form fields, decoded, in the order sent: the query of a GET, the body of a form POST, the
    // plain parts of a multipart POST.
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<ApiFile> files;  // the file parts of a multipart POST

    // The envelope, decoded.
    Json phead = Json::object();  // from the phead[...] fields, as texts
    Json envelope;                // the "data" field parsed (null when missing or not JSON)
    Json params = Json::object(); // envelope."data": the caller's parameters
    std::optional<std::string> token;  // envelope."token", else params."token", else the field "token"
    std::string envelopeError;    // why the envelope is not valid; empty when it is
    std::string userId;           // the user the token belongs to; empty when none

    bool hasField(const std::string& name) const {
        for (const auto& f : fields)
            if (f.first == name) return true;
        return false;
    }
    // The first field of that name, or the empty text.
    std::string field(const std::string& name) const {
        for (const auto& f : fields)
            if (f.first == name) return f.second;
        return std::string();
    }
    // The first header of that name, compared without case, or the empty text.
    std::string header(const std::string& name) const;
};

}  // namespace zestrel::testing
