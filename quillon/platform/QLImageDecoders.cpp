// PNG, JPEG, TIFF and WebP into plain pixels, rows top first, channels R, G, B, A.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLImage.h"

NS_QL_BEGIN

// The read cursor handed to libpng and libtiff.
struct ImageMemorySource {
    // Borrowed from the caller and not freed by the callbacks, so the bytes must outlive the
    // decode that reads them.
    const unsigned char* data;
    ssize_t size;
    // Index of the next byte to read; the read and seek callbacks move it.
    int offset;
};

namespace {

// Delivers the whole request or nothing: with 5 bytes left, a request for 8 copies none and raises
// a libpng error. That ends in pngError, which jumps back into initWithPngData instead of
// returning here.
void pngReaderCallback(png_structp png_ptr, png_bytep data, png_size_t length) {
    ImageMemorySource* isource = static_cast<ImageMemorySource*>(png_get_io_ptr(png_ptr));
    if (ssize_t(isource->offset) + ssize_t(length) <= isource->size) {
        std::memcpy(data, isource->data + isource->offset, length);
        isource->offset += int(length);
    } else {
        png_error(png_ptr, "pngReaderCallback failed");
    }
}

// What libpng may ask for in one block. Its own largest (a row of 16,384 pixels of 16-bit RGBA)
// is 128 KB, and no chunk this reader uses comes near; libpng only warns about a chunk longer
// than its chunk limit and then asks for the whole claimed length (a 196-byte file asked for
// 1.98 GB), so every block it asks for goes through pngMalloc.
constexpr png_alloc_size_t kMaxPngBlock = 1 << 20;

png_voidp pngMalloc(png_structp png_ptr, png_alloc_size_t size) {
    if (size > kMaxPngBlock) {
        // The chunk type packs four letters into one number, first letter highest: 0x49444154
        // unpacks to "IDAT". Zero means that no chunk is being read yet, and is logged as "-".
        const png_uint_32 chunk = png_get_io_chunk_type(png_ptr);
        const char name[5] = {char(chunk >> 24), char(chunk >> 16), char(chunk >> 8), char(chunk), 0};
        log("PNG: %lu bytes for chunk %s refused: more than %lu in one block", static_cast<unsigned long>(size),
            chunk ? name : "-", static_cast<unsigned long>(kMaxPngBlock));
        // Null is how a custom allocator reports failure; libpng then treats the request as out of
        // memory.
        return nullptr;
    }
    return std::malloc(size);
}

// Must stay the counterpart of the malloc in pngMalloc, as libpng returns its blocks here.
void pngFree(png_structp, png_voidp block) { std::free(block); }

// libpng's warnings are kept, not printed: the last one goes into the line of the error it
// leads to (a size past the user limits warns first, then fails as "Invalid IHDR data").
struct PngMessages {
    // Empty means no warning so far. Longer messages are cut to 127 characters by snprintf.
    char lastWarning[128] = "";
};

void pngWarning(png_structp png_ptr, png_const_charp message) {
    auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png_ptr));
    std::snprintf(messages->lastWarning, sizeof messages->lastWarning, "%s", message);
}

[[noreturn]] void pngError(png_structp png_ptr, png_const_charp message) {
    const auto* messages = static_cast<const PngMessages*>(png_get_error_ptr(png_ptr));
    if (messages->lastWarning[0]) {
        log("PNG error: %s (%s)", message, messages->lastWarning);
    } else {
        log("PNG error: %s", message);
    }
    // libpng requires that an error handler does not return. The jump lands at the most recent
    // setjmp on this png_ptr, so initWithPngData sets a new one once it has more to free.
    png_longjmp(png_ptr, 1);
}

// pub has to remain the first member: libjpeg only knows a pointer to it, and the handlers cast
// that pointer back to the whole struct to reach the jump buffer and the flag.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf setjmp_buffer;
    bool truncated;
};

// Returns the number of bytes copied. A chunk is copied whole or not at all, so with 60 bytes left
// a request for 100 returns 0, and libtiff sees the short count as a read error.
tmsize_t tiffReadProc(thandle_t fd, void* buf, tmsize_t size) {
    ImageMemorySource* isource = static_cast<ImageMemorySource*>(fd);
    uint8_t* out = static_cast<uint8_t*>(buf);
    tmsize_t total = 0;
    while (size > 0) {
        // The cap keeps each step within the range of the int offset it is added to.
        const tmsize_t chunk = size > 0x7FFFFFFF ? tmsize_t(0x7FFFFFFF) : size;
        if (int64_t(isource->offset) + int64_t(chunk) > int64_t(isource->size)) return total;
        std::memcpy(out + total, isource->data + isource->offset, size_t(chunk));
        isource->offset += int(chunk);
        total += chunk;
        size -= chunk;
    }
    return total;
}

