// Whole-buffer decompression over any bytes: zlib and gzip streams, and the engine's "QLZ!" /
// "QLZp" container. What comes out is exactly as long as reported, and freed by the caller.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "quillon/base/QLZipUtils.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The readers may change their input (decryption works in place): hand them copies.
    std::vector<unsigned char> copy(data, data + size);
    unsigned char* out = nullptr;
    const ssize_t n = ZipUtils::inflateMemory(copy.data(), ssize_t(copy.size()), &out);
    FUZZ_CHECK(n >= 0 && n <= ZipUtils::kMaxInflatedSize);
    FUZZ_CHECK((n == 0) == (out == nullptr));
    if (out) touchBytes(out, long(n));
    std::free(out);

    // A small hint makes the output buffer grow many times.
    copy.assign(data, data + size);
    out = nullptr;
    const ssize_t m = ZipUtils::inflateMemoryWithHint(copy.data(), ssize_t(copy.size()), &out, 1);
    FUZZ_CHECK(m == n);
    std::free(out);

    if (ZipUtils::isQLZBuffer(data, ssize_t(size))) {
        ZipUtils::setPvrEncryptionKeyPart(0, 0x12345678);
        ZipUtils::setPvrEncryptionKeyPart(1, 0x9abcdef0);
        ZipUtils::setPvrEncryptionKeyPart(2, 0x0fedcba9);
        ZipUtils::setPvrEncryptionKeyPart(3, 0x87654321);
        copy.assign(data, data + size);
        out = nullptr;
        const int q = ZipUtils::inflateQLZBuffer(copy.data(), ssize_t(copy.size()), &out);
        FUZZ_CHECK((q > 0) == (out != nullptr));
        if (out) touchBytes(out, q);
        std::free(out);
    }
    return 0;
}
