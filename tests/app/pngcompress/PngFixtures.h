/*
 * Builds PNG inputs for the tests and takes PNG files apart again. A test fills a Spec, writeFile
 * renders it pixel by pixel and encodes it with libpng, usually to a path inside a TempDir. On the
 * way back readBytes loads a whole file and chunksOf splits it, with chunkTypes and findChunk
 * working on that result. The walker parses the bytes itself instead of asking libpng, so it shows
 * the chunks as they lie in the file. The functions keep no state between calls.
 */
#pragma once
// Small PNG fixtures for the compressor tests: files written straight through libpng with the
// chunks a case needs, a chunk walker to look at what a writer produced, and a temp folder.
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pngfix {

struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zr-png-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable, zero-terminated copy of
        // the template. It returns a pointer into that buffer, which path copies before the buffer
        // goes away.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        path = mkdtemp(buf.data());
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
        // directory_iterator promises no order, so sorting lets a test compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct TextChunk {
    std::string key, text;
    bool afterImage = false;
};

// What a fixture file holds. Samples are given per pixel as RGBA and reduced to the colour type.
struct Spec {
    uint32_t width = 8, height = 8;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    int compressionLevel = 1;
    bool srgb = false;
    double gamma = 0;  // 0: no gAMA chunk
    bool chrm = false;
    bool phys = false;
    std::vector<TextChunk> texts;
    // Pixel colour at (x, y); the default is a smooth, photo-like pattern.
    uint32_t (*pixel)(uint32_t x, uint32_t y, uint32_t w, uint32_t h) = nullptr;
};

inline uint32_t photoLike(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    // Gradients crossed with a soft pattern and a little deterministic noise.
    uint32_t r = (x * 255) / (w ? w : 1);
    uint32_t g = (y * 255) / (h ? h : 1);
    // The unsigned arithmetic wraps on purpose: when the remainder is 0, subtracting 1 and
    // multiplying by 100 acts as -100, so blue is 28, 128 or 228.
    uint32_t b = (uint32_t)(128 + 100 * ((x / 7 + y / 5) % 3 - 1));
    // The top three bits of the hash give 0 to 7. Added to red or green this can pass 255, and the
    // mask below then wraps it, so 254 + 7 becomes 5.
    uint32_t n = (x * 2654435761u ^ y * 2246822519u) >> 29;
    r = (r + n) & 255;
    g = (g + n) & 255;
    return r | g << 8 | b << 16 | 0xFFu << 24;
}

inline void writeFile(const std::string& path, const Spec& shape) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where they become an exception that fails the
    // calling test.
    if (setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        throw std::runtime_error("fixture write failed");
    }
    png_init_io(png, f);
    png_set_compression_level(png, shape.compressionLevel);
    png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (shape.gamma > 0) png_set_gAMA(png, info, shape.gamma);
    if (shape.chrm) png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    if (shape.phys) png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
    // The entries only point at the strings in the Spec; png_set_text makes its own copies. The
    // casts are there because png_text has non-const pointers.
    std::vector<png_text> before, after;
    for (const auto& t : shape.texts) {
        png_text pt{};
        pt.compression = PNG_TEXT_COMPRESSION_NONE;
        pt.key = const_cast<char*>(t.key.c_str());
        pt.text = const_cast<char*>(t.text.c_str());
        (t.afterImage ? after : before).push_back(pt);
    }
    // Texts set before png_write_info land ahead of the image data. Those set after the last row
    // are written by png_write_end, which passes over the ones already written.
    if (!before.empty()) png_set_text(png, info, before.data(), int(before.size()));
    png_write_info(png, info);

    const int channels = png_get_channels(png, info);
    const int bytesPerSample = shape.bitDepth == 16 ? 2 : 1;
    std::vector<unsigned char> row(size_t(shape.width) * channels * bytesPerSample);
    for (uint32_t y = 0; y < shape.height; ++y) {
        for (uint32_t x = 0; x < shape.width; ++x) {
            uint32_t c = (shape.pixel ? shape.pixel : photoLike)(x, y, shape.width, shape.height);
            unsigned v[4] = {c & 255, (c >> 8) & 255, (c >> 16) & 255, c >> 24};
            unsigned samples[4];
            int n = 0;
            if (shape.colorType & PNG_COLOR_MASK_COLOR) {
                samples[n++] = v[0];
                samples[n++] = v[1];
                samples[n++] = v[2];
            } else {
                // Grey takes the red byte alone, with no luminance mix, so a pixel function for
                // grey should put its value in the low byte.
                samples[n++] = v[0];
            }
            if (shape.colorType & PNG_COLOR_MASK_ALPHA) samples[n++] = v[3];
            for (int i = 0; i < n; ++i) {
                size_t at = (size_t(x) * channels + i) * bytesPerSample;
                if (bytesPerSample == 2) {
                    // Multiplying by 257 repeats the byte: 0xAB becomes 0xABAB and 255 becomes
                    // 65535. Reducing to 8 bits gives the original value back. PNG stores the high
                    // byte first.
                    unsigned wide = samples[i] * 257;
                    row[at] = (unsigned char)(wide >> 8);
                    row[at + 1] = (unsigned char)(wide & 255);
                } else {
                    row[at] = (unsigned char)samples[i];
                }
            }
        }
        png_write_row(png, row.data());
    }
    if (!after.empty()) png_set_text(png, info, after.data(), int(after.size()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A file that cannot be opened yields an empty vector, which chunksOf in turn reports as no
// chunks.
inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Chunk {
    std::string type;
    std::vector<unsigned char> data;
};

// The chunks of a PNG file in file order (empty when the signature is wrong).
inline std::vector<Chunk> chunksOf(const std::vector<unsigned char>& bytes) {
    std::vector<Chunk> out;
    static const unsigned char sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), sig, 8) != 0) return out;
    size_t at = 8;
    // Twelve bytes is the smallest chunk: a 4-byte length, a 4-byte type and a 4-byte CRC around
    // an empty payload.
    while (at + 12 <= bytes.size()) {
        uint32_t len = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        // A chunk cut off by the end of the file stops the walk; the complete chunks before it are
        // still returned.
        if (at + 12 + len > bytes.size()) break;
        Chunk c;
        c.type.assign(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        c.data.assign(bytes.begin() + long(at + 8), bytes.begin() + long(at + 8 + len));
        out.push_back(std::move(c));
        // The CRC is stepped over without being checked. An IHDR with 13 payload bytes moves the
        // position from 8 to 33.
        at += 12 + len;
    }
    return out;
}

inline std::vector<std::string> chunkTypes(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> types;
    for (const auto& c : chunksOf(bytes)) types.push_back(c.type);
    return types;
}

// Returns the first match as a pointer into the caller's vector, so that vector must be a named
// variable that outlives the pointer.
inline const Chunk* findChunk(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const auto& c : chunks)
        if (c.type == type) return &c;
    return nullptr;
}

}  // namespace pngfix