// The file is opened for reading only, so nothing is ever accepted for writing.
tmsize_t tiffWriteProc(thandle_t, void*, tmsize_t) { return 0; }

uint64_t tiffSeekProc(thandle_t fd, uint64_t off, int whence) {
    ImageMemorySource* isource = static_cast<ImageMemorySource*>(fd);
    const int64_t size = isource->size;
    // libtiff passes the offset as unsigned; the signed view makes a backward step from the
    // current position negative again.
    const int64_t p = int64_t(off);
    uint64_t ret = uint64_t(-1);
    switch (whence) {
        case SEEK_CUR:
            if (isource->offset + p < size) {
                isource->offset = int(isource->offset + p);
                ret = uint64_t(isource->offset);
            }
            break;
        case SEEK_END:
            if (p < size) {
                isource->offset = int(size - 1 - p);
                ret = uint64_t(isource->offset);
            }
            break;
        case SEEK_SET:
        default:
            // A position at or past the end is refused: the cursor stays where it was and all ones
            // is returned. With 100 bytes, a seek to 99 succeeds and one to 100 fails.
            if (p < size) {
                isource->offset = int(p);
                ret = uint64_t(isource->offset);
            }
            break;
    }
    return ret;
}

uint64_t tiffSizeProc(thandle_t fd) { return uint64_t(static_cast<ImageMemorySource*>(fd)->size); }
// Nothing to release: the source struct lives on the stack of initWithTiffData and the bytes
// belong to its caller.
int tiffCloseProc(thandle_t) { return 0; }
// Zero says that the source cannot be memory-mapped, so libtiff uses the read and seek callbacks
// instead.
int tiffMapProc(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmapProc(thandle_t, void*, toff_t) {}

}  // namespace

// Shared gate of the decoders here, to be passed before pixel memory is allocated. A zero side is
// not refused, which is why the TIFF and WebP decoders test for it themselves.
bool Image::decodedSizeAllowed(unsigned long width, unsigned long height, const char* format) {
    if (width > kMaxDecodedSide || height > kMaxDecodedSide) {
        log("%s image of %lu x %lu refused: larger than %u pixels a side", format, width, height, kMaxDecodedSide);
        return false;
    }
    // One factor is widened because unsigned long has 32 bits on some platforms. The limit itself
    // is allowed: 16384 x 4096 is exactly 67,108,864 pixels and passes, 16384 x 4097 does not.
    if (static_cast<unsigned long long>(width) * height > kMaxDecodedPixels) {
        log("%s image of %lu x %lu refused: more than %llu pixels", format, width, height, kMaxDecodedPixels);
        return false;
    }
    return true;
}

// Called by libjpeg between rows of blocks, while jpeg_start_decompress reads the scans of a
// progressive file: past the scan limit the decode stops there.
static void jpegScanLimit(j_common_ptr cinfo) {
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scan 64 still passes; the decode stops when scan 65 is reached.
    if (dinfo->input_scan_number <= Image::kMaxJpegScans) return;
    log("JPEG image of %u x %u refused: more than %d scans", dinfo->image_width, dinfo->image_height,
        Image::kMaxJpegScans);
    // A progress monitor has no return value to report failure with, so it leaves through the same
    // jump as a real error, and initWithJpgData cleans up there.
    longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->setjmp_buffer, 1);
}

// Replaces libjpeg's default handler, which would end the process. It must not return to the
// library.
static void jpegErrorExit(j_common_ptr cinfo) {
    JpegErrorManager* myerr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char buffer[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, buffer);
    // The text is formatted and logged before the jump, because the landing code destroys cinfo.
    log("jpeg error: %s", buffer);
    longjmp(myerr->setjmp_buffer, 1);
}

// libjpeg only warns about data that ends early and fills the rest with grey; such an image
// is not complete, so the warning is remembered and the decode fails.
static void jpegEmitMessage(j_common_ptr cinfo, int msgLevel) {
    // Negative levels are warnings, the others trace messages. Only the early end of data is
    // remembered; as this replaces the default handler, other warnings are neither printed nor
    // counted.
    if (msgLevel < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegErrorManager*>(cinfo->err)->truncated = true;
    }
}

