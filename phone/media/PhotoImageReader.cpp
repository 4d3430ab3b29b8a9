#include "phone/media/PhotoImageReader.h"

#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/graphics/ImageBlockShrinker.h"
#include "phone/graphics/internal/ImageCodec.h"

namespace phone {
namespace {

struct PhotoJpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool hitEnd = false;  // the data ran out before the picture did
};

void photoJpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<PhotoJpegError*>(cinfo->err)->jump, 1);
}
// Each scan of a progressive file passes over the whole picture, and real photos have about ten:
// past the decoders' scan limit the decode stops, as the drawing layer's does.
void photoJpegScanLimit(j_common_ptr cinfo) {
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number <= codec::kMaxJpegScans) return;
    Logger::shared().warn("photo library: JPEG of " + std::to_string(dinfo->image_width) + " x " +
                          std::to_string(dinfo->image_height) + " refused: more than " +
                          std::to_string(codec::kMaxJpegScans) + " scans");
    std::longjmp(reinterpret_cast<PhotoJpegError*>(cinfo->err)->jump, 1);
}
void photoJpegSilence(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<PhotoJpegError*>(cinfo->err);
    if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF) err->hitEnd = true;
}

ImageOrientation orientationFromExifValue(int v) {
    switch (v) {
        case 2: return ImageOrientation::UpMirrored;
        case 3: return ImageOrientation::Down;
        case 4: return ImageOrientation::DownMirrored;
        case 5: return ImageOrientation::LeftMirrored;
        case 6: return ImageOrientation::Right;
        case 7: return ImageOrientation::RightMirrored;
        case 8: return ImageOrientation::Left;
        default: return ImageOrientation::Up;
    }
}

