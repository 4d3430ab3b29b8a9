#include "phone/graphics/internal/ImageCodec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/graphics/ImageBlockShrinker.h"

namespace phone::codec {

namespace {

inline uint32_t packPremultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a != 255) {
        r = static_cast<uint8_t>((r * a + 127) / 255);
        g = static_cast<uint8_t>((g * a + 127) / 255);
        b = static_cast<uint8_t>((b * a + 127) / 255);
    }
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline void unpackStraight(uint32_t p, uint8_t* out) {
    uint8_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a != 0 && a != 255) {
        r = static_cast<uint8_t>(std::min(255, (r * 255 + a / 2) / a));
        g = static_cast<uint8_t>(std::min(255, (g * 255 + a / 2) / a));
        b = static_cast<uint8_t>(std::min(255, (b * 255 + a / 2) / a));
    }
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

cairo_surface_t* newSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// cairo's image surfaces go no wider or higher.
constexpr png_uint_32 kMaxSide = 32767;

// False, with one line, for a header whose picture has more pixels than kMaxPixels.
bool areaAllowed(unsigned long w, unsigned long h, const char* format) {
    if (static_cast<long long>(w) * static_cast<long long>(h) <= kMaxPixels) return true;
    Logger::shared().warn(std::string("image: ") + format + " of " + std::to_string(w) + " x " + std::to_string(h) +
                          " refused: more than " + std::to_string(kMaxPixels) + " pixels");
    return false;
}

}  // namespace

bool looksLikePNG(const std::string& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

bool looksLikeJPEG(const std::string& bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

namespace {

struct PngReader {
    const std::string* bytes;
    size_t offset = 0;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (r->bytes->size() - r->offset < n) png_error(png, "truncated");
    std::memcpy(out, r->bytes->data() + r->offset, n);
    r->offset += n;
}

void pngSilentWarning(png_structp, png_const_charp) {}
// Undecodable input is an expected case: no message, just the jump back.
[[noreturn]] void pngSilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What libpng may ask for in one block. Its own largest (a row of 32,767 pixels of 16-bit RGBA)
// is 256 KB, and no chunk this reader uses comes near; libpng only warns about a chunk longer
// than its chunk limit and then asks for the whole claimed length (a 196-byte file asked for
// 1.98 GB), so every block it asks for goes through pngMalloc.
constexpr png_alloc_size_t kMaxPngBlock = 1 << 20;

png_voidp pngMalloc(png_structp png, png_alloc_size_t size) {
    if (size > kMaxPngBlock) {
        const png_uint_32 chunk = png_get_io_chunk_type(png);
        const char name[5] = {char(chunk >> 24), char(chunk >> 16), char(chunk >> 8), char(chunk), 0};
        Logger::shared().warn("image: PNG chunk " + std::string(chunk ? name : "-") + " asks for " +
                              std::to_string(size) + " bytes, more than " + std::to_string(kMaxPngBlock) +
                              " in one block: refused");
        return nullptr;
    }
    return std::malloc(size);
}

void pngFree(png_structp, png_voidp block) { std::free(block); }

}  // namespace

// The low-level reader, not the simplified one: that one takes 16-bit samples for linear light
// and would brighten them. Samples are used as stored, with no gamma correction.
bool decodePNG(const std::string& bytes, Decoded& out, int shrink) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning,
                                               nullptr, pngMalloc, pngFree);
    if (!png) return false;
    // Sides past a surface's are refused at the header; no text, suggested-palette or unknown
    // chunk is kept (1 keeps none: this reader uses none), and no chunk past one block.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_cache_max(png, 1);
    png_set_chunk_malloc_max(png, kMaxPngBlock);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngReader reader{&bytes};
    cairo_surface_t* volatile surface = nullptr;
    // Buffers live behind a pointer set before setjmp, so a longjmp leaves nothing indeterminate.
    struct Buffers {
        std::vector<uint8_t> rgba;
        std::vector<png_bytep> rows;
        std::vector<uint32_t> packed;  // one row, when shrinking
        std::unique_ptr<ImageBlockShrinker> shrinker;
        bool opaque = true;
    };
    auto buffers = std::make_unique<Buffers>();
    std::vector<uint8_t>& rgba = buffers->rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (surface) cairo_surface_destroy(surface);
        return false;
    }
    png_set_read_fn(png, &reader, pngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || !areaAllowed(w, h, "PNG")) png_error(png, "size");
    int type = png_get_color_type(png, info);
    bool hasAlpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);  // palette to RGB, low grey depths to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "layout");
    const png_uint_32 f = png_uint_32(std::max(1, shrink));
    const png_uint_32 ow = (w + f - 1) / f, oh = (h + f - 1) / f;
    surface = newSurface(static_cast<int>(ow), static_cast<int>(oh));
    if (!surface) png_error(png, "surface");
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Each block of f x f pixels becomes the rounded mean of its premultiplied pixels, as
    // Image::shrunkBy makes it, one row of blocks at a time.
    if (f > 1) {
        buffers->packed.resize(w);
        buffers->shrinker = std::make_unique<ImageBlockShrinker>(int(w), int(h), int(f));
    }
    auto addToBlocks = [&](png_uint_32 y) {
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + size_t(y / f) * stride);
        buffers->shrinker->addRow(buffers->packed.data(), dst);
    };
    auto pack = [&](const uint8_t* src, png_uint_32 y) {
        uint32_t* dst = f > 1 ? buffers->packed.data() : reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (png_uint_32 x = 0; x < w; ++x, src += 4) {
            if (src[3] != 255) buffers->opaque = false;
            dst[x] = packPremultiplied(src[0], src[1], src[2], src[3]);
        }
        if (f > 1) addToBlocks(y);
    };
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        // Row by row through one row's buffer: a whole decoded copy beside the surface would
        // double a large picture's memory while it is read.
        rgba.resize(size_t(w) * 4);
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, rgba.data(), nullptr);
            pack(rgba.data(), y);
        }
    } else {
        // The passes fill rows out of order, so an interlaced picture is read whole first.
        rgba.resize(size_t(w) * h * 4);
        buffers->rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) buffers->rows[y] = rgba.data() + size_t(y) * w * 4;
        png_read_image(png, buffers->rows.data());
        for (png_uint_32 y = 0; y < h; ++y) pack(rgba.data() + size_t(y) * w * 4, y);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    const bool opaque = buffers->opaque;
    cairo_surface_mark_dirty(surface);
    out.surface = surface;
    out.opaque = !hasAlpha || opaque;
    out.orientation = ImageOrientation::Up;
    return true;
}

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool hitEnd = false;  // the data ran out before the picture did
};

