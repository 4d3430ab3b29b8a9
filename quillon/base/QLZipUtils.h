#pragma once
// Whole-buffer decompression: zlib and gzip streams, and the engine's compressed container
// ("QLZ!" plain, "QLZp" encrypted; a 16-byte big-endian header, then one zlib stream).
// Every block handed out comes from malloc and is freed by the caller with free().
#include <sys/types.h>

#include <cstdint>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class ZipUtils {
public:
    // Inflated sizes beyond this are refused: a corrupt header or stream must not make the
    // engine allocate without bound.
    static constexpr ssize_t kMaxInflatedSize = 256 * 1024 * 1024;

    // inflateMemoryWithHint with a first buffer of 256 KiB.
    static ssize_t inflateMemory(unsigned char* in, ssize_t inLength, unsigned char** out);
    // Inflates a zlib or gzip stream into a buffer that starts at the hint and doubles. Returns
    // the inflated size, or 0 with *out null after logging one message (a valid stream of no
    // bytes gives 0 and null too, without the message).
    static ssize_t inflateMemoryWithHint(unsigned char* in, ssize_t inLength, unsigned char** out,
                                         ssize_t outLengthHint);

    static bool isGZipBuffer(const unsigned char* buffer, ssize_t len);
    static bool isQLZBuffer(const unsigned char* buffer, ssize_t len);

    // Unpacks a container that isQLZBuffer accepted: the header's length and a block of that
    // size, or -1 with *out null after logging. An encrypted buffer is decrypted in place.
    static int inflateQLZBuffer(unsigned char* buffer, ssize_t len, unsigned char** out);

    // Sets one of the four 32-bit key parts (index 0 to 3) of encrypted containers; a change
    // rebuilds the key stream on the next decryption.
    static void setPvrEncryptionKeyPart(int index, uint32_t value);

private:
    static int inflateMemoryWithHintInternal(unsigned char* in, ssize_t inLength, unsigned char** out,
                                             ssize_t* outLength, ssize_t outLengthHint);
    // XORs the key stream into the words in place; false (nothing changed) when a key part is unset.
    static bool decodeEncodedPvr(unsigned char* words, ssize_t wordCount);
    static uint32_t checksumPvr(const unsigned char* words, ssize_t wordCount);
};

NS_QL_END
