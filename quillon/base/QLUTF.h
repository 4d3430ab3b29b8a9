#pragma once
// UTF-8 / UTF-16 / UTF-32 conversion and the Unicode tests that line breaking uses.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace StringUtils {

bool isUnicodeSpace(char16_t ch);
bool isCJKUnicode(char16_t ch);

// Strict conversion: false for ill-formed or cut-short UTF-8, outUtf16 then unchanged. The
// result stops at the first zero unit.
bool convertUTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16);

// Code points up to the first zero byte; 0 when any sequence is ill-formed or cut short.
int countUTF8Characters(const std::string& utf8);

}  // namespace StringUtils

// wideCharWidth 1 (checked copy), 2 (UTF-16) or 4 (UTF-32). The output area must hold as many
// units as source has bytes. On success resultPtr moves behind the written units; on failure
// errorPtr points at the first byte left unconverted.
bool ConvertUTF8toWide(unsigned wideCharWidth, const std::string& source, char*& resultPtr,
                       const unsigned char*& errorPtr);

NS_QL_END
