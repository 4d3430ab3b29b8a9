#include "quillon/base/QLUTF.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

NS_QL_BEGIN

namespace {
enum class ConversionResult { ok, sourceExhausted, targetExhausted, sourceIllegal };

// Sequence length from the first byte; a continuation byte standing first counts as one.
int sequenceLength(unsigned char first) {
    if (first < 0xC0) return 1;
    if (first < 0xE0) return 2;
    if (first < 0xF0) return 3;
    if (first < 0xF8) return 4;
    if (first < 0xFC) return 5;
    return 6;
}

// The Unicode Standard's table of well-formed UTF-8 byte sequences.
bool isLegalUTF8(const unsigned char* s, int length) {
    const unsigned char b0 = s[0];
    switch (length) {
        case 1:
            return b0 < 0x80;
        case 2:
            return b0 >= 0xC2 && b0 <= 0xDF && s[1] >= 0x80 && s[1] <= 0xBF;
        case 3: {
            unsigned char lo = 0x80, hi = 0xBF;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
            return s[1] >= lo && s[1] <= hi && s[2] >= 0x80 && s[2] <= 0xBF;
        }
        case 4: {
            if (b0 > 0xF4) return false;
            unsigned char lo = 0x80, hi = 0xBF;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
            return s[1] >= lo && s[1] <= hi && s[2] >= 0x80 && s[2] <= 0xBF && s[3] >= 0x80 && s[3] <= 0xBF;
        }
        default:
            return false;  // 5- and 6-byte forms
    }
}

uint32_t decode(const unsigned char* s, int length) {
    switch (length) {
        case 1:
            return s[0];
        case 2:
            return (static_cast<uint32_t>(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
        case 3:
            return (static_cast<uint32_t>(s[0] & 0x0F) << 12) | (static_cast<uint32_t>(s[1] & 0x3F) << 6) |
                   (s[2] & 0x3F);
        default:
            return (static_cast<uint32_t>(s[0] & 0x07) << 18) | (static_cast<uint32_t>(s[1] & 0x3F) << 12) |
                   (static_cast<uint32_t>(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    }
}

// Converts sequence by sequence; on a stop, source is left at the sequence's first byte.
template <typename Unit>
ConversionResult convertUTF8(const unsigned char*& source, const unsigned char* sourceEnd, Unit*& target,
                             Unit* targetEnd) {
    while (source < sourceEnd) {
        const int length = sequenceLength(*source);
        if (length > sourceEnd - source) {
            return ConversionResult::sourceExhausted;
        }
        if (!isLegalUTF8(source, length)) {
            return ConversionResult::sourceIllegal;
        }
        const uint32_t cp = decode(source, length);
        if (sizeof(Unit) == 2 && cp > 0xFFFF) {
            if (targetEnd - target < 2) {
                return ConversionResult::targetExhausted;
            }
            const uint32_t v = cp - 0x10000;
            *target++ = static_cast<Unit>(0xD800 + (v >> 10));
            *target++ = static_cast<Unit>(0xDC00 + (v & 0x3FF));
        } else {
            if (target >= targetEnd) {
                return ConversionResult::targetExhausted;
            }
            *target++ = static_cast<Unit>(cp);
        }
        source += length;
    }
    return ConversionResult::ok;
}
}  // namespace

namespace StringUtils {

bool isUnicodeSpace(char16_t ch) {
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
           ch == 0x3000;
}

bool isCJKUnicode(char16_t ch) {
    return (ch >= 0x4E00 && ch <= 0x9FBF) || (ch >= 0x2E80 && ch <= 0x2FDF) || (ch >= 0x2FF0 && ch <= 0x30FF) ||
           (ch >= 0x3100 && ch <= 0x31BF) || (ch >= 0x31C0 && ch <= 0x4DFF) || (ch >= 0xAC00 && ch <= 0xD7AF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFE30 && ch <= 0xFE4F);
}

bool convertUTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16) {
    if (utf8.empty()) {
        outUtf16.clear();
        return true;
    }
    std::vector<char16_t> area(utf8.size() + 1, 0);
    char* cursor = reinterpret_cast<char*>(area.data());
    const unsigned char* errorPtr = nullptr;
    if (!ConvertUTF8toWide(2, utf8, cursor, errorPtr)) {
        return false;
    }
    outUtf16.assign(area.data());  // up to the first zero unit
    return true;
}

int countUTF8Characters(const std::string& utf8) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.c_str());
    const unsigned char* end = p + std::strlen(utf8.c_str());
    int count = 0;
    while (p < end) {
        const int length = sequenceLength(*p);
        if (length > end - p || !isLegalUTF8(p, length)) {
            return 0;
        }
        p += length;
        ++count;
    }
    return count;
}

}  // namespace StringUtils

bool ConvertUTF8toWide(unsigned wideCharWidth, const std::string& source, char*& resultPtr,
                       const unsigned char*& errorPtr) {
    const unsigned char* src = reinterpret_cast<const unsigned char*>(source.data());
    const unsigned char* srcEnd = src + source.size();
    ConversionResult result = ConversionResult::ok;
    if (wideCharWidth == 1) {
        const unsigned char* p = src;
        while (p < srcEnd) {
            const int length = sequenceLength(*p);
            if (length > srcEnd - p) {
                result = ConversionResult::sourceExhausted;
                break;
            }
            if (!isLegalUTF8(p, length)) {
                result = ConversionResult::sourceIllegal;
                break;
            }
            p += length;
        }
        if (result == ConversionResult::ok) {
            std::memcpy(resultPtr, source.data(), source.size());
            resultPtr += source.size();
        }
        src = p;
    } else if (wideCharWidth == 2) {
        char16_t* target = reinterpret_cast<char16_t*>(resultPtr);
        result = convertUTF8(src, srcEnd, target, target + source.size());
        if (result == ConversionResult::ok) {
            resultPtr = reinterpret_cast<char*>(target);
        }
    } else if (wideCharWidth == 4) {
        char32_t* target = reinterpret_cast<char32_t*>(resultPtr);
        result = convertUTF8(src, srcEnd, target, target + source.size());
        if (result == ConversionResult::ok) {
            resultPtr = reinterpret_cast<char*>(target);
        }
    } else {
        errorPtr = src;
        return false;
    }
    if (result == ConversionResult::targetExhausted) {
        fprintf(stderr, "ConvertUTF8toUTFXX exhausted target buffer\n");
    }
    errorPtr = src;
    return result == ConversionResult::ok;
}

NS_QL_END
