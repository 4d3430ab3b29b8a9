// PNG reading and writing over libpng.
//
// libpng reports errors by longjmp, so the functions that set a jump point keep only plain
// data alive across it: nothing with a destructor, and everything that must be released on the
// error path is reachable from the image or from pointers fixed before setjmp.
#include "app/pngcompress/pngio.h"

#include <dlfcn.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace {

const double kGammaSrgb = 0.45455;

void pngioErrorHandler(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "  error: %s (libpng failed)\n", message);
    std::fflush(stderr);
    png_longjmp(png, 1);
}

void pngioWarningHandler(png_structp png, png_const_charp message) {
    const int* verbose = static_cast<const int*>(png_get_error_ptr(png));
    if (verbose && *verbose) {
        std::fprintf(stderr, "  libpng warning: %s\n", message);
    }
}

struct ReadContext {
    FILE* file;
    size_t bytesRead;
};

void pngioReadData(png_structp png, png_bytep data, size_t length) {
    ReadContext* ctx = static_cast<ReadContext*>(png_get_io_ptr(png));
    size_t got = std::fread(data, 1, length, ctx->file);
    ctx->bytesRead += got;
    // A short read would hand libpng uninitialised bytes; treat it as the end of the data.
    if (got != length) {
        png_error(png, "Read error");
    }
}

int pngioReadChunk(png_structp png, png_unknown_chunkp chunk) {
    const char* name = reinterpret_cast<const char*>(chunk->name);
    if (std::strcmp(name, "iCCP") == 0 || std::strcmp(name, "cHRM") == 0 ||
        std::strcmp(name, "gAMA") == 0) {
        return 1;  // colour descriptions are replaced by the output's own marks
    }
    PngChunk** list = static_cast<PngChunk**>(png_get_user_chunk_ptr(png));
    PngChunk* kept = static_cast<PngChunk*>(std::calloc(1, sizeof(PngChunk)));
    if (!kept) {
        return 1;  // dropping an ancillary chunk is better than failing the image
    }
    std::memcpy(kept->name, chunk->name, 4);
    kept->name[4] = 0;
    if (chunk->size > 0) {
        kept->data = static_cast<unsigned char*>(std::malloc(chunk->size));
        if (!kept->data) {
            std::free(kept);
            return 1;
        }
        std::memcpy(kept->data, chunk->data, chunk->size);
    }
    kept->size = chunk->size;
    kept->location = chunk->location;
    kept->next = *list;
    *list = kept;
    return 1;
}

struct WriteContext {
    FILE* file;
    size_t bytesWritten;
    int status;
};

void pngioWriteData(png_structp png, png_bytep data, size_t length) {
    WriteContext* ctx = static_cast<WriteContext*>(png_get_io_ptr(png));
    if (ctx->status) {
        return;
    }
    size_t put = std::fwrite(data, 1, length, ctx->file);
    ctx->bytesWritten += put;
    if (put != length) {
        ctx->status = PNGIO_CANT_WRITE;
    }
}

void pngioFlush(png_structp) {}

void setCompression(png_structp png, int fast) {
    png_set_compression_level(png, fast ? 1 : 9);
    png_set_compression_mem_level(png, fast ? 9 : 5);
}

