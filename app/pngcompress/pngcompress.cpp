// The palette compressor's front end: option parsing, the per-file loop, statuses and messages,
// and the conversion of one file through libimagequant.
#include "app/pngcompress/pngcompress.h"

#include <dlfcn.h>
#include <getopt.h>
#include <libimagequant.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Turns an argument vector into settings, then converts the named files one at a time. Options
// fill one settings record and a quantiser attribute set while they are scanned; the non-option
// arguments that follow are an optional colour count and the inputs. Each file works on a copy of
// the settings and goes through load, quantise, remap and store, and its status feeds the run's
// counters. One mutex covers the whole run, while the per-file functions take no lock of their
// own. Ownership of pixels and chunks moves between the structures along the way, so the order of
// the release calls matters.
const char* const kVersionText = "2.7.2 (June 2016)";
// This is 1/2.2. It is both the gamma given to the output and the value an input is compared with
// before a conversion is reported.
const double kSrgbGamma = 0.45455;

void verbosePrintf(const CompressOptions* options, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

// Does nothing until a callback is set, which the run does only for verbose output and only after
// option parsing. A message longer than 1023 characters is cut by vsnprintf.
void verbosePrintf(const CompressOptions* options, const char* fmt, ...) {
    if (!options->log_callback) {
        return;
    }
    char buf[1024];
    va_list va;
    va_start(va, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, va);
    va_end(va);
    options->log_callback(options->liq, buf, options->log_callback_user_info);
}

// Serves both as the quantiser's log callback and as the run's own, so the two kinds of message
// share one stream. Messages arrive without a line end, which is added here.
void logToStderr(const liq_attr*, const char* message, void*) {
    std::fprintf(stderr, "%s\n", message);
}

// Returns a pointer into the argument, not a copy: "a/b.png" gives "b.png", and a name without a
// slash comes back whole.
const char* fileNameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void printFullVersion(FILE* fd) {
    std::fprintf(fd,
                 "pngquant, %s, compressor of the Zestrel app.\n"
                 "   WARNING: this is a DEBUG (slow) version.\n"
                 "   Compiled with no support for color profiles. Using libpng %s.\n\n",
                 kVersionText, png_get_libpng_ver(nullptr));
}

void printUsage(FILE* fd) {
    static const char* const lines[] = {
        "usage:  pngquant [options] [ncolors] -- pngfile [pngfile ...]",
        "        pngquant [options] [ncolors] - >stdout <stdin",
        "",
        "options:",
        "  --force           overwrite existing output files (synonym: -f)",
        "  --skip-if-larger  only save converted files if they're smaller than original",
        "  --output file     destination file path to use instead of --ext (synonym: -o)",
        "  --ext new.png     set custom suffix/extension for output filenames",
        "  --quality min-max don't save below min, use fewer colors below max (0-100)",
        "  --speed N         speed/quality trade-off. 1=slow, 3=default, 11=fast & rough",
        "  --nofs            disable Floyd-Steinberg dithering",
        "  --posterize N     output lower-precision color (e.g. for ARGB4444 output)",
        "  --verbose         print status messages (synonym: -v)",
        "",
        "Quantizes one or more 32-bit RGBA PNGs to 8-bit (or smaller) RGBA-palette.",
        "The output filename is the same as the input name except that",
        "it ends in \"-fs8.png\", \"-or8.png\" or your custom extension (unless the",
        "input is stdin, in which case the quantized image will go to stdout).",
        "The default behavior if the output file exists is to skip the conversion;",
        "use --force to overwrite. See man page for full list of options.",
    };
    for (const char* line : lines) {
        std::fprintf(fd, "%s\n", line);
    }
}

// Whole-argument integer parse; false for empty text, trailing characters or overflow.
bool parseInt(const char* text, long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so a stale ERANGE would make
    // a good number fail.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    *out = v;
    return true;
}

// A sign fails the test, so "-" remains available as the name for standard input, and "256.png"
// remains a file name.
bool allDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    return true;
}

}  // namespace

