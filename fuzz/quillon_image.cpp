// The engine's image reader over any bytes: every decoder and texture container it detects
// (PNG, JPEG, TIFF, WebP, PVR 2/3, PKM, DDS, KTX, TGA), unwrapped from gzip or "QLZ!" first.
// A decoded image must hold every byte the texture upload will read.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "quillon/platform/QLImage.h"
#include "quillon/platform/QLImageFormats.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image* image = new Image();
    if (image->initWithImageData(data, ssize_t(size))) {
        const int width = image->getWidth(), height = image->getHeight();
        FUZZ_CHECK(width > 0 && height > 0);
        const int levels = image->getNumberOfMipmaps();
        FUZZ_CHECK(levels >= 0 && levels <= QL_MIPMAP_MAX);
        const bool compressed = image->isCompressed();
        const int64_t bpp = image->getBitsPerPixel();
        if (levels > 1) {
            int w = width, h = height;
            for (int i = 0; i < levels; ++i) {
                const MipmapInfo& level = image->getMipmaps()[i];
                // Levels a header claims past the end of its chain stay empty, and the texture
                // upload refuses an image with an empty level.
                if (level.address == nullptr) {
                    FUZZ_CHECK(level.len == 0);
                    continue;
                }
                FUZZ_CHECK(level.len > 0);
                if (!compressed) FUZZ_CHECK(int64_t(level.len) * 8 >= int64_t(w) * h * bpp);
                touchBytes(level.address, level.len);
                w = w > 1 ? w >> 1 : 1;
                h = h > 1 ? h >> 1 : 1;
            }
        } else {
            // One level: the upload takes the whole data block.
            FUZZ_CHECK(image->getData() != nullptr && image->getDataLen() > 0);
            if (!compressed) FUZZ_CHECK(int64_t(image->getDataLen()) * 8 >= int64_t(width) * height * bpp);
            touchBytes(image->getData(), long(image->getDataLen()));
        }
    }
    image->release();
    return 0;
}