// "YYYY:MM:DD HH:MM:SS" as UTC.
std::optional<Date> exifDate(ExifData* ed, ExifTag tag) {
    ExifEntry* e = exif_data_get_entry(ed, tag);
    if (!e || e->format != EXIF_FORMAT_ASCII || !e->data || e->size < 19) return std::nullopt;
    char text[20];
    std::memcpy(text, e->data, 19);
    text[19] = 0;
    std::tm tm{};
    if (std::sscanf(text, "%4d:%2d:%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec) != 6)
        return std::nullopt;
    if (tm.tm_year < 1900 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31) return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return Date(static_cast<double>(timegm(&tm)));
}

// Orientation and date from an APP1 payload ("Exif\0\0" + TIFF).
void readExif(const unsigned char* data, unsigned size, PhotoFileInfo& info) {
    if (size < 6 || std::memcmp(data, "Exif\0\0", 6) != 0) return;
    std::unique_ptr<ExifData, void (*)(ExifData*)> ed(exif_data_new_from_data(data, size), exif_data_unref);
    if (!ed) return;
    if (ExifEntry* e = exif_data_get_entry(ed.get(), EXIF_TAG_ORIENTATION)) {
        if (e->format == EXIF_FORMAT_SHORT && e->data && e->size >= 2)
            info.orientation = orientationFromExifValue(exif_get_short(e->data, exif_data_get_byte_order(ed.get())));
    }
    info.creationDate = exifDate(ed.get(), EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!info.creationDate) info.creationDate = exifDate(ed.get(), EXIF_TAG_DATE_TIME);
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::optional<PhotoFileInfo> pngInfo(const std::string& bytes) {
    // Signature, IHDR length and type, then width and height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    PhotoFileInfo info;
    uint32_t w = bigEndian32(p + 16), h = bigEndian32(p + 20);
    if (w == 0 || h == 0 || w > uint32_t(PhotoImageReader::kMaxSide) || h > uint32_t(PhotoImageReader::kMaxSide))
        return std::nullopt;
    if (static_cast<long long>(w) * h > PhotoImageReader::kMaxPixels) return std::nullopt;
    info.pixelWidth = static_cast<int>(w);
    info.pixelHeight = static_cast<int>(h);
    return info;
}

// Reads the JPEG header (and EXIF); with `decodeTo` also the pixels: at the smallest DCT scale
// that covers `minPixels`, or (`shrink` 2 or more) at full size shrunk by that whole factor as
// the rows come.
bool readJpeg(const std::string& bytes, PhotoFileInfo& info, Size minPixels, ImagePtr* decodeTo, int shrink = 1,
              const std::function<Size(int, int)>* fit = nullptr) {
    jpeg_decompress_struct cinfo;
    PhotoJpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = photoJpegErrorExit;
    err.mgr.emit_message = photoJpegSilence;
    // Outlives a longjmp: freed by its owner, not by the jump.
    auto cmykRow = std::make_unique<std::vector<uint8_t>>();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = photoJpegScanLimit;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > JDIMENSION(PhotoImageReader::kMaxSide) ||
        cinfo.image_height > JDIMENSION(PhotoImageReader::kMaxSide) ||
        static_cast<long long>(cinfo.image_width) * cinfo.image_height > PhotoImageReader::kMaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    info.pixelWidth = static_cast<int>(cinfo.image_width);
    info.pixelHeight = static_cast<int>(cinfo.image_height);
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            readExif(m->data, m->data_length, info);
            break;
        }
    if (!decodeTo) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.scale_num = 8;
    cinfo.scale_denom = 8;
    if (shrink < 2 && minPixels.width > 0 && minPixels.height > 0) {
        // The smallest n/8 whose output still covers the asked size on both sides.
        for (unsigned n = 1; n < 8; ++n) {
            double w = std::ceil(double(cinfo.image_width) * n / 8), h = std::ceil(double(cinfo.image_height) * n / 8);
            if (w >= minPixels.width && h >= minPixels.height) {
                cinfo.scale_num = n;
                break;
            }
        }
        cinfo.dct_method = JDCT_ISLOW;
    }
    // Decoded straight into the image's own pixels (B, G, R, 255 in memory): a 12 MP photo
    // decoded into a buffer of its own and then copied held twice its 48 MB at the copy.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    const int comps = cinfo.output_components;
    cmykRow->resize(cmyk ? size_t(w) * comps : 0);
    // One stored row into `dst` (w pixels B, G, R, 255); false when the decoder gives none.
    auto readRow = [&](uint8_t* dst) {
        JSAMPROW rows[1] = {cmyk ? cmykRow->data() : dst};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
        if (cmyk) {
            // Adobe writes CMYK inverted, as nearly every CMYK JPEG holds it.
            bool inverted = cinfo.saw_Adobe_marker;
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = cmykRow->data() + size_t(x) * comps;
                int c = p[0], m = p[1], y = p[2], k = p[3];
                if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
                dst[x * 4] = uint8_t(y * k / 255);
                dst[x * 4 + 1] = uint8_t(m * k / 255);
                dst[x * 4 + 2] = uint8_t(c * k / 255);
                dst[x * 4 + 3] = 255;
            }
        }
        return true;
    };
    // A truncated file is cut short by the source's fake end marker: a warning, not an error.
    auto finish = [&]() {
        bool complete = cinfo.output_scanline == cinfo.output_height;
        bool truncated = err.hitEnd;
        jpeg_finish_decompress(&cinfo);
        return complete && !truncated;
    };
    const Size fitted = fit && *fit ? (*fit)(w, h) : Size();
    const int fw = int(std::lround(fitted.width)), fh = int(std::lround(fitted.height));
    if (shrink < 2 && fw > 0 && fh > 0 && (fw != w || fh != h)) {
        // Scaled as the rows come: a band of decoded rows at a time.
        *decodeTo = Image::scaledFromOpaqueBGRXRows(w, h, fw, fh, info.orientation, [&](uint8_t* row) {
            // As below: a decoding error jumps back inside the image's making.
            if (setjmp(err.jump)) return false;
            if (!readRow(row)) return false;
            return cinfo.output_scanline < cinfo.output_height || finish();
        });
    } else if (shrink >= 2) {
        // One full-size row at a time: the whole picture is never held.
        ImageBlockShrinker shrinker(w, h, shrink);
        std::vector<uint32_t> row(static_cast<size_t>(w));
        *decodeTo = Image::fromOpaqueBGRXRows(
            shrinker.outputWidth(), shrinker.outputHeight(), 1.0, info.orientation, [&](uint8_t* pixels, size_t stride) {
                // A decoding error jumps back here, inside the image's making, so that the image
                // lets go of its pixels.
                if (setjmp(err.jump)) return false;
                for (int by = 0; cinfo.output_scanline < cinfo.output_height;) {
                    if (!readRow(reinterpret_cast<uint8_t*>(row.data()))) break;
                    if (shrinker.addRow(row.data(), reinterpret_cast<uint32_t*>(pixels + size_t(by) * stride))) ++by;
                }
                return finish();
            });
    } else {
        *decodeTo = Image::fromOpaqueBGRXRows(w, h, 1.0, info.orientation, [&](uint8_t* pixels, size_t stride) {
            // As above: an error jumps back inside the image's making.
            if (setjmp(err.jump)) return false;
            while (cinfo.output_scanline < cinfo.output_height)
                if (!readRow(pixels + size_t(cinfo.output_scanline) * stride)) break;
            return finish();
        });
    }
    jpeg_destroy_decompress(&cinfo);
    return *decodeTo != nullptr;
}

}  // namespace