bool Image::initWithPngData(const unsigned char* data, ssize_t dataLen) {
    // Checking here does not consume the signature: the read cursor starts at 0, so libpng reads
    // those 8 bytes again.
    if (dataLen < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    PngMessages messages;
    // The allocator is passed at creation so that libpng's own structs go through it as well.
    // messages must live as long as png_ptr, which keeps a pointer to it.
    png_structp png_ptr = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &messages, pngError, pngWarning, nullptr,
                                                   pngMalloc, pngFree);
    if (!png_ptr) return false;
    // Sides past the decoders' limit are refused at the header; no text, suggested-palette or
    // unknown chunk is kept (1 keeps none: this reader uses none), and no chunk past one block.
    png_set_user_limits(png_ptr, kMaxDecodedSide, kMaxDecodedSide);
    png_set_chunk_cache_max(png_ptr, 1);
    png_set_chunk_malloc_max(png_ptr, kMaxPngBlock);
    png_infop info_ptr = png_create_info_struct(png_ptr);
    if (!info_ptr) {
        png_destroy_read_struct(&png_ptr, nullptr, nullptr);
        return false;
    }
    png_bytep* row_pointers = nullptr;
    // Landing point for errors up to the allocation of the pixels. row_pointers is still null at
    // this stage, and freeing null does nothing.
    if (setjmp(png_jmpbuf(png_ptr))) {
        std::free(row_pointers);
        png_destroy_read_struct(&png_ptr, &info_ptr, nullptr);
        return false;
    }
    ImageMemorySource imageSource{data, dataLen, 0};
    png_set_read_fn(png_ptr, &imageSource, pngReaderCallback);

    png_read_info(png_ptr, info_ptr);
    // Adds the pixel count to the side limits set above: 16384 x 16384 passes libpng's check but
    // is four times the allowed count and stops here.
    if (!decodedSizeAllowed(png_get_image_width(png_ptr, info_ptr), png_get_image_height(png_ptr, info_ptr), "PNG")) {
        png_destroy_read_struct(&png_ptr, &info_ptr, nullptr);
        return false;
    }
    _width = int(png_get_image_width(png_ptr, info_ptr));
    _height = int(png_get_image_height(png_ptr, info_ptr));
    volatile png_byte bit_depth = png_get_bit_depth(png_ptr, info_ptr);
    volatile png_uint_32 color_type = png_get_color_type(png_ptr, info_ptr);

    // These transforms reduce the PNG variants to 8-bit grey or RGB, with or without alpha,
    // matching the four pixel formats below. They only register work; libpng applies it while
    // reading rows.
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_ptr);
    // Grey samples are scaled, not just unpacked: a 1-bit white becomes 255 instead of 1. Setting
    // bit_depth to 8 keeps the packing step below from applying as well.
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
        bit_depth = 8;
        png_set_expand_gray_1_2_4_to_8(png_ptr);
    }
    // Transparency given as a palette table or a single key colour becomes a real alpha channel,
    // so a palette image with it ends up as RGBA.
    if (png_get_valid(png_ptr, info_ptr, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_ptr);
    // Keeps the high byte of each 16-bit sample: 0xABCD becomes 0xAB.
    if (bit_depth == 16) png_set_strip_16(png_ptr);
    if (bit_depth < 8) png_set_packing(png_ptr);

    // Has to follow the transforms and precede the queries: from here on, colour type and row size
    // describe the converted output and not the file. A palette image 100 pixels wide with
    // transparency now reports RGB_ALPHA and 400 bytes a row.
    png_read_update_info(png_ptr, info_ptr);
    color_type = png_get_color_type(png_ptr, info_ptr);
    switch (color_type) {
        case PNG_COLOR_TYPE_GRAY: _renderFormat = Texture2D::PixelFormat::I8; break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: _renderFormat = Texture2D::PixelFormat::AI88; break;
        case PNG_COLOR_TYPE_RGB: _renderFormat = Texture2D::PixelFormat::RGB888; break;
        case PNG_COLOR_TYPE_RGB_ALPHA: _renderFormat = Texture2D::PixelFormat::RGBA8888; break;
        default: break;
    }

    const size_t rowbytes = png_get_rowbytes(png_ptr, info_ptr);
    row_pointers = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(_height)));
    _dataLen = ssize_t(rowbytes) * _height;
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested.
    _data = static_cast<unsigned char*>(std::malloc(size_t(_dataLen > 0 ? _dataLen : 1)));
    if (!row_pointers || !_data) {
        std::free(row_pointers);
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        png_destroy_read_struct(&png_ptr, &info_ptr, nullptr);
        return false;
    }
    // libpng writes through these pointers straight into one block without gaps: with 300 bytes a
    // row, row 2 starts at byte 600.
    for (int i = 0; i < _height; ++i) row_pointers[i] = _data + size_t(i) * rowbytes;
    // Replaces the earlier landing point, because the pixel block now has to be released as well.
    if (setjmp(png_jmpbuf(png_ptr))) {
        // A libpng error while reading the pixels (truncated data): nothing half-filled is kept.
        std::free(row_pointers);
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        png_destroy_read_struct(&png_ptr, &info_ptr, nullptr);
        return false;
    }
    png_read_image(png_ptr, row_pointers);
    // Reads up to the end chunk, so a file cut off after its last pixel row also fails and its
    // pixels are dropped.
    png_read_end(png_ptr, nullptr);

    // color_type is the converted type, so palette images with transparency are included. Grey
    // with alpha keeps its alpha unmultiplied and the flag says so.
    if (color_type == PNG_COLOR_TYPE_RGB_ALPHA) {
        premultipliedAlpha();
    } else {
        _hasPremultipliedAlpha = false;
    }
    std::free(row_pointers);
    png_destroy_read_struct(&png_ptr, &info_ptr, nullptr);
    return true;
}