void setColorMarks(png_structp png, png_infop info, PngColorMark mark, double gamma) {
    if (mark == PNG_COLOR_MARK_SRGB) {
        png_set_gAMA(png, info, gamma);
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
}

size_t countChunks(const PngChunk* c) {
    size_t n = 0;
    for (; c; c = c->next) ++n;
    return n;
}

// The kept chunks as libpng's array, in the order they were read (the list is reversed).
__attribute__((noinline)) png_unknown_chunk* chunkArray(const PngChunk* list, size_t count) {
    if (count == 0) return nullptr;
    png_unknown_chunk* arr = static_cast<png_unknown_chunk*>(std::calloc(count, sizeof(png_unknown_chunk)));
    if (!arr) return nullptr;
    size_t i = count;
    for (const PngChunk* c = list; c; c = c->next) {
        png_unknown_chunk& u = arr[--i];
        std::memcpy(u.name, c->name, 5);
        u.data = c->data;
        u.size = c->size;
        unsigned char loc = c->location & (PNG_HAVE_IHDR | PNG_HAVE_PLTE | PNG_AFTER_IDAT);
        u.location = loc ? loc : PNG_HAVE_IHDR;
    }
    return arr;
}


// ---- palette image data, compressed in strips on several threads ----
//
// Deflate at level 9 is the one long single-threaded step of a write. The scanlines are cut into
// strips that are deflated at the same time, each primed with the 32 KiB of data before it, and
// joined into one zlib stream (each strip but the last ends on a byte boundary with a sync
// flush; the checksums are combined). Pixels, zlib level and memory level stay as they were; the
// size differs from a one-piece stream by a few bytes a strip.
//
// The scanlines are never laid out whole: a strip copies its range through a small buffer, and
// the strips' outputs go into the IDAT chunks as they are. Fresh memory is what a write costs
// beyond deflate itself (every page touched for the first time is a fault), so it touches only
// the image, the compressed bytes and the deflate states.

const size_t kMinStripBytes = size_t(256) << 10;  // smaller images are not worth a thread
const unsigned kMaxStrips = 8;
const size_t kWindow = size_t(1) << 15;
const size_t kStageBytes = size_t(1) << 16;       // a strip's input at a time; holds the window
const size_t kIdatBytes = size_t(1) << 20;         // fewer, larger IDAT chunks: less overhead

// Rows of indices packed below 8 bits, the leftmost pixel in the high bits.
template <int Bits>
void packRow(const unsigned char* row, size_t width, unsigned char* out, size_t rowBytes) {
    constexpr unsigned perByte = 8 / Bits, mask = (1u << Bits) - 1;
    size_t x = 0;
    for (size_t b = 0; b < rowBytes; ++b) {
        unsigned byte = 0;
        if (x + perByte <= width) {
            for (unsigned k = 0; k < perByte; ++k) byte = (byte << Bits) | (row[x + k] & mask);
        } else {
            for (unsigned k = 0; k < perByte; ++k) byte = (byte << Bits) | (x + k < width ? row[x + k] & mask : 0u);
        }
        out[b] = static_cast<unsigned char>(byte);
        x += perByte;
    }
}

// The scanlines as the file holds them (a filter byte 0, then the row packed to the bit depth),
// read by range.
struct Scanlines {
    unsigned char* const* rows;
    const unsigned char* packed;  // rowBytes a row when below 8 bits, else NULL (the rows as given)
    size_t rowBytes, lineBytes, height;

    size_t size() const { return lineBytes * height; }
    const unsigned char* row(size_t y) const { return packed ? packed + y * rowBytes : rows[y]; }
    // Copies bytes [from, from + n) to `out`.
    void copy(size_t from, size_t n, unsigned char* out) const {
        size_t y = from / lineBytes, at = from % lineBytes;
        while (n > 0) {
            if (at == 0) {
                *out++ = 0;
                --n;
                at = 1;
                continue;
            }
            const size_t take = std::min(n, lineBytes - at);
            std::memcpy(out, row(y) + (at - 1), take);
            out += take;
            n -= take;
            at = 0;
            ++y;
        }
    }
};

// Plain data only: the strips outlive the write's setjmp.
struct Strip {
    size_t begin, end;    // the range of the scanlines
    bool last;
    unsigned char* out;   // malloc'd raw deflate data
    size_t outSize;
    uLong adler;
    bool ok;
};

// The scanlines as one zlib stream: the header, the strips' data in order, the checksum.
struct CompressedScanlines {
    unsigned char header[2];
    unsigned char trailer[4];
    Strip* strips;
    size_t count;
    size_t size;          // of the whole stream
};

void freeCompressed(CompressedScanlines* c) {
    if (!c) return;
    for (size_t i = 0; c->strips && i < c->count; ++i) std::free(c->strips[i].out);
    std::free(c->strips);
    std::free(c);
}

// The threads a write may use: the OpenMP team's size when the quantiser's runtime is loaded
// (it follows OMP_NUM_THREADS), else the machine's processors.
size_t stripThreadBudget() {
    using MaxThreads = int (*)();
    static const auto maxThreads = reinterpret_cast<MaxThreads>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    const int team = maxThreads ? maxThreads() : int(std::thread::hardware_concurrency());
    return size_t(std::max(1, team));
}

void deflateStrip(const Scanlines& lines, Strip* strip, int level, int memLevel) {
    strip->ok = false;
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, memLevel, Z_DEFAULT_STRATEGY) != Z_OK) return;
    const size_t size = strip->end - strip->begin;
    // deflateBound covers the data; the sync flush adds at most a few bytes more. Only the pages
    // written are ever touched.
    size_t capacity = deflateBound(&z, uLong(size)) + 64;
    unsigned char* stage = static_cast<unsigned char*>(std::malloc(kStageBytes));
    strip->out = static_cast<unsigned char*>(std::malloc(capacity));
    bool ok = stage && strip->out;
    const size_t dict = std::min(strip->begin, kWindow);
    if (ok && dict > 0) {
        lines.copy(strip->begin - dict, dict, stage);
        ok = deflateSetDictionary(&z, stage, uInt(dict)) == Z_OK;
    }
    uLong adler = adler32(0, nullptr, 0);
    size_t produced = 0;
    // At least one call, so that even an empty strip is flushed or finished.
    for (size_t done = 0; ok;) {
        const size_t n = std::min(size - done, kStageBytes);
        lines.copy(strip->begin + done, n, stage);
        adler = adler32(adler, stage, uInt(n));
        done += n;
        const int flush = done < size ? Z_NO_FLUSH : strip->last ? Z_FINISH : Z_SYNC_FLUSH;
        z.next_in = stage;
        z.avail_in = uInt(n);
        for (;;) {
            if (capacity - produced < 64) {
                unsigned char* grown = static_cast<unsigned char*>(std::realloc(strip->out, capacity * 2));
                if (!grown) {
                    ok = false;
                    break;
                }
                strip->out = grown;
                capacity *= 2;
            }
            z.next_out = strip->out + produced;
            z.avail_out = uInt(std::min<size_t>(capacity - produced, 1u << 30));
            const int ret = deflate(&z, flush);
            produced = size_t(z.next_out - strip->out);
            if (ret == Z_STREAM_END) break;
            if (ret == Z_STREAM_ERROR || (ret == Z_BUF_ERROR && z.avail_out > 0)) {
                ok = false;
                break;
            }
            // All input taken and, for a sync flush, all of it out (room was left over).
            if (flush != Z_FINISH && z.avail_in == 0 && z.avail_out > 0) break;
        }
        if (done == size) break;
    }
    deflateEnd(&z);
    std::free(stage);
    strip->outSize = produced;
    strip->adler = adler;
    strip->ok = ok;
}