void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Called by libjpeg between rows of blocks, while jpeg_start_decompress reads the scans of a
// progressive file: past the scan limit the decode stops there.
void jpegScanLimit(j_common_ptr cinfo) {
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number <= kMaxJpegScans) return;
    Logger::shared().warn("image: JPEG of " + std::to_string(dinfo->image_width) + " x " +
                          std::to_string(dinfo->image_height) + " refused: more than " +
                          std::to_string(kMaxJpegScans) + " scans");
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings stay quiet; running out of data is noted, as the photo library's reader notes it.
void jpegSilence(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF) err->hitEnd = true;
}

uint16_t rd16(const unsigned char* p, bool le) { return le ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]); }
uint32_t rd32(const unsigned char* p, bool le) {
    return le ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)
              : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

ImageOrientation fromExif(int v) {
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

}  // namespace

int exifOrientation(const unsigned char* data, size_t size) {
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return 0;
    const unsigned char* tiff = data + 6;
    size_t n = size - 6;
    bool le;
    if (tiff[0] == 'I' && tiff[1] == 'I') le = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M') le = false;
    else return 0;
    if (rd16(tiff + 2, le) != 42) return 0;
    uint32_t ifd = rd32(tiff + 4, le);
    if (ifd > n || n - ifd < 2) return 0;
    uint16_t count = rd16(tiff + ifd, le);
    for (uint32_t i = 0; i < count; ++i) {
        size_t off = size_t(ifd) + 2 + size_t(i) * 12;
        if (off + 12 > n) return 0;
        if (rd16(tiff + off, le) == 0x0112) {
            // SHORT type, value stored in the first two bytes of the value field.
            int v = rd16(tiff + off + 8, le);
            return (v >= 1 && v <= 8) ? v : 0;
        }
    }
    return 0;
}

