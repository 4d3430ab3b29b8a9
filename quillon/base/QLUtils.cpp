#include "quillon/base/QLUtils.h"

#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLBase64.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

int qlNextPOT(int value) { return utils::nextPowerOfTwo(value); }

namespace utils {

int nextPowerOfTwo(int value) {
    unsigned int x = static_cast<unsigned int>(value) - 1u;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return static_cast<int>(x + 1u);
}

double atof(const char* str) {
    if (str == nullptr) return 0.0;
    constexpr size_t kMax = 256;
    char buffer[kMax + 1];
    strncpy(buffer, str, kMax);
    buffer[kMax] = '\0';
    // Keep at most 7 digits after the point.
    char* dot = strchr(buffer, '.');
    if (dot != nullptr && static_cast<size_t>(dot - buffer) + 8 < kMax) dot[8] = '\0';
    return ::atof(buffer);
}

int64_t getTimeInMilliseconds() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

Sprite* createSpriteFromBase64(const char* base64String) {
    if (base64String == nullptr) return nullptr;
    unsigned char* decoded = nullptr;
    const int length = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(base64String),
                                         static_cast<unsigned int>(strlen(base64String)), &decoded);
    auto* image = new (std::nothrow) Image();
    const bool imageMade = image && decoded && length > 0 && image->initWithImageData(decoded, length);
    free(decoded);
    QLREPORT(imageMade, "Failed to create image from base64!");
    if (!imageMade) {
        QL_SAFE_RELEASE(image);
        return nullptr;
    }
    auto* texture = new (std::nothrow) Texture2D();
    const bool textureMade = texture && texture->initWithImage(image);
    image->release();
    if (!textureMade) {
        QL_SAFE_RELEASE(texture);
        return nullptr;
    }
    texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

int clampToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

bool isSafeRelativePath(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace utils

NS_QL_END
