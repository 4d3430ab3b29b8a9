// The phone layer's image decoding (PNG, JPEG with its EXIF orientation) over any bytes; a
// decoded image reads its pixels, turns upright and encodes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "phone/graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const phone::ImagePtr image = phone::Image::fromData(bytes);
    if (!image) return 0;
    const int w = image->pixelWidth(), h = image->pixelHeight();
    FUZZ_CHECK(w > 0 && h > 0);
    image->pixelColor(w - 1, h - 1);
    // A header may claim up to 8192 x 8192, which decodes (256 MB); copying such a picture twice
    // more only costs memory, not coverage, so the copies are made of small ones.
    if (int64_t(w) * h <= 1024 * 1024) FUZZ_CHECK(image->rgbaPixels().size() == size_t(w) * size_t(h) * 4);
    // Small images only: the rest costs time, not coverage.
    if (int64_t(w) * h <= 64 * 64) {
        const phone::ImagePtr upright = image->normalized();
        FUZZ_CHECK(upright != nullptr);
        FUZZ_CHECK(!upright->pngData().empty());
    }
    return 0;
}
