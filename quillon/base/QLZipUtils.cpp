#include "quillon/base/QLZipUtils.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

namespace {
constexpr ssize_t kFirstBufferSize = 256 * 1024;
constexpr size_t kHeaderSize = 16;
constexpr int kKeyStreamWords = 1024;

struct EncryptionState {
    std::mutex mutex;
    uint32_t keyParts[4] = {0, 0, 0, 0};
    uint32_t keyStream[kKeyStreamWords];
    bool keyStreamBuilt = false;
};

EncryptionState& encryption() {
    static EncryptionState state;
    return state;
}

uint16_t readBE16(const unsigned char* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t readBE32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Words of an encrypted container are little-endian and need not be aligned.
uint32_t readLE32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

void writeLE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// XXTEA (corrected block TEA) encryption of n words in place under a 128-bit key.
void xxteaEncrypt(uint32_t* v, int n, const uint32_t key[4]) {
    const uint32_t delta = 0x9e3779b9;
    unsigned rounds = 6 + 52 / static_cast<unsigned>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y;
    do {
        sum += delta;
        const unsigned e = (sum >> 2) & 3;
        unsigned p;
        for (p = 0; p < static_cast<unsigned>(n - 1); ++p) {
            y = v[p + 1];
            z = v[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
        }
        y = v[0];
        z = v[n - 1] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    } while (--rounds);
}
}  // namespace

void ZipUtils::setPvrEncryptionKeyPart(int index, uint32_t value) {
    QLASSERT(index >= 0 && index <= 3, "ZipUtils::setPvrEncryptionKeyPart: index must be 0 to 3");
    if (index < 0 || index > 3) {
        return;
    }
    EncryptionState& state = encryption();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.keyParts[index] != value) {
        state.keyParts[index] = value;
        state.keyStreamBuilt = false;
    }
}

bool ZipUtils::decodeEncodedPvr(unsigned char* words, ssize_t wordCount) {
    EncryptionState& state = encryption();
    std::lock_guard<std::mutex> lock(state.mutex);
    bool keySet = true;
    for (int i = 0; i < 4; ++i) {
        if (state.keyParts[i] == 0) {
            log("Quillon: QLZ file is encrypted but key part %d is not set. Did you call "
                "ZipUtils::setPvrEncryptionKeyPart(...)?",
                i);
            keySet = false;
        }
    }
    if (!keySet) {
        return false;
    }

    if (!state.keyStreamBuilt) {
        std::memset(state.keyStream, 0, sizeof state.keyStream);
        xxteaEncrypt(state.keyStream, kKeyStreamWords, state.keyParts);
        state.keyStreamBuilt = true;
    }

    // The first 512 words, then every 64th word, each with the next key-stream word.
    int b = 0;
    const ssize_t enclen = 1024;
    const ssize_t securelen = 512;
    const ssize_t distance = 64;
    ssize_t i = 0;
    for (; i < wordCount && i < securelen; ++i) {
        unsigned char* w = words + i * 4;
        writeLE32(w, readLE32(w) ^ state.keyStream[b++]);
        if (b >= enclen) {
            b = 0;
        }
    }
    for (; i < wordCount; i += distance) {
        unsigned char* w = words + i * 4;
        writeLE32(w, readLE32(w) ^ state.keyStream[b++]);
        if (b >= enclen) {
            b = 0;
        }
    }
    return true;
}

uint32_t ZipUtils::checksumPvr(const unsigned char* words, ssize_t wordCount) {
    uint32_t cs = 0;
    const ssize_t n = wordCount < 128 ? wordCount : 128;
    for (ssize_t i = 0; i < n; ++i) {
        cs ^= readLE32(words + i * 4);
    }
    return cs;
}

int ZipUtils::inflateMemoryWithHintInternal(unsigned char* in, ssize_t inLength, unsigned char** out,
                                            ssize_t* outLength, ssize_t outLengthHint) {
    *out = nullptr;
    *outLength = 0;
    if (in == nullptr || inLength <= 0 || outLengthHint <= 0 || outLengthHint > kMaxInflatedSize) {
        return in == nullptr || inLength <= 0 ? Z_DATA_ERROR : Z_MEM_ERROR;
    }
    ssize_t bufferSize = outLengthHint;
    unsigned char* buffer = static_cast<unsigned char*>(malloc(static_cast<size_t>(bufferSize)));
    if (buffer == nullptr) {
        return Z_MEM_ERROR;
    }

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.next_in = in;
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(bufferSize);

    // 15 window bits plus 32: a zlib or a gzip header, detected.
    int err = inflateInit2(&stream, 15 + 32);
    if (err != Z_OK) {
        free(buffer);
        return err;
    }

    for (;;) {
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END) {
            break;
        }
        if (err == Z_NEED_DICT) {
            err = Z_DATA_ERROR;
        }
        if (err == Z_DATA_ERROR || err == Z_MEM_ERROR) {
            inflateEnd(&stream);
            free(buffer);
            return err;
        }
        if (stream.avail_out != 0) {
            // The input ended before the stream did, or nothing more could be written.
            inflateEnd(&stream);
            free(buffer);
            return Z_BUF_ERROR;
        }
        if (bufferSize * 2 > kMaxInflatedSize) {
            inflateEnd(&stream);
            free(buffer);
            return Z_MEM_ERROR;
        }
        unsigned char* grown = static_cast<unsigned char*>(realloc(buffer, static_cast<size_t>(bufferSize * 2)));
        if (grown == nullptr) {
            log("quillon: ZipUtils: realloc failed");
            inflateEnd(&stream);
            free(buffer);
            return Z_MEM_ERROR;
        }
        buffer = grown;
        stream.next_out = buffer + bufferSize;
        stream.avail_out = static_cast<uInt>(bufferSize);
        bufferSize *= 2;
    }

