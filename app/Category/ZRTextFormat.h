/*
 * Formats twice, first to measure and then to write into a string of that length; a formatting
 * error gives an empty string.
 */
#pragma once
// printf-style texts (UTF-8 arguments as %s), whatever their length.
#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string zrTextFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline std::string zrTextFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // The measuring pass uses up the list it reads, so it gets a copy and `ap` stays fresh for the
    // writing pass.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
    va_end(ap);
    return out;
}