// The scanlines (filter byte 0, then the indices packed to `bitDepth`) deflated into one zlib
// stream; NULL when memory or zlib fails.
CompressedScanlines* compressScanlines(const PngIndexedImage* image, int bitDepth) {
    const size_t width = image->width, height = image->height;
    const size_t rowBytes = (width * size_t(bitDepth) + 7) / 8;
    unsigned char* packed = nullptr;
    if (bitDepth < 8) {
        packed = static_cast<unsigned char*>(std::malloc(std::max<size_t>(1, rowBytes * height)));
        if (!packed) return nullptr;
        for (size_t y = 0; y < height; ++y) {
            unsigned char* out = packed + y * rowBytes;
            const unsigned char* row = image->row_pointers[y];
            if (bitDepth == 1) packRow<1>(row, width, out, rowBytes);
            else if (bitDepth == 2) packRow<2>(row, width, out, rowBytes);
            else packRow<4>(row, width, out, rowBytes);
        }
    }
    const Scanlines lines{image->row_pointers, packed, rowBytes, rowBytes + 1, height};

    const int level = image->fast_compression ? 1 : 9;
    const int memLevel = image->fast_compression ? 9 : 5;
    // The strips depend on the size alone, so every machine writes the same bytes.
    const size_t total = lines.size();
    const size_t count = std::max<size_t>(1, std::min<size_t>(kMaxStrips, total / kMinStripBytes));
    CompressedScanlines* c = static_cast<CompressedScanlines*>(std::calloc(1, sizeof(CompressedScanlines)));
    Strip* strips = static_cast<Strip*>(std::calloc(count, sizeof(Strip)));
    if (!c || !strips) {
        std::free(c);
        std::free(strips);
        std::free(packed);
        return nullptr;
    }
    c->strips = strips;
    c->count = count;
    for (size_t i = 0; i < count; ++i) {
        strips[i] = Strip{total * i / count, total * (i + 1) / count, i + 1 == count, nullptr, 0, 0, false};
    }
    // The strips go to as many threads as the quantiser's team may have (OMP_NUM_THREADS),
    // this one included: a one-thread run stays on one thread.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) deflateStrip(lines, &strips[i], level, memLevel);
    };
    std::vector<std::thread> workers;
    const size_t helpers = std::min(count, stripThreadBudget()) - 1;
    for (size_t i = 0; i < helpers; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::exception&) {
            break;  // no thread to spare: the others and this one share the strips
        }
    }
    work();
    for (std::thread& t : workers) t.join();
    std::free(packed);

    size_t size = 2 + 4;
    uLong adler = adler32(0, nullptr, 0);
    for (size_t i = 0; i < count; ++i) {
        if (!strips[i].ok) {
            freeCompressed(c);
            return nullptr;
        }
        size += strips[i].outSize;
        adler = adler32_combine(adler, strips[i].adler, z_off_t(strips[i].end - strips[i].begin));
    }
    // zlib header: deflate with a 32 KiB window, the level class, and the check bits.
    const unsigned cmf = 0x78, levelClass = level == 9 ? 3 : 0;
    unsigned flg = levelClass << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    c->header[0] = static_cast<unsigned char>(cmf);
    c->header[1] = static_cast<unsigned char>(flg);
    for (int i = 0; i < 4; ++i) c->trailer[i] = static_cast<unsigned char>(adler >> (24 - 8 * i));
    c->size = size;
    return c;
}