bool Image::initWithJpgData(const unsigned char* data, ssize_t dataLen) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    // jpeg_std_error fills pub with defaults, so the custom handlers are assigned after it. All of
    // them must be in place before jpeg_create_decompress, which can already raise an error.
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = jpegErrorExit;
    jerr.pub.emit_message = jpegEmitMessage;
    jerr.truncated = false;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegScanLimit;
    // Library errors and the scan limit both land here. _data is null until the pixels are
    // allocated, so the same cleanup serves early and late failures.
    if (setjmp(jerr.setjmp_buffer)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        return false;
    }
    // jpeg_create_decompress passes the library's own version and struct size.
    jpeg_create_decompress(&cinfo);
    // Set after creation because jpeg_create_decompress clears the struct, keeping the error
    // manager; an earlier assignment would be lost.
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(dataLen));
    jpeg_read_header(&cinfo, TRUE);
    // Checked between the header and jpeg_start_decompress, since for a progressive file the
    // latter already buffers the whole picture.
    if (!decodedSizeAllowed(cinfo.image_width, cinfo.image_height, "JPEG")) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        _renderFormat = Texture2D::PixelFormat::I8;
    } else {
        // Output settings count only if made before jpeg_start_decompress. A colour space that
        // libjpeg cannot convert to RGB is raised as an error and fails at the landing point
        // above.
        cinfo.out_color_space = JCS_RGB;
        _renderFormat = Texture2D::PixelFormat::RGB888;
    }
    jpeg_start_decompress(&cinfo);
    // The output fields are valid only after jpeg_start_decompress.
    _width = int(cinfo.output_width);
    _height = int(cinfo.output_height);
    _hasPremultipliedAlpha = false;
    const size_t stride = size_t(cinfo.output_width) * size_t(cinfo.output_components);
    _dataLen = ssize_t(stride * cinfo.output_height);
    _data = static_cast<unsigned char*>(std::malloc(size_t(_dataLen > 0 ? _dataLen : 1)));
    if (!_data) {
        jpeg_destroy_decompress(&cinfo);
        _dataLen = 0;
        return false;
    }
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        // Up to 16 rows are offered per call, fewer at the bottom: with 96 of 100 rows done, n is
        // 4. The library may deliver less than offered, so the row pointers are rebuilt each time
        // from output_scanline, which counts the rows really read.
        const JDIMENSION n = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION i = 0; i < n; ++i) rows[i] = _data + size_t(cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, n);
        // The remaining rows would only be filler, so reading stops at once; the cleanup follows
        // after the decompressor is destroyed.
        if (jerr.truncated) break;
    }
    jpeg_destroy_decompress(&cinfo);
    if (jerr.truncated) {
        log("jpeg error: %s", "Premature end of JPEG file");
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        return false;
    }
    return true;
}

