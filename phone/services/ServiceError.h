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
        NotRegistered = 3,       // the sharing kit was not registered
        PlatformNotActive = 4,   // a platform that was not among the registered ones
        NotConfigured = 5,       // a platform without its client library or keys
        MissingContent = 6,      // nothing to share for the content type (no text, picture or URL)
        Refused = 7,             // the platform answered with a failure (the test hook or scenario chose it)
    };
};

}  // namespace phone