// Writes bytes [from, from + n) of the stream as data of the open chunk.
void writeStreamRange(png_structp png, const CompressedScanlines* c, size_t from, size_t n) {
    auto piece = [&](const unsigned char* data, size_t size) {
        if (n == 0) return;
        if (from >= size) {
            from -= size;
            return;
        }
        const size_t take = std::min(size - from, n);
        png_write_chunk_data(png, data + from, take);
        from = 0;
        n -= take;
    };
    piece(c->header, 2);
    for (size_t i = 0; i < c->count; ++i) piece(c->strips[i].out, c->strips[i].outSize);
    piece(c->trailer, 4);
}

}  // namespace

extern "C" {

int pngio_read_rgba(FILE* file, PngRgbaImage* image, int verbose) {
    static int verboseFlags[2] = {0, 1};
    ReadContext ctx{file, 0};

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &verboseFlags[verbose ? 1 : 0],
                                             pngioErrorHandler, pngioWarningHandler);
    if (!png) {
        return PNGIO_OUT_OF_MEMORY;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PNGIO_OUT_OF_MEMORY;
    }

    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        pngio_free_rgba(image);
        return PNGIO_LIBPNG_READ_ERROR;
    }

#if defined(PNG_SKIP_sRGB_CHECK_PROFILE) && defined(PNG_SET_OPTION_SUPPORTED)
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
#endif
    static const png_byte keptChunks[] = "pHYs\0iTXt\0tEXt\0zTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_IF_SAFE, keptChunks, 4);
    png_set_read_user_chunk_fn(png, &image->chunks, pngioReadChunk);
    png_set_read_fn(png, &ctx, pngioReadData);

    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    image->width = width;
    image->height = height;

    if (!(colorType & PNG_COLOR_MASK_ALPHA)) {
        png_set_expand(png);
        png_set_filler(png, 65535, PNG_FILLER_AFTER);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (!(colorType & PNG_COLOR_MASK_COLOR)) {
        png_set_gray_to_rgb(png);
    }

    double gamma = 0;
    if (png_get_valid(png, info, PNG_INFO_sRGB)) {
        image->input_color = image->output_color = PNG_COLOR_MARK_SRGB;
        image->gamma = kGammaSrgb;
    } else {
        if (!png_get_gAMA(png, info, &gamma)) {
            gamma = kGammaSrgb;
        }
        if (gamma > 0 && gamma <= 1.0) {
            image->input_color = image->output_color = PNG_COLOR_MARK_GAMMA_ONLY;
            image->gamma = gamma;
        } else {
            std::fprintf(stderr, "pngquant readpng:  ignored out-of-range gamma %f\n", gamma);
            image->input_color = image->output_color = PNG_COLOR_MARK_NONE;
            image->gamma = kGammaSrgb;
        }
    }

    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    if (height == 0 || rowBytes != size_t(width) * 4 || rowBytes > INT_MAX / height) {
        png_destroy_read_struct(&png, &info, nullptr);
        pngio_free_rgba(image);
        return PNGIO_OUT_OF_MEMORY;
    }
    image->pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    image->row_pointers = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * height));
    if (!image->pixels || !image->row_pointers) {
        std::fprintf(stderr, "pngquant readpng:  unable to allocate image data\n");
        png_destroy_read_struct(&png, &info, nullptr);
        pngio_free_rgba(image);
        return PNGIO_OUT_OF_MEMORY;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        image->row_pointers[y] = image->pixels + y * rowBytes;
    }
    png_read_image(png, image->row_pointers);
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    image->file_size = ctx.bytesRead;
    return PNGIO_SUCCESS;
}

