#include "quillon/base/QLUtils.h"

#include <cstdlib>
#include <cstring>

NS_QL_BEGIN

namespace utils {

double atof(const char* str) {
    if (str == nullptr) {
        return 0.0;
    }
    constexpr size_t kMaxLength = 256;
    char buf[kMaxLength];
    strncpy(buf, str, kMaxLength - 1);
    buf[kMaxLength - 1] = '\0';
    // Cut after 7 digits past the point, so that reading a float never sees more precision
    // than it can hold.
    const char* dot = strchr(buf, '.');
    if (dot != nullptr) {
        const size_t p = static_cast<size_t>(dot - buf);
        if (p + 8 < kMaxLength) {
            buf[p + 8] = '\0';
        }
    }
    return ::atof(buf);
}

}  // namespace utils

NS_QL_END
