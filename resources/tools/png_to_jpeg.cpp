// Re-encodes a PNG as a JPEG (the city cards are drawn as SVG and shipped as JPEG pictures).
//   png_to_jpeg IN.png OUT.jpg [QUALITY]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <png.h>

// Decodes the whole PNG into memory as packed RGB, then feeds it row by row to libjpeg. The output
// file is opened only after decoding succeeds, so an unreadable PNG leaves an existing JPEG
// untouched.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_to_jpeg IN.png OUT.jpg [QUALITY]\n");
        return 2;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "png_to_jpeg: %s: %s\n", argv[1], image.message);
        return 1;
    }
    // Must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and libpng converts
    // grey, palette or 16-bit input to it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "png_to_jpeg: %s: %s\n", argv[1], image.message);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler prints a message and exits the process on a fatal error, so the calls
    // below return no status to check.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space, so that comes first; it also resets the quality, so that comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, argc > 3 ? std::atoi(argv[3]) : 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = size_t(image.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &pixels[cinfo.next_scanline * stride];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes buffered data, so a late write error shows up here.
    return std::fclose(out) == 0 ? 0 : 1;
}
