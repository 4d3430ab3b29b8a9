#pragma once
// The errors of phone/services: one domain, one code per way a service call can fail.
// Network failures of the web view keep their own domain (HttpError::kDomain).
#include <cstdint>

namespace phone {

struct ServiceError {
    static constexpr const char* kDomain = "phone.services";

    enum Code : int64_t {
        UnsupportedURL = 1,      // a URL whose scheme the service does not load (only http and https)
        UnsupportedContent = 2,  // a reply the web view cannot show (neither a page, text nor an image)
    };
};

}  // namespace phone