bool PhotoImageReader::looksLikeJPEG(const std::string& b) {
    return b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF;
}

bool PhotoImageReader::looksLikePNG(const std::string& b) {
    static const char sig[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

std::optional<PhotoFileInfo> PhotoImageReader::readInfo(const std::string& bytes) {
    if (looksLikePNG(bytes)) return pngInfo(bytes);
    if (!looksLikeJPEG(bytes)) return std::nullopt;
    PhotoFileInfo info;
    if (!readJpeg(bytes, info, Size(), nullptr)) return std::nullopt;
    return info;
}

ImagePtr PhotoImageReader::decode(const std::string& bytes, Size minPixels) {
    if (looksLikePNG(bytes)) {
        if (!pngInfo(bytes)) return nullptr;
        return Image::fromData(bytes, 1.0);
    }
    if (!looksLikeJPEG(bytes)) return nullptr;
    PhotoFileInfo info;
    ImagePtr image;
    if (!readJpeg(bytes, info, minPixels, &image)) return nullptr;
    return image;
}

ImagePtr PhotoImageReader::decodeScaled(const std::string& bytes, Size minPixels,
                                        const std::function<Size(int, int)>& fit) {
    if (!looksLikeJPEG(bytes)) {
        ImagePtr image = decode(bytes, minPixels);
        if (!image || !fit) return image;
        const Size to = fit(image->pixelWidth(), image->pixelHeight());
        if (to.width <= 0 || to.height <= 0 || (to.width == image->pixelWidth() && to.height == image->pixelHeight()))
            return image;
        ImagePtr scaled = image->withOrientation(ImageOrientation::Up)->scaledTo(to, 1.0);
        return scaled ? scaled->withOrientation(image->orientation()) : nullptr;
    }
    PhotoFileInfo info;
    ImagePtr image;
    if (!readJpeg(bytes, info, minPixels, &image, 1, &fit)) return nullptr;
    return image;
}

ImagePtr PhotoImageReader::decodeShrunk(const std::string& bytes, int factor) {
    if (factor < 2) return decode(bytes);
    if (looksLikePNG(bytes)) {
        ImagePtr whole = decode(bytes);
        return whole ? whole->shrunkBy(factor) : nullptr;
    }
    if (!looksLikeJPEG(bytes)) return nullptr;
    PhotoFileInfo info;
    ImagePtr image;
    if (!readJpeg(bytes, info, Size(), &image, factor)) return nullptr;
    return image;
}

}  // namespace phone
