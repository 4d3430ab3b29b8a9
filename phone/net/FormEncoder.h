#pragma once
// Form serialisation of request parameters, as the API server reads them.
//
// A dictionary's keys are taken in ascending order; a nested dictionary member becomes one field
// per key named "outer[inner]", an array member one field per element named "outer[]". Strings go
// as they are, numbers in their shortest exact text, booleans as 1 / 0, and a null value as the
// bare field name. Names and values are percent-encoded: everything but ASCII letters, digits and
// "-._~/?" is escaped, as UTF-8 bytes with upper-case hex digits.
#include <string>
#include <utility>
#include <vector>

#include "phone/foundation/Json.h"

namespace phone {

class FormEncoder {
public:
    struct Field {
        std::string name;
        std::string value;
        bool hasValue = true;  // false for a null value: the field is written as its name alone
    };

    // The flattened, unescaped fields of `params` (an object, or null for none).
    // Throws phone::Exception ("phone.net", HttpError::BadParameters) for any other top-level type.
    static std::vector<Field> fields(const Json& params);
    // "name=value&name=value" with every name and value percent-encoded.
    static std::string encode(const Json& params);
    // Percent-encodes one name or value.
    static std::string percentEscape(const std::string& text);
};

}  // namespace phone