int pngio_write_indexed(FILE* file, const PngIndexedImage* image) {
    if (image->num_palette > 256) {
        return PNGIO_INVALID_ARGUMENT;
    }
    WriteContext ctx{file, 0, 0};
    const unsigned int n = image->num_palette;
    const int bitDepth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    // The image data is compressed before libpng is set up, so that no longjmp crosses the
    // threads and buffers that takes.
    CompressedScanlines* const volatile idat = compressScanlines(image, bitDepth);
    if (!idat) {
        std::fprintf(stderr, "  error: cannot compress the image data\n");
        std::fflush(stderr);
        return PNGIO_LIBPNG_WRITE_ERROR;
    }
    // Fixed before setjmp and only read after it; volatile keeps them intact across longjmp.
    const volatile size_t chunkCount = countChunks(image->chunks);
    png_unknown_chunk* const volatile chunks = chunkArray(image->chunks, chunkCount);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngioErrorHandler,
                                              pngioWarningHandler);
    if (!png) {
        std::free(chunks);
        freeCompressed(idat);
        return PNGIO_LIBPNG_WRITE_ERROR;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::free(chunks);
        freeCompressed(idat);
        return PNGIO_LIBPNG_WRITE_ERROR;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::free(chunks);
        freeCompressed(idat);
        return PNGIO_LIBPNG_WRITE_ERROR;
    }

    png_set_write_fn(png, &ctx, pngioWriteData, pngioFlush);
    setColorMarks(png, info, image->output_color, image->gamma);

    if (chunks) {
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
        png_set_unknown_chunks(png, info, chunks, int(chunkCount));
        for (size_t i = 0; i < chunkCount; ++i) {
            png_set_unknown_chunk_location(png, info, int(i), chunks[i].location);
        }
    }

    png_set_IHDR(png, info, image->width, image->height, bitDepth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    png_color rgb[256];
    png_byte alpha[256];
    int lastTranslucent = -1;
    for (unsigned int i = 0; i < n; ++i) {
        rgb[i].red = image->palette[i].r;
        rgb[i].green = image->palette[i].g;
        rgb[i].blue = image->palette[i].b;
        alpha[i] = image->palette[i].a;
        if (alpha[i] < 255) lastTranslucent = int(i);
    }
    png_set_PLTE(png, info, rgb, int(n));
    if (lastTranslucent >= 0) {
        png_set_tRNS(png, info, alpha, lastTranslucent + 1, nullptr);
    }

    png_write_info(png, info);
    // The compressed rows, then what libpng's end of file would write: the chunks kept for
    // after the data, and IEND.
    static const png_byte kIdat[5] = "IDAT", kIend[5] = "IEND";
    for (size_t at = 0; at < idat->size; at += kIdatBytes) {
        const size_t length = std::min(kIdatBytes, idat->size - at);
        png_write_chunk_start(png, kIdat, png_uint_32(length));
        writeStreamRange(png, idat, at, length);
        png_write_chunk_end(png);
    }
    for (size_t i = 0; i < chunkCount; ++i) {
        if (chunks[i].location & PNG_AFTER_IDAT) png_write_chunk(png, chunks[i].name, chunks[i].data, chunks[i].size);
    }
    png_write_chunk(png, kIend, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    std::free(chunks);
    freeCompressed(idat);

    if (ctx.status) {
        return ctx.status;
    }
    if (image->maximum_file_size && ctx.bytesWritten > image->maximum_file_size) {
        return PNGIO_TOO_LARGE_FILE;
    }
    return PNGIO_SUCCESS;
}

int pngio_write_rgba(FILE* file, const PngRgbaImage* image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngioErrorHandler,
                                              pngioWarningHandler);
    if (!png) {
        return PNGIO_LIBPNG_WRITE_ERROR;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return PNGIO_LIBPNG_WRITE_ERROR;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return PNGIO_LIBPNG_WRITE_ERROR;
    }
    setCompression(png, 0);
    png_init_io(png, file);
    setColorMarks(png, info, image->output_color, image->gamma);
    png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(image->row_pointers));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return PNGIO_SUCCESS;
}

void pngio_free_chunks(PngChunk* chunks) {
    while (chunks) {
        PngChunk* next = chunks->next;
        std::free(chunks->data);
        std::free(chunks);
        chunks = next;
    }
}

void pngio_free_rgba(PngRgbaImage* image) {
    std::free(image->pixels);
    std::free(image->row_pointers);
    pngio_free_chunks(image->chunks);
    std::memset(image, 0, sizeof(*image));
}

void pngio_free_indexed(PngIndexedImage* image) {
    std::free(image->indices);
    std::free(image->row_pointers);
    pngio_free_chunks(image->chunks);
    std::memset(image, 0, sizeof(*image));
}

}  // extern "C"
