#pragma once
// The in-process PNG palette compressor: turns 32-bit RGBA PNG files into palette PNGs (at most
// 256 colours, with alpha) through libimagequant.
//
// It is the command-line front end run in-process: `pngcompress_run` takes an argument vector
// (never a shell line), converts each input file and answers a status (0 success; see the
// PNGCOMPRESS_* values). Messages go to the process's standard error, as a command would print
// them; nothing in the app reads them. Runs are serialised: option parsing uses process state.
#include <cstdio>

#include "app/pngcompress/pngio.h"

struct liq_attr;
struct liq_image;

extern "C" {

enum {
    PNGCOMPRESS_SUCCESS = 0,
    PNGCOMPRESS_MISSING_ARGUMENT = 1,
    PNGCOMPRESS_READ_ERROR = 2,
    PNGCOMPRESS_INVALID_ARGUMENT = 4,
    PNGCOMPRESS_NOT_OVERWRITING_ERROR = 15,
    PNGCOMPRESS_CANT_WRITE_ERROR = 16,
    PNGCOMPRESS_OUT_OF_MEMORY_ERROR = 17,
    PNGCOMPRESS_WRONG_ARCHITECTURE = 18,
    PNGCOMPRESS_PNG_OUT_OF_MEMORY_ERROR = 24,
    PNGCOMPRESS_LIBPNG_FATAL_ERROR = 25,
    PNGCOMPRESS_LIBPNG_INIT_ERROR = 35,
    PNGCOMPRESS_TOO_LARGE_FILE = 98,
    PNGCOMPRESS_TOO_LOW_QUALITY = 99,
};

typedef void (*pngcompress_log_callback)(const liq_attr*, const char* message, void* user);

// The settings of one run; each file gets a copy with its own copy of the attribute set.
typedef struct {
    liq_attr* liq;
    liq_image* fixed_palette_image;   // from --map
    pngcompress_log_callback log_callback;
    void* log_callback_user_info;
    float floyd;
    const char* extension;            // NULL until chosen
    const char* output_file_path;
    int using_stdin, using_stdout, force, fast_compression, min_quality_limit, skip_if_larger,
        verbose;
} CompressOptions;

// Runs the compressor with "pngquant" and `path`: every setting keeps its default, and the
// result is written beside the input under the suffix "-fs8.png".
int pngcompress_path(const char* path);

// The whole front end: options, optional colour count, input files. `argv` may be rewritten in
// place (older single-dash options are replaced by their current forms).
int pngcompress_run(int argc, char* argv[]);

// Converts one file; `outname` is NULL when writing to standard output.
int pngcompress_one_file(const char* filename, const char* outname, CompressOptions* options);

// Reads a PNG (or standard input) and wraps its pixels as a quantiser image. Unless
// `keep_input_pixels`, the pixels move to the quantiser image and `input_image_png` forgets
// them.
int pngcompress_load(const liq_attr* options, const char* filename, int using_stdin,
                     PngRgbaImage* input_image_png, liq_image** liq_image_out,
                     int keep_input_pixels, int verbose);

// Writes exactly one of the two images to standard output, or to `outname` through a temporary
// file renamed on success, so an output file is either complete or absent.
int pngcompress_store(PngIndexedImage* output_image, PngRgbaImage* output_rgba,
                      const char* outname, const CompressOptions* options);

// Reads a --quality argument into `liq`'s quality range: "N" is 9N/10 to N, "-N" 0 to N, "N-"
// N to 100, "N-M" N to M. False for any other text or a range the quantiser refuses;
// `min_quality_limit` tells whether the minimum is above 0.
int pngcompress_parse_quality(const char* quality, liq_attr* liq, int* min_quality_limit);

}  // extern "C"
