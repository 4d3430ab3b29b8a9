// The photo library's picture reading (JPEG with EXIF through libexif, PNG) over any bytes: the
// header facts and the decode, whole, shrunk by the DCT scaling, shrunk by whole blocks as the
// rows come and scaled as the rows come, must agree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "phone/media/PhotoImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using phone::PhotoImageReader::decode;
    using phone::PhotoImageReader::readInfo;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto info = readInfo(bytes);
    if (!info) {
        FUZZ_CHECK(decode(bytes) == nullptr);
        return 0;
    }
    FUZZ_CHECK(info->pixelWidth > 0 && info->pixelHeight > 0);
    FUZZ_CHECK(int64_t(info->pixelWidth) * info->pixelHeight <= phone::PhotoImageReader::kMaxPixels);
    // Large pictures cost time, not coverage.
    if (int64_t(info->pixelWidth) * info->pixelHeight > 512 * 512) return 0;
    const phone::ImagePtr whole = decode(bytes);
    // Shrunk as its rows come, it has the pixels of the whole picture shrunk, or fails with it.
    const phone::ImagePtr shrunk = phone::PhotoImageReader::decodeShrunk(bytes, 3);
    FUZZ_CHECK((shrunk == nullptr) == (whole == nullptr));
    if (!whole) return 0;
    FUZZ_CHECK(shrunk->rgbaPixels() == whole->shrunkBy(3)->rgbaPixels());
    FUZZ_CHECK(whole->pixelWidth() == info->pixelWidth && whole->pixelHeight() == info->pixelHeight);
    FUZZ_CHECK(whole->orientation() == info->orientation || phone::PhotoImageReader::looksLikePNG(bytes));
    const phone::ImagePtr small = decode(bytes, phone::Size(1, 1));
    FUZZ_CHECK(small != nullptr);
    FUZZ_CHECK(small->pixelWidth() >= 1 && small->pixelWidth() <= whole->pixelWidth());
    // Scaled as its rows come: the asked size, or no picture when the whole one has none.
    const phone::ImagePtr scaled = phone::PhotoImageReader::decodeScaled(
        bytes, phone::Size(), [](int w, int h) { return phone::Size(w > 1 ? w * 2 / 3 : 1, h > 1 ? h * 2 / 3 : 1); });
    FUZZ_CHECK(scaled != nullptr);
    FUZZ_CHECK(scaled->pixelWidth() == (whole->pixelWidth() > 1 ? whole->pixelWidth() * 2 / 3 : 1));
    FUZZ_CHECK(scaled->orientation() == whole->orientation());
    return 0;
}
