#pragma once
// The errors of phone::HttpClient: one domain, one code per way a request can fail.
// Messages never carry request bodies, queries or tokens.
#include <cstdint>

namespace phone {

struct HttpError {
    static constexpr const char* kDomain = "phone.net";

    enum Code : int64_t {
        Cancelled = 1,                // cancelled by the caller (task or cancelAll)
        TimedOut = 2,                 // idle for the timeout interval, or past the total deadline
        CannotConnect = 3,            // connection refused or unreachable
        CannotFindHost = 4,           // the host name does not resolve
        ConnectionLost = 5,           // the peer closed or reset the connection before a full reply
        SecureConnectionFailed = 6,   // TLS handshake failed or the certificate does not validate
        BadURL = 7,                   // malformed URL or a scheme other than http / https
        BadStatus = 8,                // a reply whose status is not 2xx; the response carries it
        UnacceptableContentType = 9,  // a non-empty reply of a type the client does not accept
        BadParameters = 10,           // parameters that cannot be form-encoded (synchronous)
        Transport = 11,               // any other transfer failure
        ReplyTooLarge = 12,           // the decoded reply grew past the client's maximum reply size
    };
};

}  // namespace phone
