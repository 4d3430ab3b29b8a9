// Writes an opaque JPEG as the 5-6-5 texture a game map half goes up as: decoded to RGB as the
// engine decodes JPEGs (libjpeg's defaults), then cut to 5-6-5 through a 4 x 4 ordered dither
// (cut to 5 and 6 bits alone, the land's and the sea's gentle gradients would show bands), and
// stored as an uncompressed PVR (version 3) of one level, rows top first. The map uploads its
// pixels as they are, with no decoding or converting while it opens.
//   jpeg_to_565 IN.jpg OUT.pvr
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

// floor(value * levels / 255 + (threshold + 0.5) / 16): unbiased, and 255 stays the top.
unsigned cut(unsigned value, unsigned levels, unsigned threshold) {
    return (value * levels * 32 + (2 * threshold + 1) * 255) / (255 * 32);
}

std::vector<uint16_t> ditherTo565(const std::vector<unsigned char>& rgb, unsigned width, unsigned height) {
    static const unsigned kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint16_t> out(size_t(width) * height);
    size_t i = 0;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x, ++i) {
            const unsigned char* p = &rgb[i * 3];
            const unsigned t = kBayer[y & 3][x & 3];
            out[i] = static_cast<uint16_t>(cut(p[0], 31, t) << 11 | cut(p[1], 63, t) << 5 | cut(p[2], 31, t));
        }
    }
    return out;
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: jpeg_to_565 IN.jpg OUT.pvr\n");
        return 2;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        std::fprintf(stderr, "jpeg_to_565: %s: a grey picture, not a map half\n", argv[1]);
        return 1;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const unsigned width = cinfo.output_width, height = cinfo.output_height;
    const size_t stride = size_t(width) * 3;
    std::vector<unsigned char> rgb(stride * height);
    while (cinfo.output_scanline < height) {
        JSAMPROW row = &rgb[cinfo.output_scanline * stride];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);

    const std::vector<uint16_t> pixels = ditherTo565(rgb, width, height);
    std::vector<unsigned char> file;
    put32(file, 0x03525650);  // "PVR" 3
    put32(file, 0);           // flags: no premultiplied alpha
    // Pixel format: channels r, g, b of 5, 6 and 5 bits.
    file.insert(file.end(), {'r', 'g', 'b', 0, 5, 6, 5, 0});
    put32(file, 0);  // linear colour space
    put32(file, 4);  // channels: unsigned normalised shorts
    put32(file, height);
    put32(file, width);
    for (uint32_t one : {1u, 1u, 1u, 1u}) put32(file, one);  // depth, surfaces, faces, levels
    put32(file, 0);                                           // no metadata
    for (uint16_t p : pixels) {
        file.push_back(static_cast<unsigned char>(p));
        file.push_back(static_cast<unsigned char>(p >> 8));
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