// The first strtol stops at the character after the leading number, and that character selects the
// form. The result parameter is written only when everything has been accepted, so a failed parse
// leaves it as it was.
extern "C" int pngcompress_parse_quality(const char* quality, liq_attr* liq, int* minQualityLimit) {
    char* end = nullptr;
    errno = 0;
    long first = std::strtol(quality, &end, 10);
    if (end == quality || errno == ERANGE) return false;
    long limit, target;
    if (*end == '\0') {
        // For "-80" strtol takes the dash as a sign and yields -80, so a negative first number
        // means that only a maximum was given: limit 0, target 80.
        if (first < 0) {
            limit = 0;
            target = -first;
        } else {
            target = first;
            // Integer division rounds down: "75" gives a limit of 675 / 10 = 67 and a target of
            // 75.
            limit = first * 9 / 10;
        }
    } else if (*end == '-' && end[1] == '\0') {
        limit = first;
        // A digit must follow the dash. strtol would otherwise also accept a sign or spaces there,
        // and "60--80" would get through instead of reaching the refusal below.
        target = 100;
    } else if (*end == '-' && end[1] >= '0' && end[1] <= '9') {
        const char* second = end + 1;
        errno = 0;
        target = std::strtol(second, &end, 10);
        if (*end != '\0' || errno == ERANGE) return false;
        limit = first;
    } else {
        return false;
    }
    // The values are still long here; checking them against the 32-bit range first keeps the casts
    // to int from changing a huge number into an acceptable one. The 0-100 range and the order of
    // the two are left to liq_set_quality.
    if (limit < INT32_MIN || limit > INT32_MAX || target < INT32_MIN || target > INT32_MAX) return false;
    if (liq_set_quality(liq, int(limit), int(target)) != LIQ_OK) return false;
    *minQualityLimit = limit > 0;
    return true;
}

namespace {

// "dir/photo.png" with "-fs8.png" gives "dir/photo-fs8.png". Only the all-lower and all-upper
// spellings are removed; any other ending stays and the suffix is added after it.
std::string addFilenameExtension(const char* filename, const char* extension) {
    std::string name(filename);
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        if (tail == ".png" || tail == ".PNG") {
            name.resize(name.size() - 4);
        }
    }
    return name + extension;
}

// True for anything stat can reach, directories included; any stat failure counts as absent.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Older single-dash spellings, rewritten in place before parsing.
void fixObsoleteOptions(int argc, char* argv[]) {
    // These spellings have to be replaced before getopt_long sees them, because it reads a single
    // dash as a group of short options: "-fs" would mean force plus a speed that needs a value,
    // and "-speed" would be a speed of "peed".
    static const char* const renames[][2] = {
        {"-fs", "--floyd=1"},     {"-floyd", "--floyd=1"}, {"-nofs", "--ordered"},
        {"-nofloyd", "--ordered"}, {"-ordered", "--ordered"}, {"-force", "--force"},
        {"-noforce", "--no-force"}, {"-verbose", "--verbose"}, {"-noquiet", "--verbose"},
        {"-quiet", "--quiet"},    {"-noverbose", "--quiet"}, {"-help", "--help"},
        {"-version", "--version"}, {"-ext", "--ext"},        {"-speed", "--speed"},
    };
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') continue;
        // The first argument that starts with two dashes ends the rewriting, so older spellings
        // after it stay as they are.
        if (argv[i][1] == '-') break;
        for (const auto& r : renames) {
            if (std::strcmp(argv[i], r[0]) == 0) {
                std::fprintf(stderr, "  warning: option '%s' has been replaced with '%s'.\n", r[0], r[1]);
                // The argument vector now points at a string literal, which lives as long as the
                // process. Its characters must not be modified, which is why the const has to be
                // cast away here.
                argv[i] = const_cast<char*>(r[1]);
                break;
            }
        }
    }
}

// Codes for long options that have no short letter. They start at 1 and stay far below the
// character codes of the letters, so both kinds can share one switch.
enum {
    arg_floyd = 1,
    arg_ordered,
    arg_ext,
    arg_no_force,
    arg_iebug,
    arg_transbug,
    arg_map,
    arg_posterize,
    arg_skip_larger,
};

