/*
 * Checks the inflating of zlib and gzip streams and of QLZ containers, plain and encrypted. The
 * helpers build the inputs: deflated makes a stream, container puts a 16-byte header before it and
 * encrypt turns the result into the encrypted form. inflate and unpack then run ZipUtils and
 * collect size, bytes, printed log and whether a block was returned. The key parts are state
 * shared by the whole process, so the one test that sets them goes through its key states in a
 * fixed order.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quillon/base/QLZipUtils.h"

using quillon::ZipUtils;
using Bytes = std::vector<unsigned char>;

namespace {
// The same seed gives the same bytes, so a failure can be repeated. The top byte is used because
// the low bits of such a generator repeat after short periods.
Bytes pseudoRandom(size_t n, uint32_t seed) {
    Bytes out(n);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return out;
}

// windowBits 15 gives a zlib stream, 31 a gzip stream.
Bytes deflated(const Bytes& data, int windowBits) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound leaves enough room to finish in a single call, which is why the deflate below
    // must answer Z_STREAM_END at once.
    Bytes out(deflateBound(&s, data.size()) + 32);
    s.next_in = const_cast<unsigned char*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

void putBE(Bytes& b, size_t at, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) {
        // The most significant byte goes first: width 2 and value 0x0102 store 01, then 02.
        b[at + i] = static_cast<unsigned char>(v >> (8 * (width - 1 - i)));
    }
}

// Header layout: magic at 0, type at 4, version at 6, checksum at 8, unpacked length at 12, and
// the zlib stream from 16. The checksum stays zero until encrypt fills it in.
Bytes container(const char* magic, uint16_t type, uint16_t version, const Bytes& data) {
    Bytes zlib = deflated(data, 15);
    Bytes out(16 + zlib.size());
    std::memcpy(out.data(), magic, 4);
    putBE(out, 4, type, 2);
    putBE(out, 6, version, 2);
    putBE(out, 12, static_cast<uint32_t>(data.size()), 4);
    std::copy(zlib.begin(), zlib.end(), out.begin() + 16);
    return out;
}

struct Result {
    ssize_t size;
    std::string bytes;
    std::string log;
    // Kept apart from bytes, which is empty both for a null block and for one of zero length.
    bool nullBlock;
};

Result inflate(Bytes in, ssize_t hint = 0) {
    // Starts as a non-null marker, so finding null afterwards proves that the call itself cleared
    // the pointer.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    testing::internal::CaptureStdout();
    // A hint of 0 selects the function without a hint, so 0 is never passed on as a size.
    const ssize_t n = hint ? ZipUtils::inflateMemoryWithHint(in.data(), static_cast<ssize_t>(in.size()), &out, hint)
                           : ZipUtils::inflateMemory(in.data(), static_cast<ssize_t>(in.size()), &out);
    // Members of a braced list are evaluated in order, and the bytes are copied here before the
    // block is freed below.
    Result r{n, out ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)) : "",
             testing::internal::GetCapturedStdout(), out == nullptr};
    // The caller owns the block. On failure the pointer is null, which free accepts.
    free(out);
    return r;
}

// Takes the buffer by reference because an encrypted container is decrypted in place, and a test
// may want to look at it afterwards.
Result unpack(Bytes& in) {
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    testing::internal::CaptureStdout();
    const int n = ZipUtils::inflateQLZBuffer(in.data(), static_cast<ssize_t>(in.size()), &out);
    // A refused container gives -1, which would turn into a huge length if it reached the string
    // constructor.
    Result r{n, out && n > 0 ? std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)) : "",
             testing::internal::GetCapturedStdout(), out == nullptr};
    free(out);
    return r;
}

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Reference XXTEA (Wheeler and Needham) to build the key stream independently.
void referenceBtea(uint32_t* v, int n, const uint32_t k[4]) {
    uint32_t z = v[n - 1], y, sum = 0, e;
    const uint32_t DELTA = 0x9e3779b9;
    // Short inputs get more rounds. For the 1024 words used here 52 / n is 0, which leaves 6.
    int p, q = 6 + 52 / n;
    while (q-- > 0) {
        sum += DELTA;
        e = sum >> 2 & 3;
        for (p = 0; p < n - 1; p++) {
            y = v[p + 1];
            z = v[p] += ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
        }
        y = v[0];
        // The loop has left p at n - 1, and the key index for the last word depends on that value.
        // The last word takes the first as its neighbour.
        z = v[n - 1] += ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
    }
}

// Encrypts a plain container the way the packer does: checksum of the plain words into the
// header, then the key stream XORed into the first 512 words and every 64th after them.
void encrypt(Bytes& c, const uint32_t key[4]) {
    std::memcpy(c.data(), "QLZp", 4);
    // Words are counted from byte 12, so the length field is word 0 and is encrypted too. One to
    // three bytes left at the end stay plain.
    const size_t words = (c.size() - 12) / 4;
    auto word = [&](size_t i) {
        uint32_t w;
        std::memcpy(&w, c.data() + 12 + i * 4, 4);  // little-endian host
        return w;
    };
    uint32_t checksum = 0;
    // At most 128 words enter the checksum, and it must be taken here, while the words are still
    // plain.
    for (size_t i = 0; i < words && i < 128; ++i) {
        checksum ^= word(i);
    }
    putBE(c, 8, checksum, 4);
    // The key stream is 1024 zero words encrypted with the key, so it depends on nothing but the
    // key.
    std::vector<uint32_t> stream(1024, 0);
    referenceBtea(stream.data(), 1024, key);
    size_t b = 0;
    // b moves one step per encrypted word and does not follow i: word 512 uses stream[512], but
    // the next one, word 576, uses stream[513].
    for (size_t i = 0; i < words; i = i < 512 ? i + 1 : i + 64) {
        const uint32_t w = word(i) ^ stream[b++ % 1024];
        std::memcpy(c.data() + 12 + i * 4, &w, 4);
    }
}
}  // namespace

TEST(ZipUtils, RecognisesGzipAndContainerHeadersByLength) {
    const unsigned char gz[] = {0x1F, 0x8B};
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gz, 2));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(gz, 1));
    Bytes qlz(16, 0);
    std::memcpy(qlz.data(), "QLZ!", 4);
    EXPECT_TRUE(ZipUtils::isQLZBuffer(qlz.data(), 16));
    EXPECT_FALSE(ZipUtils::isQLZBuffer(qlz.data(), 15));
    std::memcpy(qlz.data(), "QLZp", 4);
    EXPECT_TRUE(ZipUtils::isQLZBuffer(qlz.data(), 16));
    std::memcpy(qlz.data(), "QLZx", 4);
    EXPECT_FALSE(ZipUtils::isQLZBuffer(qlz.data(), 16));
}

TEST(ZipUtils, InflatesZlibAndGzipAndGrowsPastTheHint) {
    const Bytes data = pseudoRandom(5000, 7);
    for (int bits : {15, 31}) {
        const Bytes packed = deflated(data, bits);
        // 4999 is one byte too small and 1 is far too small, so both force the output to grow.
        // 5000 fits exactly.
        for (ssize_t hint : {ssize_t{0}, ssize_t{5000}, ssize_t{4999}, ssize_t{1}}) {
            const Result r = inflate(packed, hint);
            EXPECT_EQ(r.size, 5000) << bits << " hint " << hint;
            EXPECT_TRUE(r.bytes == text(data)) << bits << " hint " << hint;
            EXPECT_EQ(r.log, "");
        }
    }
}

// An empty stream is no error, but it hands out no block either: a caller reading 0 frees nothing.
TEST(ZipUtils, AStreamOfNoBytesGivesNoBlockAndNoMessage) {
    for (int bits : {15, 31}) {
        const Result r = inflate(deflated({}, bits));
        EXPECT_EQ(r.size, 0) << bits;
        EXPECT_TRUE(r.nullBlock) << bits;
        EXPECT_EQ(r.log, "") << bits;
    }
}

TEST(ZipUtils, TruncatedAndCorruptStreamsFailWithoutABlock) {
    const Bytes data = pseudoRandom(3000, 9);
    Bytes truncated = deflated(data, 31);
    // The input ends before the stream does, which is reported differently from damaged data.
    truncated.resize(truncated.size() / 2);
    Result r = inflate(truncated);
    EXPECT_EQ(r.size, 0);
    EXPECT_TRUE(r.nullBlock);
    EXPECT_EQ(r.log, "quillon: ZipUtils: Unknown error while decompressing map data!\n");

    Bytes corrupt = deflated(data, 15);
    // The first byte belongs to the zlib header, so decoding fails before any data has been
    // produced.
    corrupt[0] ^= 0xFF;
    r = inflate(corrupt);
    EXPECT_EQ(r.size, 0);
    EXPECT_TRUE(r.nullBlock);
    EXPECT_EQ(r.log, "quillon: ZipUtils: Incorrect zlib compressed data!\n");
}

TEST(ZipUtils, PlainContainerRoundTripAndHeaderChecks) {
    const Bytes data = pseudoRandom(777, 3);
    for (uint16_t version : {0, 1, 2}) {
        Bytes c = container("QLZ!", 0, version, data);
        const Result r = unpack(c);
        EXPECT_EQ(r.size, 777);
        EXPECT_TRUE(r.bytes == text(data));
    }
    struct Case { const char* magic; uint16_t type; uint16_t version; const char* log; };
    // The stored bytes of type 0x100 are 01 00, so a reader that used only the second byte would
    // take it for 0. The "QLZp" rows show that version and method are checked before a key is
    // needed.
    const Case refused[] = {
        {"QLZ!", 0, 3, "quillon: Unsupported QLZ header format\n"},
        {"QLZp", 0, 1, "quillon: Unsupported QLZ header format\n"},
        {"QLZ!", 1, 0, "quillon: QLZ Unsupported compression method\n"},
        {"QLZ!", 0x100, 0, "quillon: QLZ Unsupported compression method\n"},
        {"QLZp", 0x100, 0, "quillon: QLZ Unsupported compression method\n"},
        {"QLZx", 0, 0, "quillon: Invalid QLZ file\n"},
    };
    for (const Case& c : refused) {
        Bytes buf = container(c.magic, c.type, c.version, data);
        const Result r = unpack(buf);
        EXPECT_EQ(r.size, -1) << c.magic << c.type << c.version;
        EXPECT_TRUE(r.nullBlock);
        EXPECT_EQ(r.log, c.log);
    }
}

TEST(ZipUtils, ContainerWhoseHeaderLiesAboutTheLengthIsRefused) {
    const Bytes data = pseudoRandom(100, 4);
    // One byte short, one byte too many, and the largest value the field can hold, which must not
    // lead to an output of that size.
    for (uint32_t claimed : {99u, 101u, 0xFFFFFFFFu}) {
        Bytes c = container("QLZ!", 0, 0, data);
        putBE(c, 12, claimed, 4);
        const Result r = unpack(c);
        EXPECT_EQ(r.size, -1) << claimed;
        EXPECT_TRUE(r.nullBlock);
    }
    Bytes garbage = container("QLZ!", 0, 0, data);
    // Byte 20 is inside the compressed stream, so the header is still valid and the failure comes
    // from decoding.
    garbage[20] ^= 0x55;
    EXPECT_EQ(unpack(garbage).log, "quillon: QLZ: Failed to uncompress data\n");
}

// The key parts are process-wide: one test goes from unset to set.
TEST(ZipUtils, EncryptedContainerNeedsTheKeyAndAMatchingChecksum) {
    const Bytes data = pseudoRandom(4000, 11);  // > 512 words, so the sparse part is used
    Bytes plain = container("QLZ!", 0, 0, data);
    // With more than 600 words, at least words 512 and 576 fall into the part where every 64th
    // word is encrypted.
    ASSERT_GT((plain.size() - 12) / 4, 600u);
    const uint32_t key[4] = {0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321};

    Bytes noKey = plain;
    encrypt(noKey, key);
    // Kept to compare with later, because a decryption that had begun would have changed noKey.
    const Bytes before = noKey;
    Result r = unpack(noKey);
    EXPECT_EQ(r.size, -1);
    EXPECT_TRUE(r.nullBlock);
    // All four missing parts are named, not just the first.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(r.log.find("Quillon: QLZ file is encrypted but key part " + std::to_string(i) +
                             " is not set. Did you call ZipUtils::setPvrEncryptionKeyPart(...)?"),
                  std::string::npos);
    }
    EXPECT_EQ(noKey, before);  // nothing decrypted

    for (int i = 0; i < 4; ++i) {
        ZipUtils::setPvrEncryptionKeyPart(i, key[i]);
    }
    Bytes enc = plain;
    encrypt(enc, key);
    r = unpack(enc);
    EXPECT_EQ(r.size, 4000);
    EXPECT_TRUE(r.bytes == text(data));
    EXPECT_EQ(r.log, "");

    const uint32_t wrong[4] = {1, 2, 3, 4};
    // This buffer is kept as encrypted until the key changes at the end, so only its copy goes
    // through the failing attempt.
    Bytes wrongKey = plain;
    encrypt(wrongKey, wrong);
    Bytes wrongKeyCopy = wrongKey;  // decryption works in place
    r = unpack(wrongKeyCopy);
    EXPECT_EQ(r.size, -1);
    EXPECT_EQ(r.log, "quillon: Can't decrypt image file. Is the decryption key valid?\n");

    // 16 bytes: one encrypted word, the length field, and a checksum over it alone.
    Bytes tiny(16, 0);
    std::memcpy(tiny.data(), "QLZ!", 4);
    // Claims five bytes although no stream follows. The message below therefore shows that the
    // checksum matched and that only the unpacking failed.
    putBE(tiny, 12, 5, 4);
    encrypt(tiny, key);
    r = unpack(tiny);
    EXPECT_EQ(r.size, -1);
    EXPECT_EQ(r.log, "quillon: QLZ: Failed to uncompress data\n");

    // A key change rebuilds the key stream.
    for (int i = 0; i < 4; ++i) {
        // The stream from the earlier key must not be used again; otherwise the untouched buffer
        // would fail its checksum as before.
        ZipUtils::setPvrEncryptionKeyPart(i, wrong[i]);
    }
    r = unpack(wrongKey);
    EXPECT_EQ(r.size, 4000);
    EXPECT_TRUE(r.bytes == text(data));
}
