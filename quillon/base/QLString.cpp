/*
 * Formats printf-style text through a temporary heap buffer and offers strings as autoreleased
 * objects. formatString and assignFormatted share formatInto, and createFromFormat reaches it
 * through assignFormatted.
 */
#include "quillon/base/QLString.h"

#include <cstdio>
#include <cstdlib>

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace {
// False when the working buffer cannot be allocated.
bool formatInto(std::string& out, const char* format, va_list args) {
    char* buf = static_cast<char*>(malloc(kMaxStringLength));
    if (buf == nullptr) {
        return false;
    }
    vsnprintf(buf, kMaxStringLength, format, args);
    // The target changes only after formatting ends, so an argument may point into its old text.
    // Copying stops at the first zero byte.
    out = buf;
    free(buf);
    return true;
}
}  // namespace

std::string formatString(const char* format, ...) {
    std::string result;
    va_list args;
    va_start(args, format);
    formatInto(result, format, args);
    va_end(args);
    return result;
}

__String* __String::create(const std::string& str) {
    return createAutoreleased<__String>([&](__String* ret) {
        ret->_string = str;
        return true;
    });
}

__String* __String::createFromFormat(const char* format, ...) {
    // Starting from an empty string means a failed format still returns an object; null means that
    // creation failed.
    __String* ret = __String::create("");
    if (ret == nullptr) {
        return nullptr;
    }
    va_list args;
    va_start(args, format);
    ret->assignFormatted(format, args);
    va_end(args);
    return ret;
}

bool __String::assignFormatted(const char* format, va_list args) {
    return formatInto(_string, format, args);
}

bool __String::equals(const Ref* other) const {
    // The cast gives null for a null pointer and for another type, so one test covers both.
    const __String* otherString = dynamic_cast<const __String*>(other);
    return otherString != nullptr && _string == otherString->_string;
}

__String* __String::clone() const {
    return __String::create(_string);
}

NS_QL_END