// With a null flag field getopt_long returns the last field, so "--force" and "-f" reach the same
// case. Two names may share a code, as "ordered" and "nofs" do, and the all-zero entry ends the
// table.
const struct option kLongOptions[] = {
    {"verbose", no_argument, nullptr, 'v'},
    {"quiet", no_argument, nullptr, 'q'},
    {"force", no_argument, nullptr, 'f'},
    {"no-force", no_argument, nullptr, arg_no_force},
    {"floyd", optional_argument, nullptr, arg_floyd},
    {"ordered", no_argument, nullptr, arg_ordered},
    {"nofs", no_argument, nullptr, arg_ordered},
    {"iebug", no_argument, nullptr, arg_iebug},
    {"transbug", no_argument, nullptr, arg_transbug},
    {"ext", required_argument, nullptr, arg_ext},
    {"skip-if-larger", no_argument, nullptr, arg_skip_larger},
    {"output", required_argument, nullptr, 'o'},
    {"speed", required_argument, nullptr, 's'},
    {"quality", required_argument, nullptr, 'Q'},
    {"posterize", required_argument, nullptr, arg_posterize},
    {"map", required_argument, nullptr, arg_map},
    {"version", no_argument, nullptr, 'V'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Everything one run owns; released on every way out of the run.
struct RunState {
    // The empty braces zero every pointer, so the destructor can run correctly however early the
    // run returns.
    CompressOptions options{};
    PngRgbaImage fixedPaletteRgba{};  // the --map pixels, which the fixed palette image uses
    ~RunState() {
        // The image goes before its pixels because it was created over rows that it doesn't own.
        if (options.fixed_palette_image) liq_image_destroy(options.fixed_palette_image);
        pngio_free_rgba(&fixedPaletteRgba);
        if (options.liq) liq_attr_destroy(options.liq);
    }
};

// When the quantiser runs its loops on an OpenMP team, the team is sized, for the run, to the
// processors the machine's load leaves free (OpenMP's dynamic adjustment). A full team on a busy
// machine spends its time at barriers waiting for members that are not running: a run took ten
// times as long as with one thread. The result does not depend on the team's size. The calls are
// looked up at run time, so nothing changes when the library has no OpenMP. An OMP_DYNAMIC in the
// environment is the caller's choice and is left as it is (a benchmark asks for a fixed team).
class LoadSizedThreadTeam {
public:
    LoadSizedThreadTeam()
        : set_(reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_dynamic"))),
          get_(reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_dynamic"))) {
        // Clearing this one pointer turns off the destructor's restore as well as the call below.
        // Both functions must be found before either is used, since a setting that can't be read
        // couldn't be put back.
        if (std::getenv("OMP_DYNAMIC")) set_ = nullptr;
        if (!set_ || !get_) return;
        previous_ = get_();
        set_(1);
    }
    ~LoadSizedThreadTeam() {
        if (set_ && get_) set_(previous_);
    }
    LoadSizedThreadTeam(const LoadSizedThreadTeam&) = delete;
    LoadSizedThreadTeam& operator=(const LoadSizedThreadTeam&) = delete;

private:
    void (*set_)(int);
    int (*get_)();
    int previous_ = 0;
};

// Option parsing uses getopt's process-wide state.
std::mutex& runMutex() {
    // A local static is constructed on first use, and C++ makes that safe when several threads
    // arrive together. The mutex isn't recursive, so a run must not start another run on its own
    // thread.
    static std::mutex m;
    return m;
}

// Sizes the output from the input image and points each row into one block of width × height
// bytes, one byte per index. On failure whatever was allocated stays in `out`; the caller releases
// it with pngio_free_indexed in either case.
int prepareOutputImage(liq_result* result, liq_image* inputImage, PngIndexedImage* out) {
    out->width = uint32_t(liq_image_get_width(inputImage));
    out->height = uint32_t(liq_image_get_height(inputImage));
    out->gamma = liq_get_output_gamma(result);
    // Widening before the multiplication keeps the product from wrapping at 32 bits.
    size_t size = size_t(out->width) * out->height;
    // malloc(0) may return null, which the test below would take for a lack of memory; asking for
    // at least one byte avoids that.
    out->indices = static_cast<unsigned char*>(std::malloc(size ? size : 1));
    out->row_pointers = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * (out->height ? out->height : 1)));
    if (!out->indices || !out->row_pointers) {
        return PNGCOMPRESS_OUT_OF_MEMORY_ERROR;
    }
    for (uint32_t y = 0; y < out->height; ++y) {
        out->row_pointers[y] = out->indices + size_t(y) * out->width;
    }
    return PNGCOMPRESS_SUCCESS;
}

// Copies the colours out because the palette belongs to the result, which is destroyed before the
// file is written. It is called after remapping, since the quantiser may still refine the palette
// during that step.
void setPalette(liq_result* result, PngIndexedImage* out) {
    const liq_palette* palette = liq_get_palette(result);
    out->num_palette = palette->count;
    for (unsigned int i = 0; i < palette->count && i < 256; ++i) {
        out->palette[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b,
                           palette->entries[i].a};
    }
}

}  // namespace

