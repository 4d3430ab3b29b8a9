// Decoding a 2048 x 2048 PNG and JPEG through the engine's image loader, side by side with the
// same decode through libpng and libjpeg alone. Prints the medians of interleaved repetitions and
// the ratio engine/library (goal: within 1.1x).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/AnchoredRatios.h"
#include "quillon/platform/QLImage.h"

namespace {

// Used for both width and height, so one RGB row is 2048 * 3 = 6144 bytes and the whole picture
// 12,582,912 bytes.
constexpr int kSide = 2048;

// A picture with gradients, edges and some noise, so both codecs do realistic work.
std::vector<unsigned char> makePixels() {
    std::vector<unsigned char> rgb(size_t(kSide) * kSide * 3);
    // The fixed seed makes every call return the same pixels, so the PNG and the JPEG encode one
    // identical picture although each builds its own copy.
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // A linear congruential step; the unsigned product wraps modulo 2^32, which is well
            // defined.
            seed = seed * 1664525u + 1013904223u;
            unsigned char* p = &rgb[(size_t(y) * kSide + x) * 3];
            // The top four bits give noise from 0 to 15; the low bits of such a generator repeat
            // with short periods.
            const int noise = int(seed >> 28);
            // The mask makes the ramp wrap: at x = 2047 with noise 15, 255 + 15 = 270 is stored as
            // 14, a sharp edge.
            p[0] = uint8_t((x / 8 + noise) & 0xFF);
            p[1] = uint8_t(((x ^ y) / 16 + noise) & 0xFF);
            // The second term adds 90 on alternate 128-pixel squares. At y = 2047, x = 0 the sum
            // is 191 + 90 = 281, stored as 25.
            p[2] = uint8_t(((y * 3) / 32 + ((x / 128 + y / 128) & 1) * 90) & 0xFF);
        }
    }
    return rgb;
}

// libpng calls this for successive pieces of output; the io pointer is the string that encodePng
// registered, so appending builds the file in order.
void pngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), len);
}

std::string encodePng(const std::vector<unsigned char>& rgb) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, pngWrite, nullptr);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSide; ++y) png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * kSide * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encodeJpeg(const std::vector<unsigned char>& rgb) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The standard handler ends the process on a fatal error, so no failure returns to the caller.
    // It is set before jpeg_create_compress because creation can already report errors.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size the library allocates and grows the memory itself, and the
    // caller must free it.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = kSide;
    c.image_height = kSide;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Needs in_color_space already set, and resets the quality tables, so jpeg_set_quality has to
    // follow it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(c.next_scanline) * kSide * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // mem and size are final only after jpeg_finish_compress, so the copy is made here and not
    // earlier.
    std::string out(reinterpret_cast<char*>(mem), size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// Encoded on the first call and kept for the rest of the run; later calls return the same string.
const std::string& pngFile() {
    static const std::string f = encodePng(makePixels());
    return f;
}
const std::string& jpegFile() {
    static const std::string f = encodeJpeg(makePixels());
    return f;
}

// A read cursor over bytes it does not own; the string must outlive the decode.
struct Source {
    const std::string* bytes;
    size_t offset;
};
void pngRead(png_structp png, png_bytep data, png_size_t len) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in libpngDecode, so the copy below never
    // reads past the end.
    if (s->offset + len > s->bytes->size()) png_error(png, "short");
    std::memcpy(data, s->bytes->data() + s->offset, len);
    s->offset += len;
}

// The library alone, asked for the same output as the engine's loader gives.
bool libpngDecode(const std::string& bytes, std::vector<unsigned char>& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Source src{&bytes, 0};
    png_set_read_fn(png, &src, pngRead);
    png_read_info(png, info);
    // Must come before png_get_rowbytes, which then reports the output layout; no transforms are
    // requested, so an RGB row stays 6144 bytes.
    png_read_update_info(png, info);
    const size_t rowbytes = png_get_rowbytes(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    out.resize(rowbytes * h);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 i = 0; i < h; ++i) rows[i] = &out[i * rowbytes];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool libjpegDecode(const std::string& bytes, std::vector<unsigned char>& out) {
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&c, TRUE);
    // Set after jpeg_read_header, which fills in default output settings, and before
    // jpeg_start_decompress, which fixes them.
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * c.output_components;
    out.resize(stride * c.output_height);
    while (c.output_scanline < c.output_height) {
        JSAMPROW rows[16];
        // Offers up to 16 rows a call, fewer at the end. The library may deliver less than
        // offered; output_scanline advances by the real count, so the next pass rebuilds its
        // pointers from there.
        const JDIMENSION n = std::min<JDIMENSION>(16, c.output_height - c.output_scanline);
        for (JDIMENSION i = 0; i < n; ++i) rows[i] = &out[(c.output_scanline + i) * stride];
        jpeg_read_scanlines(&c, rows, n);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return true;
}

void engineDecode(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        quillon::Image* img = new quillon::Image();
        if (!img->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), ssize_t(bytes.size()))) {
            // This does not leave the loop body: the image is still released below, and the loop
            // then stops.
            state.SkipWithError("engine decode failed");
        }
        benchmark::DoNotOptimize(img->getData());
        img->release();
    }
}

void BM_EnginePng(benchmark::State& state) { engineDecode(state, pngFile()); }
void BM_LibpngPng(benchmark::State& state) {
    // Kept across iterations, so after the first decode the resize finds enough capacity and
    // allocates nothing.
    std::vector<unsigned char> out;
    for (auto _ : state) {
        if (!libpngDecode(pngFile(), out)) state.SkipWithError("libpng decode failed");
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_EngineJpeg(benchmark::State& state) { engineDecode(state, jpegFile()); }
void BM_LibjpegJpeg(benchmark::State& state) {
    std::vector<unsigned char> out;
    for (auto _ : state) {
        // The result is not checked because libjpegDecode only ever returns true; fatal errors end
        // the process in the standard handler.
        libjpegDecode(jpegFile(), out);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_EnginePng)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LibpngPng)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_EngineJpeg)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LibjpegJpeg)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    // Both files are encoded before any benchmark runs, which keeps encoding out of the timed
    // loops that call these functions.
    pngFile();
    jpegFile();
    // The pairs name the benchmarks as text, so renaming a benchmark function means changing its
    // string here too.
    return zestrel::bench::runAnchored(argc, argv, "2048x2048 decode, engine vs the library alone (goal <= 1.10)",
                                       {{"BM_EnginePng", "BM_LibpngPng", "PNG: engine / libpng"},
                                        {"BM_EngineJpeg", "BM_LibjpegJpeg", "JPEG: engine / libjpeg"}});
}