bool decodeJPEG(const std::string& bytes, Decoded& out, int shrink) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegScanLimit;
    cairo_surface_t* volatile surface = nullptr;
    auto rowBuffer = std::make_unique<std::vector<unsigned char>>();  // see decodePNG
    std::vector<unsigned char>& row = *rowBuffer;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (surface) cairo_surface_destroy(surface);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    int orientation = 0;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m && !orientation; m = m->next)
        if (m->marker == JPEG_APP0 + 1) orientation = exifOrientation(m->data, m->data_length);

    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (!areaAllowed(cinfo.image_width, cinfo.image_height, "JPEG")) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = shrink >= 8 ? 8 : shrink >= 4 ? 4 : shrink >= 2 ? 2 : 1;
    jpeg_start_decompress(&cinfo);
    int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    int comps = cinfo.output_components;
    surface = newSurface(w, h);
    if (!surface) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    row.resize(size_t(w) * comps);
    // Adobe writes CMYK inverted; that is what nearly every CMYK JPEG holds.
    bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        const unsigned char* p = row.data();
        for (int x = 0; x < w; ++x, p += comps) {
            if (comps == 4) {
                int c = p[0], m = p[1], yy = p[2], k = p[3];
                if (!inverted) { c = 255 - c; m = 255 - m; yy = 255 - yy; k = 255 - k; }
                dst[x] = packPremultiplied(uint8_t(c * k / 255), uint8_t(m * k / 255), uint8_t(yy * k / 255), 255);
            } else if (comps == 3) {
                dst[x] = packPremultiplied(p[0], p[1], p[2], 255);
            } else {
                dst[x] = packPremultiplied(p[0], p[0], p[0], 255);
            }
        }
    }
    // A truncated file decodes to the end with grey filler rows: refused, never a partial
    // picture, the verdict the photo library's reader gives for the same bytes.
    const bool truncated = err.hitEnd;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_mark_dirty(surface);
    out.surface = surface;
    out.opaque = true;
    out.orientation = fromExif(orientation);
    return true;
}

bool readHeader(const std::string& bytes, int& width, int& height, ImageOrientation& orientation) {
    orientation = ImageOrientation::Up;
    if (looksLikePNG(bytes)) {
        // The IHDR chunk comes first: its width and height, big-endian, at bytes 16 and 20.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
        auto be32 = [&](size_t at) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        };
        const uint32_t w = be32(16), h = be32(20);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
        width = int(w);
        height = int(h);
        return true;
    }
    if (!looksLikeJPEG(bytes)) return false;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.image_width > 0 && cinfo.image_height > 0;
    int exif = 0;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; ok && m && !exif; m = m->next)
        if (m->marker == JPEG_APP0 + 1) exif = exifOrientation(m->data, m->data_length);
    if (ok) {
        width = int(cinfo.image_width);
        height = int(cinfo.image_height);
        orientation = fromExif(exif);
    }
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

namespace {

void pngAppend(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void pngNoFlush(png_structp) {}

}  // namespace

// Row by row through the low-level writer with exactly what the one-call writer sets (8 bits,
// an sRGB chunk, the default filters and compression), so the bytes are the same: that one
// wanted a converted copy of the whole picture (3 MB for a screen) and compressed it twice,
// once to learn the size.
std::string encodePNG(cairo_surface_t* surface, bool opaque) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) return {};
    const int comps = opaque ? 3 : 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Behind pointers set before setjmp, so a longjmp leaves nothing indeterminate.
    auto out = std::make_unique<std::string>();
    auto row = std::make_unique<std::vector<uint8_t>>(size_t(w) * comps);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, out.get(), pngAppend, pngNoFlush);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    uint8_t px[4];
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* dst = row->data();
        for (int x = 0; x < w; ++x, dst += comps) {
            unpackStraight(src[x], px);
            std::memcpy(dst, px, comps);
        }
        png_write_row(png, row->data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(*out);
}

std::string encodeJPEG(cairo_surface_t* surface, int quality) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) return {};

    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    // The library fills `buf` through its address, so it is current after a longjmp.
    unsigned char* buf = nullptr;
    unsigned long bufferSize = 0;
    auto rowBuffer = std::make_unique<std::vector<unsigned char>>(size_t(w) * 3);
    std::vector<unsigned char>& row = *rowBuffer;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buf);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buf, &bufferSize);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::max(1, std::min(100, quality)), TRUE);
    if (quality >= 90) {
        // Full-resolution chroma: high qualities are asked for when pixels must survive.
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(cinfo.next_scanline) * stride);
        // Premultiplied components are the colour composited onto black.
        for (int x = 0; x < w; ++x) {
            row[x * 3] = (src[x] >> 16) & 0xff;
            row[x * 3 + 1] = (src[x] >> 8) & 0xff;
            row[x * 3 + 2] = src[x] & 0xff;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buf), bufferSize);
    jpeg_destroy_compress(&cinfo);
    std::free(buf);
    return out;
}

}  // namespace phone::codec