    *outLength = bufferSize - static_cast<ssize_t>(stream.avail_out);
    err = inflateEnd(&stream);
    if (err != Z_OK) {
        free(buffer);
        *outLength = 0;
        return err;
    }
    *out = buffer;
    return Z_OK;
}

ssize_t ZipUtils::inflateMemoryWithHint(unsigned char* in, ssize_t inLength, unsigned char** out,
                                        ssize_t outLengthHint) {
    ssize_t outLength = 0;
    int err = inflateMemoryWithHintInternal(in, inLength, out, &outLength, outLengthHint);
    if (err == Z_OK && *out == nullptr) {
        err = Z_BUF_ERROR;
    }
    if (err != Z_OK) {
        switch (err) {
            case Z_MEM_ERROR:
                log("quillon: ZipUtils: Out of memory while decompressing map data!");
                break;
            case Z_VERSION_ERROR:
                log("quillon: ZipUtils: Incompatible zlib version!");
                break;
            case Z_DATA_ERROR:
                log("quillon: ZipUtils: Incorrect zlib compressed data!");
                break;
            default:
                log("quillon: ZipUtils: Unknown error while decompressing map data!");
                break;
        }
        free(*out);
        *out = nullptr;
        return 0;
    }
    if (outLength == 0) {
        // A valid stream of nothing: callers read 0 as "no data" and would not free the buffer.
        free(*out);
        *out = nullptr;
    }
    return outLength;
}

ssize_t ZipUtils::inflateMemory(unsigned char* in, ssize_t inLength, unsigned char** out) {
    return inflateMemoryWithHint(in, inLength, out, kFirstBufferSize);
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, ssize_t len) {
    return buffer != nullptr && len >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

bool ZipUtils::isQLZBuffer(const unsigned char* buffer, ssize_t len) {
    if (buffer == nullptr || len < static_cast<ssize_t>(kHeaderSize)) {
        return false;
    }
    return std::memcmp(buffer, "QLZ!", 4) == 0 || std::memcmp(buffer, "QLZp", 4) == 0;
}

int ZipUtils::inflateQLZBuffer(unsigned char* buffer, ssize_t len, unsigned char** out) {
    *out = nullptr;
    if (!isQLZBuffer(buffer, len)) {
        log("quillon: Invalid QLZ file");
        return -1;
    }
    const uint16_t compressionType = readBE16(buffer + 4);
    const uint16_t version = readBE16(buffer + 6);

    if (std::memcmp(buffer, "QLZ!", 4) == 0) {
        if (version > 2) {
            log("quillon: Unsupported QLZ header format");
            return -1;
        }
        if (compressionType != 0) {
            log("quillon: QLZ Unsupported compression method");
            return -1;
        }
    } else {
        if (version != 0) {
            log("quillon: Unsupported QLZ header format");
            return -1;
        }
        if (compressionType != 0) {
            log("quillon: QLZ Unsupported compression method");
            return -1;
        }
        const ssize_t wordCount = (len - 12) / 4;
        if (!decodeEncodedPvr(buffer + 12, wordCount)) {
            return -1;
        }
        if (checksumPvr(buffer + 12, wordCount) != readBE32(buffer + 8)) {
            log("quillon: Can't decrypt image file. Is the decryption key valid?");
            return -1;
        }
    }

    const uint32_t length = readBE32(buffer + 12);
    // A header may claim any size: refuse what no engine resource needs.
    if (length == 0 || static_cast<ssize_t>(length) > kMaxInflatedSize) {
        log("quillon: QLZ: Failed to allocate memory for texture");
        return -1;
    }
    unsigned char* block = static_cast<unsigned char*>(malloc(length));
    if (block == nullptr) {
        log("quillon: QLZ: Failed to allocate memory for texture");
        return -1;
    }
    uLongf destLength = length;
    const int err = uncompress(block, &destLength, buffer + kHeaderSize, static_cast<uLong>(len - kHeaderSize));
    // A stream that holds fewer bytes than the header promises is as broken as a corrupt one.
    if (err != Z_OK || destLength != length) {
        log("quillon: QLZ: Failed to uncompress data");
        free(block);
        return -1;
    }
    *out = block;
    return static_cast<int>(length);
}

NS_QL_END