extern "C" {

int pngcompress_path(const char* path) {
    // Local strings provide the writable characters that an argument vector has, and they outlive
    // the call. A null path becomes an empty file name.
    std::string program = "pngquant";
    std::string file = path ? path : "";
    std::vector<char*> argv = {&program[0], &file[0], nullptr};
    return pngcompress_run(2, argv.data());
}

int pngcompress_run(int argc, char* argv[]) {
    // The lock is declared first so that it is released last: the run's state is freed and the
    // thread setting restored before another run can begin.
    std::lock_guard<std::mutex> lock(runMutex());
    LoadSizedThreadTeam team;
    RunState state;
    CompressOptions& options = state.options;
    options.floyd = 1.f;
    options.liq = liq_attr_create();
    if (!options.liq) {
        std::fputs("SSE-capable CPU is required for this build.\n", stderr);
        return PNGCOMPRESS_WRONG_ARCHITECTURE;
    }
    // The in-process default is speed 3 (the library's own default may differ).
    liq_set_speed(options.liq, 3);

    fixObsoleteOptions(argc, argv);

    optind = 0;  // glibc: start the scan afresh on every run
    int opt;
    // Options take effect in the order given, so the later of "--force" and "--no-force" wins.
    // glibc moves the other arguments behind the options as it scans, which leaves optind at the
    // first of them when the loop ends.
    while ((opt = getopt_long(argc, argv, "Vvqfhs:Q:o:", kLongOptions, nullptr)) != -1) {
        switch (opt) {
        case 'v': options.verbose = 1; break;
        case 'q': options.verbose = 0; break;
        case 'f': options.force = 1; break;
        case arg_no_force: options.force = 0; break;
        case arg_floyd: {
            double floyd = 1;
            // An optional argument is seen only in the "--floyd=0.5" form; a bare "--floyd" leaves
            // optarg null and means full strength.
            if (optarg) {
                char* end = nullptr;
                floyd = std::strtod(optarg, &end);
                // Unparsable text becomes -1, so it fails the same range test as a number that is
                // too small.
                if (end == optarg || *end != '\0') floyd = -1;
            }
            // The negated form also refuses NaN, which strtod can return for "nan" and for which
            // both comparisons are false.
            if (!(floyd >= 0 && floyd <= 1)) {
                std::fputs("--floyd argument must be in 0..1 range\n", stderr);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            options.floyd = float(floyd);
            break;
        }
        case arg_ordered: options.floyd = 0; break;
        case arg_iebug:
            liq_set_min_opacity(options.liq, 238);
            std::fputs("  warning: the workaround for IE6 is deprecated\n", stderr);
            break;
        case arg_transbug: liq_set_last_index_transparent(options.liq, true); break;
        // The pointer refers to the argument's own characters, so the argument strings must
        // outlive the run.
        case arg_ext: options.extension = optarg; break;
        case arg_skip_larger: options.skip_if_larger = 1; break;
        case 'o':
            if (options.output_file_path) {
                std::fputs("--output option can be used only once\n", stderr);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            options.output_file_path = optarg;
            break;
        case 's': {
            long speed = 0;
            if (!parseInt(optarg, &speed) || speed < 1 || speed > 11) {
                std::fputs("Speed should be between 1 (slow) and 11 (fast).\n", stderr);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            // The quantiser's scale ends at 10. Speed 11 is therefore passed on as 10 with
            // dithering off, and both 10 and 11 also choose the fast zlib setting.
            if (speed >= 10) options.fast_compression = 1;
            if (speed == 11) {
                options.floyd = 0;
                speed = 10;
            }
            if (liq_set_speed(options.liq, int(speed)) != LIQ_OK) {
                std::fputs("Speed should be between 1 (slow) and 11 (fast).\n", stderr);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            break;
        }
        case 'Q':
            if (!pngcompress_parse_quality(optarg, options.liq, &options.min_quality_limit)) {
                std::fputs("Quality should be in format min-max where min and max are numbers in range 0-100.\n", stderr);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            break;
        case arg_posterize: {
            long bits = -1;
            if (!parseInt(optarg, &bits) || bits < 0 || bits > 4 ||
                liq_set_min_posterization(options.liq, int(bits)) != LIQ_OK) {
                std::fputs("Posterization should be number of bits in range 0-4.\n", stderr);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            break;
        }
        // The map is loaded and quantised right here, during the scan, so it uses the attributes
        // set by the options before it and not those that come later.
        case arg_map: {
            // The pixels stay ours: the fixed palette image is quantised again for every input.
            PngRgbaImage mapRgba{};
            liq_image* mapImage = nullptr;
            if (pngcompress_load(options.liq, optarg, 0, &mapRgba, &mapImage, 1, 0) != 0) {
                if (mapImage) liq_image_destroy(mapImage);
                pngio_free_rgba(&mapRgba);
                std::fprintf(stderr, "  error: unable to load %s", optarg);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            liq_result* mapResult = nullptr;
            if (liq_image_quantize(mapImage, options.liq, &mapResult) != LIQ_OK || !mapResult) {
                liq_image_destroy(mapImage);
                pngio_free_rgba(&mapRgba);
                std::fprintf(stderr, "  error: unable to read colors from %s", optarg);
                return PNGCOMPRESS_INVALID_ARGUMENT;
            }
            const liq_palette* palette = liq_get_palette(mapResult);
            // Adding the map's own colours as fixed ones makes each later quantisation of this
            // image keep them, so every input is mapped to the same colours.
            for (unsigned int i = 0; i < palette->count; ++i) {
                liq_image_add_fixed_color(mapImage, palette->entries[i]);
            }
            liq_result_destroy(mapResult);
            // A second --map replaces the first. The old image is released before the pixels it
            // refers to.
            if (options.fixed_palette_image) liq_image_destroy(options.fixed_palette_image);
            pngio_free_rgba(&state.fixedPaletteRgba);
            options.fixed_palette_image = mapImage;
            // The plain struct copy hands the pixels over to the run's state; the local has no
            // destructor, so they are released once.
            state.fixedPaletteRgba = mapRgba;
            break;
        }
        case 'V':
            std::printf("%s\n", kVersionText);
            return PNGCOMPRESS_SUCCESS;
        case 'h':
            printFullVersion(stdout);
            printUsage(stdout);
            return PNGCOMPRESS_SUCCESS;
        default:
            // getopt_long has already printed its own message about an unknown option or a missing
            // value.
            return PNGCOMPRESS_INVALID_ARGUMENT;
        }
    }

    int argn = optind;
    if (argn >= argc) {
        // A call with no arguments at all gets the version banner; one that had options but no
        // input gets the error. Both then print the usage text.
        if (argn > 1) {
            std::fputs("No input files specified.\n", stderr);
        } else {
            printFullVersion(stderr);
        }
        printUsage(stderr);
        return PNGCOMPRESS_MISSING_ARGUMENT;
    }

    if (options.verbose) {
        // Installed after the scan, so the last of -v and -q decides, and work done for --map
        // isn't logged.
        liq_set_log_callback(options.liq, logToStderr, nullptr);
        options.log_callback = logToStderr;
    }

    // A first argument made only of digits is taken as the colour count, not as a file.
    if (allDigits(argv[argn])) {
        const char* digits = argv[argn];
        // Longer digit strings are replaced by an out-of-range number so that atol can't overflow.
        // Length counts leading zeros: "000256" is accepted as 256, while "0000256" is refused.
        long colors = std::strlen(digits) > 6 ? 100000 : std::atol(digits);
        if (colors < 2 || colors > 256 || liq_set_max_colors(options.liq, int(colors)) != LIQ_OK) {
            std::fputs("Number of colors must be between 2 and 256.\n", stderr);
            return PNGCOMPRESS_INVALID_ARGUMENT;
        }
        ++argn;
    }

    if (options.extension && options.output_file_path) {
        std::fputs("--ext and --output options can't be used at the same time\n", stderr);
        return PNGCOMPRESS_INVALID_ARGUMENT;
    }
    // The default suffix has to wait for the end of the scan, because --ordered, --floyd and speed
    // 11 all change the dithering level it depends on.
    if (!options.extension) {
        options.extension = options.floyd > 0 ? "-fs8.png" : "-or8.png";
    }

    std::vector<const char*> files;
    // A colour count with nothing after it also selects standard input; a command line with no
    // arguments left was refused earlier. "stdin" is then only a label for messages, and the data
    // goes to standard output unless --output names a file.
    if (argn == argc || (argn == argc - 1 && std::strcmp(argv[argn], "-") == 0)) {
        options.using_stdin = 1;
        options.using_stdout = options.output_file_path == nullptr;
        files.push_back("stdin");
    } else {
        files.assign(argv + argn, argv + argc);
    }
    if (options.output_file_path && files.size() > 1) {
        std::fputs("Only one input file is allowed when --output is used\n", stderr);
        return PNGCOMPRESS_INVALID_ARGUMENT;
    }

    int latestError = 0, errorCount = 0, skippedCount = 0, fileCount = 0;
    for (const char* filename : files) {
        // The copy is shallow: every file shares the fixed palette image and the option strings.
        // Only the attribute set is duplicated, and only that duplicate is destroyed at the end of
        // the pass.
        CompressOptions opts = options;
        opts.liq = liq_attr_copy(options.liq);
        int retval = 0;
        if (!opts.liq) {
            retval = PNGCOMPRESS_OUT_OF_MEMORY_ERROR;
        } else {
            std::string outname;
            if (!opts.using_stdout) {
                outname = opts.output_file_path ? std::string(opts.output_file_path)
                                                : addFilenameExtension(filename, opts.extension);
                // Checked before any decoding, so a refused file costs only a stat call.
                if (!opts.force && fileExists(outname)) {
                    std::fprintf(stderr, "  error: '%s' exists; not overwriting\n", outname.c_str());
                    retval = PNGCOMPRESS_NOT_OVERWRITING_ERROR;
                }
            }
            if (!retval) {
                retval = pngcompress_one_file(filename, opts.using_stdout ? nullptr : outname.c_str(), &opts);
            }
            liq_attr_destroy(opts.liq);
        }
        if (retval) {
            // The last failure wins and later successes don't clear it: statuses 2, 0 and 99 make
            // the run return 99, with one error and one skipped file.
            latestError = retval;
            if (retval == PNGCOMPRESS_TOO_LARGE_FILE || retval == PNGCOMPRESS_TOO_LOW_QUALITY) {
                ++skippedCount;
            } else {
                ++errorCount;
            }
        }
        ++fileCount;
    }

    auto plural = [](int n) { return n == 1 ? "" : "s"; };
    if (errorCount) {
        // The summary uses the run's own settings, because the per-file attribute sets have been
        // destroyed by now.
        verbosePrintf(&options, "There were errors quantizing %d file%s out of a total of %d file%s.",
                      errorCount, plural(errorCount), fileCount, plural(fileCount));
    }
    if (skippedCount) {
        verbosePrintf(&options, "Skipped %d file%s out of a total of %d file%s.", skippedCount,
                      plural(skippedCount), fileCount, plural(fileCount));
    }
    if (!skippedCount && !errorCount) {
        verbosePrintf(&options, "No errors detected while quantizing %d image%s.", fileCount,
                      plural(fileCount));
    }
    return latestError;
}

// Each step runs only while the status is 0, and all paths meet at the release calls at the end.
// This function doesn't check for an existing output; the run does that first.
int pngcompress_one_file(const char* filename, const char* outname, CompressOptions* options) {
    verbosePrintf(options, "%s:", filename);

    PngRgbaImage input{};
    PngIndexedImage output{};
    liq_image* inputImage = nullptr;
    // Kept pixels remain readable in `input` after quantising, which the truecolour fallback
    // further down depends on. Otherwise they are handed to the quantiser image.
    const int keepInputPixels =
        options->skip_if_larger || (options->using_stdout && options->min_quality_limit);

    int retval = pngcompress_load(options->liq, filename, options->using_stdin, &input, &inputImage,
                                  keepInputPixels, options->verbose);
    if (!retval) {
        // Rounds up to whole kilobytes: 1500 bytes are reported as 2KB.
        verbosePrintf(options, "  read %luKB file", (unsigned long)((input.file_size + 1023) / 1024));
        if (input.input_color == PNG_COLOR_MARK_SRGB) {
            verbosePrintf(options, "  passing sRGB tag from the input");
        } else if (std::fabs(input.gamma - kSrgbGamma) > 0.00001) {
            // Files store the encoding exponent, so its inverse is shown: 0.55556 appears as 1.8.
            // The reader stores only positive gammas, so the division is defined.
            verbosePrintf(options, "  converted image from gamma %2.1f to gamma 2.2", 1.0 / input.gamma);
        }

        // Stands in when the quantiser can't give an error figure (a negative value), so that the
        // size limit below still has a quality to work with.
        int quality = 90;
        liq_result* remap = nullptr;
        liq_error err = liq_image_quantize(
            options->fixed_palette_image ? options->fixed_palette_image : inputImage, options->liq, &remap);
        if (err == LIQ_OK && remap) {
            // Must come before prepareOutputImage, which reads the output gamma back from the
            // result, and before the remapping, which uses it.
            liq_set_output_gamma(remap, kSrgbGamma);
            liq_set_dithering_level(remap, options->floyd);
            retval = prepareOutputImage(remap, inputImage, &output);
            if (!retval && liq_write_remapped_image_rows(remap, inputImage, output.row_pointers) != LIQ_OK) {
                retval = PNGCOMPRESS_OUT_OF_MEMORY_ERROR;
            }
            if (!retval) {
                setPalette(remap, &output);
                double error = liq_get_quantization_error(remap);
                if (error >= 0) {
                    quality = liq_get_quantization_quality(remap);
                    verbosePrintf(options, "  mapped image to new colors...MSE=%.3f (Q=%d)", error, quality);
                }
            }
            liq_result_destroy(remap);
        } else {
            // Every failure other than lack of memory is reported as too low a quality, which the
            // run counts as skipped rather than as an error.
            retval = err == LIQ_OUT_OF_MEMORY ? PNGCOMPRESS_OUT_OF_MEMORY_ERROR : PNGCOMPRESS_TOO_LOW_QUALITY;
        }

        if (!retval) {
            if (options->skip_if_larger) {
                // The lower the quality, the more the file has to shrink: quality 80 allows
                // 0.8^1.5, about 0.716 of the input size, and quality 50 would give 0.354 but is
                // held at 0.5. Taking one byte off the input size means that even at quality 100 a
                // file of equal size is too large. Without this option the limit stays 0, which
                // the writer reads as no limit.
                double factor = std::max(0.5, std::pow(quality / 100.0, 1.5));
                output.maximum_file_size = size_t(double(input.file_size - 1) * factor);
            }
            output.fast_compression = options->fast_compression;
            output.chunks = input.chunks;
            // The chunk list now belongs to the output. Without this both release calls at the end
            // would free it.
            input.chunks = nullptr;
            output.output_color = input.output_color;
            retval = pngcompress_store(&output, nullptr, outname, options);
            if (retval == PNGCOMPRESS_TOO_LARGE_FILE) {
                verbosePrintf(options, "  file exceeded expected size of %luKB",
                              (unsigned long)((output.maximum_file_size + 1023) / 1024));
            }
        }
    }

    if (keepInputPixels && input.pixels && options->using_stdout &&
        (retval == PNGCOMPRESS_TOO_LARGE_FILE || retval == PNGCOMPRESS_TOO_LOW_QUALITY)) {
        int writeRetval = pngcompress_store(nullptr, &input, outname, options);
        // A successful fallback write leaves the status alone, so the run still counts the file as
        // skipped; only a failed write replaces it.
        if (writeRetval) retval = writeRetval;
    }

    // When the pixels were kept, the image still refers to rows held by `input`, so it goes first.
    // When they were handed over, the image frees them itself and the pointers in `input` are
    // already null.
    if (inputImage) liq_image_destroy(inputImage);
    pngio_free_rgba(&input);
    pngio_free_indexed(&output);
    return retval;
}

int pngcompress_load(const liq_attr* options, const char* filename, int using_stdin,
                     PngRgbaImage* input_image_png, liq_image** liq_image_out,
                     int keep_input_pixels, int verbose) {
    // Standard input is used as it stands and left open afterwards; only a file opened here is
    // closed here.
    FILE* file = using_stdin ? stdin : std::fopen(filename, "rb");
    if (!file) {
        std::fprintf(stderr, "  error: cannot open %s for reading\n", filename);
        return PNGCOMPRESS_READ_ERROR;
    }
    int retval = pngio_read_rgba(file, input_image_png, verbose);
    if (!using_stdin) std::fclose(file);
    if (retval) {
        std::fprintf(stderr, "  error: cannot decode image %s\n", using_stdin ? "from stdin" : fileNameOf(filename));
        return retval;
    }
    *liq_image_out = liq_image_create_rgba_rows(options, reinterpret_cast<void**>(input_image_png->row_pointers),
                                                int(input_image_png->width), int(input_image_png->height),
                                                input_image_png->gamma);
    if (!*liq_image_out) {
        return PNGCOMPRESS_OUT_OF_MEMORY_ERROR;
    }
    if (!keep_input_pixels) {
        // The quantiser will free both blocks itself, which requires the pixels to be one malloc'd
        // block, as the reader allocates them. If this call fails, the pointers stay in
        // `input_image_png` while the image already exists, so the caller must release both even
        // after an error.
        if (liq_image_set_memory_ownership(*liq_image_out, LIQ_OWN_ROWS | LIQ_OWN_PIXELS) != LIQ_OK) {
            return PNGCOMPRESS_OUT_OF_MEMORY_ERROR;
        }
        // From here on the quantiser image is the only owner; clearing the pointers prevents a
        // second free.
        input_image_png->row_pointers = nullptr;
        input_image_png->pixels = nullptr;
    }
    return PNGCOMPRESS_SUCCESS;
}

int pngcompress_store(PngIndexedImage* output_image, PngRgbaImage* output_rgba,
                      const char* outname, const CompressOptions* options) {
    int retval = 0;
    if (options->using_stdout) {
        if (output_image) {
            verbosePrintf(options, "  writing %d-color image to stdout", int(output_image->num_palette));
            retval = pngio_write_indexed(stdout, output_image);
        } else {
            verbosePrintf(options, "  writing truecolor image to stdout");
            retval = pngio_write_rgba(stdout, output_rgba);
        }
        // Pushes out what stdio still buffers, so the image has left the process's buffer before
        // the next step.
        std::fflush(stdout);
    } else {
        // The temporary file sits in the same directory as the target, so the rename stays within
        // one file system and replaces an older output in a single step.
        const std::string tempName = std::string(outname) + ".tmp";
        FILE* file = std::fopen(tempName.c_str(), "wb");
        if (!file) {
            std::fprintf(stderr, "  error: cannot open '%s' for writing\n", tempName.c_str());
            return PNGCOMPRESS_CANT_WRITE_ERROR;
        }
        if (output_image) {
            verbosePrintf(options, "  writing %d-color image as %s", int(output_image->num_palette), fileNameOf(outname));
            retval = pngio_write_indexed(file, output_image);
        } else {
            verbosePrintf(options, "  writing truecolor image as %s", fileNameOf(outname));
            retval = pngio_write_rgba(file, output_rgba);
        }
        // Buffered data may reach the disk only at close, so a full disk can first show up here.
        // This has to be known before the rename, and an earlier status is kept in preference to
        // this one.
        if (std::fclose(file) != 0 && !retval) {
            retval = PNGCOMPRESS_CANT_WRITE_ERROR;
        }
        if (!retval && std::rename(tempName.c_str(), outname) != 0) {
            retval = PNGCOMPRESS_CANT_WRITE_ERROR;
        }
        // Covers a failed write, a failed rename and a file over the size limit alike; an output
        // that existed before is left untouched.
        if (retval) {
            ::unlink(tempName.c_str());
        }
    }
    // Exceeding the size limit is an expected outcome that the caller reports itself, so no error
    // is printed for it.
    if (retval && retval != PNGCOMPRESS_TOO_LARGE_FILE) {
        std::fprintf(stderr, "  error: failed writing image to %s (%d)\n",
                     options->using_stdout ? "stdout" : outname, retval);
    }
    return retval;
}

}  // extern "C"
