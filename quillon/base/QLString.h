#pragma once
// Text as an engine object, and printf-style formatting into a std::string.
#include <cstdarg>
#include <string>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

// The formatting buffer: longer texts are cut to fit with their terminating zero.
constexpr size_t kMaxStringLength = 1024 * 100;

// printf-style into a string of at most kMaxStringLength - 1 bytes; the empty string when the
// working buffer cannot be had. Outside text goes in through "%s", never as the format.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

class __String : public Ref, public Clonable {
public:
    __String() = default;
    explicit __String(const char* str) : _string(str ? str : "") {}
    explicit __String(const std::string& str) : _string(str) {}
    ~__String() override = default;

    // New autoreleased objects.
    static __String* create(const std::string& str);
    static __String* createFromFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Formats into a heap buffer of kMaxStringLength bytes; false (text unchanged) when the
    // buffer cannot be allocated.
    bool assignFormatted(const char* format, va_list args);

    const char* getCString() const { return _string.c_str(); }
    const char* getCharacters() const { return _string.c_str(); }
    const std::string& getString() const { return _string; }
    unsigned int length() const { return static_cast<unsigned int>(_string.length()); }

    // False for null and for objects that are not strings; else the same bytes.
    virtual bool equals(const Ref* other) const;
    __String* clone() const override;

private:
    std::string _string;
};

NS_QL_END
