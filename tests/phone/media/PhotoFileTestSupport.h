#pragma once
// Writes photo files as a camera would: JPEG with an EXIF orientation and date (libexif), and
// PNG, of a scene whose top can be told from its bottom (a sun at the top left, a dark bar at
// the bottom). Used by the sample library's maker and by the photo library's tests.
#include <cstdio>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zestrel::testing {

struct Rgb {
    unsigned char r, g, b;
};

// A sky-to-ground gradient with a sun in the top-left quarter and a bar along the bottom, so
// that which way is up can be seen, and a block per album index so photos differ.
inline std::vector<unsigned char> drawScene(int w, int h, Rgb tint, int seed) {
    std::vector<unsigned char> px(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double fy = double(y) / h, fx = double(x) / w;
            Rgb c{static_cast<unsigned char>(tint.r * (1 - fy) + 40 * fy),
                  static_cast<unsigned char>(tint.g * (1 - fy) + 90 * fy),
                  static_cast<unsigned char>(tint.b * (1 - fy) + 40 * fy)};
            double dx = fx - 0.25, dy = (fy - 0.25) * h / w;
            if (dx * dx + dy * dy < 0.01) c = {255, 214, 80};
            if (fy > 0.9) c = {30, 30, 30};
            if ((x / std::max(1, w / 8) + y / std::max(1, h / 8) + seed) % 7 == 0 && fy > 0.5 && fy < 0.9)
                c = {static_cast<unsigned char>(c.r / 2 + 100), c.g, c.b};
            unsigned char* p = px.data() + (size_t(y) * w + x) * 3;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return px;
}

inline ExifEntry* exifEntry(ExifData* ed, ExifIfd ifd, ExifTag tag) {
    ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
    if (e) return e;
    e = exif_entry_new();
    e->tag = tag;
    exif_content_add_entry(ed->ifd[ifd], e);
    exif_entry_initialize(e, tag);
    exif_entry_unref(e);
    return e;
}

inline void setAscii(ExifData* ed, ExifIfd ifd, ExifTag tag, const std::string& text) {
    ExifEntry* e = exif_content_get_entry(ed->ifd[ifd], tag);
    if (!e) {
        e = exif_entry_new();
        e->tag = tag;
        exif_content_add_entry(ed->ifd[ifd], e);
        exif_entry_unref(e);
    }
    free(e->data);
    e->format = EXIF_FORMAT_ASCII;
    e->components = text.size() + 1;
    e->size = static_cast<unsigned>(text.size() + 1);
    e->data = static_cast<unsigned char*>(malloc(e->size));
    std::memcpy(e->data, text.c_str(), e->size);
}

// The pixels to store for an EXIF orientation, so that the picture shows upright: `w` × `h` are
// the stored sizes (a turned one is shown `h` wide).
inline std::vector<unsigned char> storedScene(int w, int h, int orientation, Rgb tint, int seed) {
    const bool turned = orientation >= 5 && orientation <= 8;
    const int dw = turned ? h : w, dh = turned ? w : h;
    std::vector<unsigned char> shown = drawScene(dw, dh, tint, seed);
    if (orientation <= 1) return shown;
    std::vector<unsigned char> px(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x, sy = y;  // where the stored pixel (x, y) is shown
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = h - 1 - y; sy = x; break;
                case 7: sx = h - 1 - y; sy = w - 1 - x; break;
                case 8: sx = y; sy = w - 1 - x; break;
                default: break;
            }
            const unsigned char* from = shown.data() + (size_t(sy) * dw + sx) * 3;
            std::copy(from, from + 3, px.data() + (size_t(y) * w + x) * 3);
        }
    return px;
}

inline std::string jpegBytes(int w, int h, int orientation, const std::string& date, Rgb tint, int seed) {
    std::vector<unsigned char> px = storedScene(w, h, orientation, tint, seed);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    unsigned char* exif = nullptr;
    unsigned int exifSize = 0;
    ExifData* ed = orientation > 0 ? exif_data_new() : nullptr;
    if (ed) {
    exif_data_set_byte_order(ed, EXIF_BYTE_ORDER_INTEL);
    exif_data_set_data_type(ed, EXIF_DATA_TYPE_COMPRESSED);
    exif_data_fix(ed);
    exif_set_short(exifEntry(ed, EXIF_IFD_0, EXIF_TAG_ORIENTATION)->data, EXIF_BYTE_ORDER_INTEL,
                   static_cast<ExifShort>(orientation));
    setAscii(ed, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, date);
    exif_data_save_data(ed, &exif, &exifSize);
    exif_data_unref(ed);
    }
    if (exif) {
        jpeg_write_marker(&c, JPEG_APP0 + 1, exif, exifSize);
        free(exif);
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = px.data() + size_t(c.next_scanline) * w * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return out;
}

// Orientation 0 writes no EXIF block at all.
inline bool writeJpegFile(const std::string& path, int w, int h, int orientation, const std::string& date,
                          Rgb tint = {120, 180, 250}, int seed = 0) {
    std::string data = jpegBytes(w, h, orientation, date, tint, seed);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}


}  // namespace zestrel::testing
