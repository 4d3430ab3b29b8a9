#pragma once
// PNG reading and writing for the palette compressor, over libpng.
//
// Decodes any PNG into 8-bit RGBA with its gamma, colour marks and the ancillary chunks worth
// keeping, and writes a palette image (or, as a fallback, an RGBA image). Failures are reported
// as the compressor's status numbers; every libpng error is printed on standard error first and
// the process is never stopped.
//
// Buffers are malloc'd because the quantiser may take them over and free() them itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" {

// How the input described its colours and how the output has to describe them.
typedef enum {
    PNG_COLOR_MARK_NONE = 0,
    PNG_COLOR_MARK_SRGB,
    PNG_COLOR_MARK_GAMMA_ONLY,
} PngColorMark;

// One kept ancillary chunk. Lists are built by prepending: the head is the last chunk read.
typedef struct PngChunk {
    unsigned char name[5];   // 4 letters and a terminating zero
    unsigned char* data;     // copied bytes, NULL when the chunk is empty
    size_t size;
    unsigned char location;  // libpng's position flags (before PLTE, before IDAT, after IDAT)
    struct PngChunk* next;
} PngChunk;

typedef struct {
    uint32_t width, height;
    double gamma;            // 0.45455 for sRGB and when the file gives none
    size_t file_size;        // bytes read from the file
    unsigned char* pixels;   // width * height * 4 bytes (R, G, B, A), rows contiguous
    unsigned char** row_pointers;
    PngChunk* chunks;
    PngColorMark input_color;
    PngColorMark output_color;
} PngRgbaImage;

typedef struct {
    unsigned char r, g, b, a;
} PngPaletteEntry;

typedef struct {
    uint32_t width, height;
    double gamma;
    unsigned int num_palette;     // may exceed 256 only by mistake; the writer refuses it
    PngPaletteEntry palette[256];
    unsigned char* indices;       // one byte a pixel
    unsigned char** row_pointers;
    PngChunk* chunks;
    PngColorMark output_color;
    size_t maximum_file_size;     // 0: no limit
    int fast_compression;
} PngIndexedImage;

// The status numbers shared with the compressor.
enum {
    PNGIO_SUCCESS = 0,
    PNGIO_INVALID_ARGUMENT = 4,   // a palette of more than 256 entries
    PNGIO_CANT_WRITE = 16,
    PNGIO_OUT_OF_MEMORY = 24,     // reader set-up, image too large, pixel allocation
    PNGIO_LIBPNG_READ_ERROR = 25,
    PNGIO_LIBPNG_WRITE_ERROR = 35,
    PNGIO_TOO_LARGE_FILE = 98,
};

// Decodes the PNG read from `file` into `image` (which must be zeroed). Returns 0, 24 or 25;
// on failure `image` holds no pixels. Warnings are printed only when `verbose`.
int pngio_read_rgba(FILE* file, PngRgbaImage* image, int verbose);

// Writes a palette image to `file`. Returns 0, 4, 16, 35, or 98 when more bytes than
// `maximum_file_size` were written (the file is then complete but too large).
int pngio_write_indexed(FILE* file, const PngIndexedImage* image);

// Writes an RGBA image to `file`. Returns 0 or 35.
int pngio_write_rgba(FILE* file, const PngRgbaImage* image);

// Frees the buffers, the row table and the chunk list; the struct itself is left zeroed.
void pngio_free_rgba(PngRgbaImage* image);
void pngio_free_indexed(PngIndexedImage* image);
void pngio_free_chunks(PngChunk* chunks);

}  // extern "C"
