#pragma once
// The base of database records that upload themselves. Subclasses override the three
// operations; the base answers nothing, meaning "no upload of its own".
#include <optional>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/store/Object.h"

class ZRLogicEntity : public phone::Object {
public:
    // The API path of the upload, for ZRAppConfig::apiWithString ("card/result/run").
    virtual std::optional<std::string> uploadURL() const { return std::nullopt; }
    // The server field names and values sent as the request's parameters.
    virtual std::optional<phone::Json> uploadParams() const { return std::nullopt; }
    // The same data as JSON text, where the record travels inside another record's upload.
    virtual std::optional<std::string> uploadJSON() const { return std::nullopt; }

protected:
    ZRLogicEntity() = default;
    ZRLogicEntity(const ZRLogicEntity&) = default;
    ZRLogicEntity& operator=(const ZRLogicEntity&) = default;
};
