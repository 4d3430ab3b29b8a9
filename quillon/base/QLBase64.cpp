/*
 * Turns Base64 text into bytes. base64Decode works on a buffer of the caller's, packing four 6-bit
 * letters into a 24-bit group and cutting that into three bytes. base64DecodeAlloc sizes a block
 * for it and frees the block on an error. Neither keeps state between calls.
 */
#include "quillon/base/QLBase64.h"

#include <cstdio>
#include <cstdlib>

NS_QL_BEGIN

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int* outLength) {
    unsigned int written = 0;
    if (inLength == 0) {
        *outLength = 0;
        return 0;
    }

    // The separate flag is needed because 0 is also the value of the letter 'A'.
    bool isLetter[256] = {false};
    unsigned char value[256] = {0};
    for (int i = 0; i < 64; ++i) {
        const unsigned char c = static_cast<unsigned char>(kAlphabet[i]);
        isLetter[c] = true;
        value[c] = static_cast<unsigned char>(i);
    }

    unsigned int group = 0;  // up to 24 bits, most significant letter first
    int letters = 0;
    bool sawEnd = false;
    for (unsigned int i = 0; i < inLength; ++i) {
        const unsigned char c = in[i];
        if (c == '=') {
            sawEnd = true;
            break;
        }
        if (!isLetter[c]) {
            continue;
        }
        // For "QUJD" the values 16, 20, 9 and 3 make 0x414243, which is written out as "ABC".
        group = (group << 6) | value[c];
        if (++letters == 4) {
            out[written++] = static_cast<unsigned char>(group >> 16);
            out[written++] = static_cast<unsigned char>(group >> 8);
            out[written++] = static_cast<unsigned char>(group);
            group = 0;
            letters = 0;
        }
    }

    int errors = 0;
    if (sawEnd) {
        switch (letters) {
            case 1:
                fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing");
                errors = 1;
                break;
            case 2:
                // Two letters carry 12 bits, 8 of them data: "QQ==" gives 1040, and 1040 >> 4 is
                // 65, 'A'.
                out[written++] = static_cast<unsigned char>(group >> 4);
                break;
            case 3:
                // Three letters carry 18 bits, 16 of them data: "QUI=" gives 66824 and the bytes
                // 65 and 66.
                out[written++] = static_cast<unsigned char>(group >> 10);
                out[written++] = static_cast<unsigned char>(group >> 2);
                break;
            default:
                break;
        }
    }
    // Without '=' an unfinished last group is dropped.
    *outLength = written;
    return errors;
}

int base64DecodeAlloc(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    // Four letters give at most three bytes; the extra byte keeps the request above 0 for empty
    // input.
    const size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    *out = static_cast<unsigned char*>(malloc(capacity));
    if (*out == nullptr) {
        return 0;
    }
    unsigned int outLength = 0;
    if (base64Decode(in, inLength, *out, &outLength) != 0) {
        printf("Base64Utils: error decoding");
        fflush(stdout);
        free(*out);
        *out = nullptr;
        return 0;
    }
    // Can be 0 with a block that must still be freed, as for empty input or a lone '='; only a
    // null *out means failure.
    return static_cast<int>(outLength);
}

NS_QL_END
