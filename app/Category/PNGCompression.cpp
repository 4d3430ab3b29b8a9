#include "app/Category/PNGCompression.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "app/Category/UUIDString.h"
#include "app/pngcompress/pngcompress.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/FreedPages.h"

namespace {

void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void silentWarning(png_structp, png_const_charp) {}

// The upright pixels as an RGBA PNG. The file only carries the pixels to the compressor, which
// decodes it at once, so it is stored without deflate: encoding it costs no more than a copy.
bool encodeRGBA(const std::vector<uint8_t>& pixels, int width, int height, std::string* out) {
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[size_t(y)] = const_cast<png_bytep>(pixels.data()) + size_t(y) * size_t(width) * 4;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_compression_level(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

phone::ImagePtr compressPNGImage(const phone::Image& image, const std::string& tempFolder) {
    std::string compact;
    for (char c : newUUIDString()) {
        if (c != '-') compact += c;
    }
    const std::string stamp = phone::DateFormatter("yyyyMMddHHmmssSSS").stringFromDate(phone::Date::now());
    std::string inputPath, outputPath;
    phone::ImagePtr result;
    try {
        inputPath = phone::AppFolders::join(tempFolder, compact + stamp + ".png");
        outputPath = inputPath.substr(0, inputPath.size() - 4) + "-fs8.png";
        auto upright = image.normalized();
        std::string encoded;
        if (upright && encodeRGBA(upright->rgbaPixels(), upright->pixelWidth(), upright->pixelHeight(), &encoded)) {
            // Atomic but not flushed to the disk: the file lives only until this function returns.
            phone::AppFolders::writeFileAtomically(inputPath, encoded, 0600, /*durable=*/false);
            encoded.clear();
            encoded.shrink_to_fit();
            // The picture's two copies just freed (its RGBA bytes and the file's) lie in the
            // heap, where glibc keeps their pages resident beside the compressor's working set.
            phone::giveFreedPagesBack();
            pngcompress_path(inputPath.c_str());
            if (phone::AppFolders::fileExists(outputPath)) {
                result = phone::Image::fromData(phone::AppFolders::readFile(outputPath), image.scale());
            }
        }
    } catch (const phone::Exception&) {
        result = nullptr;  // no usable temporary folder: no compressed picture
    }
    if (!inputPath.empty()) {
        phone::AppFolders::removeItem(inputPath);
        phone::AppFolders::removeItem(outputPath);
        phone::AppFolders::removeItem(outputPath + ".tmp");
    }
    return result;
}
