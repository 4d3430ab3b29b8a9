#pragma once
// Errors of the phone layer.
//
// One style for the whole layer: a synchronous operation that fails throws phone::Exception,
// which carries a phone::Error; an asynchronous operation hands a phone::Error to its completion
// (it cannot throw across the run loop). Nothing fails silently.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace phone {

struct Error {
    std::string domain;   // e.g. "Network Error", "phone.store"
    int64_t code = 0;     // domain-specific code
    std::string message;  // human-readable, never holds secrets

    Error() = default;
    Error(std::string d, int64_t c, std::string m)
        : domain(std::move(d)), code(c), message(std::move(m)) {}

    std::string description() const {
        return domain + " (" + std::to_string(code) + "): " + message;
    }
    bool operator==(const Error& o) const { return domain == o.domain && code == o.code; }
};

class Exception : public std::runtime_error {
public:
    explicit Exception(Error e) : std::runtime_error(e.description()), error_(std::move(e)) {}
    Exception(std::string domain, int64_t code, std::string message)
        : Exception(Error(std::move(domain), code, std::move(message))) {}
    const Error& error() const { return error_; }

private:
    Error error_;
};

}  // namespace phone