bool Image::initWithTiffData(const unsigned char* data, ssize_t dataLen) {
    ImageMemorySource imageSource{data, dataLen, 0};
    TIFF* tif = TIFFClientOpen("file.tif", "r", &imageSource, tiffReadProc, tiffWriteProc, tiffSeekProc,
                               tiffCloseProc, tiffSizeProc, tiffMapProc, tiffUnmapProc);
    if (!tif) return false;
    // The zeros matter: a size tag missing from the file leaves its variable untouched, and the
    // test for w > 0 and h > 0 then fails the image.
    uint32_t w = 0, h = 0;
    uint16_t bitsPerSample = 0, samplePerPixel = 0, planarConfig = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samplePerPixel);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &planarConfig);

    bool ok = false;
    const size_t npixels = size_t(w) * size_t(h);
    if (w > 0 && h > 0 && decodedSizeAllowed(w, h, "TIFF")) {
        _renderFormat = Texture2D::PixelFormat::RGBA8888;
        _width = int(w);
        _height = int(h);
        _dataLen = ssize_t(npixels * 4);
        _data = static_cast<unsigned char*>(std::malloc(size_t(_dataLen)));
        // libtiff decodes into its own raster of one 32-bit word per pixel, so peak memory is
        // twice the pixel size until the copy is done.
        uint32_t* raster = static_cast<uint32_t*>(_TIFFmalloc(tmsize_t(npixels * sizeof(uint32_t))));
        // A raster that cannot be had or read (stopping at the first bad strip) would leave the
        // pixels unfilled: that fails.
        if (_data && raster && TIFFReadRGBAImageOriented(tif, w, h, raster, ORIENTATION_TOPLEFT, 1)) {
            // libtiff's RGBA reader delivers colours already multiplied by alpha, so
            // premultipliedAlpha must not be called on them.
            _hasPremultipliedAlpha = true;
            // Each word holds red in its lowest byte, which on a little-endian machine makes the
            // bytes R, G, B, A in memory.
            std::memcpy(_data, raster, npixels * sizeof(uint32_t));
            ok = true;
        }
        if (raster) _TIFFfree(raster);
        // The raster goes in either case; the pixels go only on failure, so a false result leaves
        // no data behind.
        if (!ok) {
            std::free(_data);
            _data = nullptr;
            _dataLen = 0;
        }
    }
    TIFFClose(tif);
    return ok;
}

bool Image::initWithWebpData(const unsigned char* data, ssize_t dataLen) {
    WebPDecoderConfig config;
    // Zero means that the header and the linked libwebp do not match in version, so the config
    // cannot be used.
    if (WebPInitDecoderConfig(&config) == 0) return false;
    // Parses only the header, which gives size and alpha before anything is decoded.
    if (WebPGetFeatures(data, size_t(dataLen), &config.input) != VP8_STATUS_OK) return false;
    if (config.input.width <= 0 || config.input.height <= 0) return false;
    if (!decodedSizeAllowed(static_cast<unsigned long>(config.input.width),
                            static_cast<unsigned long>(config.input.height), "WebP"))
        return false;

    const bool alpha = config.input.has_alpha != 0;
    // MODE_rgbA is the premultiplied variant, so libwebp does the multiplication itself and the
    // flag below simply equals alpha.
    config.output.colorspace = alpha ? MODE_rgbA : MODE_RGB;
    _renderFormat = alpha ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::RGB888;
    const int bpp = alpha ? 4 : 3;
    _width = config.input.width;
    _height = config.input.height;
    _hasPremultipliedAlpha = alpha;
    _dataLen = ssize_t(_width) * _height * bpp;
    _data = static_cast<unsigned char*>(std::malloc(size_t(_dataLen)));
    if (!_data) {
        _dataLen = 0;
        return false;
    }
    // libwebp writes directly into _data. For 100 x 50 with alpha the stride is 400 and the size
    // 20,000 bytes.
    config.output.u.RGBA.rgba = _data;
    config.output.u.RGBA.stride = _width * bpp;
    config.output.u.RGBA.size = size_t(_dataLen);
    // Marks the buffer as ours: libwebp neither allocates nor frees it, so the image keeps it on
    // success and must free it on failure.
    config.output.is_external_memory = 1;
    if (WebPDecode(data, size_t(dataLen), &config) != VP8_STATUS_OK) {
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        return false;
    }
    return true;
}

NS_QL_END
