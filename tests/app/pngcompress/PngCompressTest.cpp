/*
 * Runs the PNG compressor inside the test process, on small pictures generated in a temporary
 * folder, and judges it by its exit status, its printed text and the files it leaves. Most tests
 * write an input with `photo` or a `Spec`, pass an argument list through `run` or a hand-built
 * argv, then read the result back as chunks, bytes or pixels. Folder listings are compared whole
 * where a run must leave nothing extra behind. Standard output and error are captured for the
 * whole process, so each capture has to end before the next one starts.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libimagequant.h>

#include <filesystem>
#include <initializer_list>
#include <set>

#include "app/pngcompress/pngcompress.h"
#include "tests/app/pngcompress/PngFixtures.h"

using namespace pngfix;

namespace {

struct RunResult {
    int status;
    // `run` fills this struct by position, with error text before output text. Both are strings,
    // so swapping the two fields would still compile but exchange the streams.
    std::string err;
    std::string out;
};

// Runs the compressor with "pngquant" followed by `args`, capturing what it prints.
RunResult run(std::initializer_list<std::string> args) {
    std::vector<std::string> storage = {"pngquant"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into `storage`, so it must be complete before they are taken and outlive
    // the call. Adding a string later could move the others.
    for (auto& s : storage) argv.push_back(&s[0]);
    // The closing null follows the C convention for argv and is not counted, which is why the call
    // below passes the size of `storage`.
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int status = pngcompress_run(int(storage.size()), argv.data());
    // Text still in the stdio buffer has to go out while the capture is on, so that it ends up in
    // `out`.
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {status, err, out};
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Returns the full path of the written picture. Level 0 stores the pixels without compression,
// which gives a large input on purpose.
std::string photo(const TempDir& dir, const std::string& name, uint32_t w = 64, uint32_t h = 48, int level = 1) {
    Spec shape;
    shape.compressionLevel = level;
    shape.width = w;
    shape.height = h;
    std::string path = dir.file(name);
    writeFile(path, shape);
    return path;
}

}  // namespace

TEST(PngCompress, PathWritesAPaletteFileBesideTheInputAndRefusesToOverwriteIt) {
    TempDir dir;
    std::string in = photo(dir, "a.png");
    testing::internal::CaptureStderr();
    int status = pngcompress_path(in.c_str());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0);
    // The listing is in name order, where '-' comes before '.', so the output stands ahead of its
    // input.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a-fs8.png", "a.png"}));

    auto bytes = readBytes(dir.file("a-fs8.png"));
    auto chunks = chunksOf(bytes);
    ASSERT_FALSE(chunks.empty());
    // The first chunk of a PNG is IHDR: four bytes of width, four of height and one of bit depth
    // put the colour type at offset 9.
    EXPECT_EQ(chunks[0].data[9], PNG_COLOR_TYPE_PALETTE);
    EXPECT_LE(findChunk(chunks, "PLTE")->data.size(), 256u * 3);

    // The palette picture is close to the original.
    FILE* fa = std::fopen(in.c_str(), "rb");
    FILE* fb = std::fopen(dir.file("a-fs8.png").c_str(), "rb");
    PngRgbaImage original{}, palette{};
    ASSERT_EQ(pngio_read_rgba(fa, &original, 0), 0);
    ASSERT_EQ(pngio_read_rgba(fb, &palette, 0), 0);
    std::fclose(fa);
    std::fclose(fb);
    double sum = 0;
    size_t n = size_t(original.width) * original.height * 4;
    // Averages the absolute difference over every channel of every pixel, alpha included. The
    // limit of 6 on a scale of 255 leaves room for dithering and palette rounding.
    for (size_t i = 0; i < n; ++i) sum += std::abs(int(original.pixels[i]) - int(palette.pixels[i]));
    EXPECT_LT(sum / double(n), 6.0);
    pngio_free_rgba(&original);
    pngio_free_rgba(&palette);

    // Without `--force` an existing output is refused, and the listing below shows that the
    // refused run leaves no partial file.
    RunResult again = run({in});
    EXPECT_EQ(again.status, PNGCOMPRESS_NOT_OVERWRITING_ERROR);
    EXPECT_EQ(again.err, "  error: '" + dir.file("a-fs8.png") + "' exists; not overwriting\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a-fs8.png", "a.png"}));
}

TEST(PngCompress, OutputNamesFollowTheSuffixRules) {
    TempDir dir;
    // A final .png is cut off whatever its case, but one inside the name stays, so s.png.bak only
    // gets the suffix added. The suffix is -fs8 with dithering and -or8 without it; speed 11 turns
    // dithering off while speed 10 keeps it. `--ext` replaces the suffix and `-o` the whole name.
    const struct {
        std::vector<std::string> options;
        std::string input, output;
    } cases[] = {
        {{}, "x.PNG", "x-fs8.png"},
        {{}, "photo", "photo-fs8.png"},
        {{}, "s.png.bak", "s.png.bak-fs8.png"},
        {{"--ordered"}, "o.png", "o-or8.png"},
        {{"--speed", "11"}, "fast.png", "fast-or8.png"},
        {{"--speed", "10"}, "ten.png", "ten-fs8.png"},
        {{"--ext", ".small.png"}, "e.png", "e.small.png"},
        {{"-nofs"}, "old.png", "old-or8.png"},
        {{"-o", "chosen.png"}, "given.png", "chosen.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::string in = photo(dir, c.input, 16, 16);
        std::vector<std::string> storage = {"pngquant"};
        // The chosen output name is moved into the temporary folder, otherwise the file would land
        // in the working directory.
        for (auto o : c.options) storage.push_back(o == "chosen.png" ? dir.file(o) : o);
        storage.push_back(in);
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(&s[0]);
        testing::internal::CaptureStderr();
        int status = pngcompress_run(int(argv.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << err;
        EXPECT_TRUE(exists(dir.file(c.output)));
        if (c.input == "old.png") {
            // The old option still works as the first argument. Comparing the whole text shows
            // that the warning is the only thing printed.
            EXPECT_EQ(err, "  warning: option '-nofs' has been replaced with '--ordered'.\n");
        }
    }
}

TEST(PngCompress, InvalidArgumentsStopTheRunWithTheirMessage) {
    TempDir dir;
    std::string in = photo(dir, "in.png", 8, 8);
    std::string in2 = photo(dir, "in2.png", 8, 8);
    // A purely numeric first argument is taken as the colour count, so 300 and 1 are out of range,
    // while 16abc is taken as a file name and fails on opening with status 2. Trailing text after
    // a number, as in 3x, is refused. `-nofs` is refused when it follows `--force`, unlike in the
    // naming test, where it comes first.
    const struct {
        std::vector<std::string> args;
        int status;
        // An empty message is found in any text, so those cases check the status alone.
        std::string message;  // expected on standard error (a substring)
    } cases[] = {
        {{"--speed", "0", in}, 4, "Speed should be between 1 (slow) and 11 (fast).\n"},
        {{"--speed", "12", in}, 4, "Speed should be between 1 (slow) and 11 (fast).\n"},
        {{"--speed", "3x", in}, 4, "Speed should be between 1 (slow) and 11 (fast).\n"},
        {{"--quality", "60-50", in}, 4, "Quality should be in format min-max where min and max are numbers in range 0-100.\n"},
        {{"--quality", "101", in}, 4, "Quality should be in format"},
        {{"--quality", "abc", in}, 4, "Quality should be in format"},
        {{"--floyd=1.5", in}, 4, "--floyd argument must be in 0..1 range\n"},
        {{"--posterize", "5", in}, 4, "Posterization should be number of bits in range 0-4.\n"},
        {{"-o", "a.png", "-o", "b.png", in}, 4, "--output option can be used only once\n"},
        {{"300", in}, 4, "Number of colors must be between 2 and 256.\n"},
        {{"1", in}, 4, "Number of colors must be between 2 and 256.\n"},
        {{"--ext", "-x.png", "-o", "out.png", in}, 4, "--ext and --output options can't be used at the same time\n"},
        {{"-o", "out.png", in, in2}, 4, "Only one input file is allowed when --output is used\n"},
        {{"--no-such-option", in}, 4, ""},
        {{"--force", "-nofs", in}, 4, ""},
        {{"--map", dir.file("missing.png"), in}, 4, "  error: unable to load "},
        {{"-f"}, 1, "No input files specified.\nusage:  pngquant [options] [ncolors] -- pngfile [pngfile ...]\n"},
        {{"16abc"}, 2, "  error: cannot open 16abc for reading\n"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        std::vector<std::string> storage = {"pngquant"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(&s[0]);
        testing::internal::CaptureStderr();
        int status = pngcompress_run(int(argv.size()), argv.data());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (c.message.find("-nofs") == std::string::npos) {
            // A refused run must not print the renamed-option warning, even when `-nofs` is among
            // its arguments.
            EXPECT_EQ(err.find("has been replaced"), std::string::npos) << err;
        }
    }
    // Nothing was converted by any of the refused runs.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.png", "in2.png"}));
}

TEST(PngCompress, VersionHelpAndNoArgumentsPrintTheirTexts) {
    RunResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "2.7.2 (June 2016)\n");

    RunResult help = run({"-h"});
    EXPECT_EQ(help.status, 0);
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(help.out.rfind("pngquant, 2.7.2 (June 2016)", 0), 0u);
    // The debug line is required, so a build whose help leaves it out fails here.
    EXPECT_NE(help.out.find("   WARNING: this is a DEBUG (slow) version.\n"), std::string::npos);
    // The version is asked from libpng at run time, which keeps the test from being tied to one
    // release.
    EXPECT_NE(help.out.find(std::string("Using libpng ") + png_get_libpng_ver(nullptr) + ".\n\nusage:"), std::string::npos);
    EXPECT_NE(help.out.find("it ends in \"-fs8.png\", \"-or8.png\" or your custom extension (unless the\n"), std::string::npos);
    EXPECT_NE(help.out.find("use --force to overwrite. See man page for full list of options.\n"), std::string::npos);

    RunResult bare = run({});
    // Requested help goes to standard output with status 0, but the same heading for a bare call
    // goes to standard error with a failing status.
    EXPECT_EQ(bare.status, PNGCOMPRESS_MISSING_ARGUMENT);
    EXPECT_TRUE(bare.out.empty());
    EXPECT_EQ(bare.err.rfind("pngquant, 2.7.2 (June 2016)", 0), 0u);
    EXPECT_NE(bare.err.find("usage:  pngquant"), std::string::npos);
}

TEST(PngCompress, QualityArgumentsGiveTheirRanges) {
    // A single number N sets the maximum, with nine tenths of it, rounded down, as the minimum: 80
    // gives 72 and 5 gives 4. A leading dash sets the minimum to 0, and a trailing dash sets the
    // maximum to 100. `minLimit` is 1 when the minimum is above 0.
    const struct {
        const char* text;
        bool ok;
        int min, max, minLimit;
    } cases[] = {
        {"80", true, 72, 80, 1}, {"-80", true, 0, 80, 0}, {"60-", true, 60, 100, 1},
        {"60-70", true, 60, 70, 1}, {"0-100", true, 0, 100, 0}, {"5", true, 4, 5, 1},
        {"60-50", false, 0, 0, 0},  {"60-x", false, 0, 0, 0},  {"-", false, 0, 0, 0},
        {"", false, 0, 0, 0},       {"70-101", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets fresh attributes, so a range set by an earlier case cannot make a later
        // one pass.
        liq_attr* liq = liq_attr_create();
        // Starts at a value the parser is not expected to give, so a flag left unset shows up in
        // the comparison.
        int minLimit = -1;
        EXPECT_EQ(bool(pngcompress_parse_quality(c.text, liq, &minLimit)), c.ok);
        if (c.ok) {
            EXPECT_EQ(liq_get_min_quality(liq), c.min);
            EXPECT_EQ(liq_get_max_quality(liq), c.max);
            EXPECT_EQ(minLimit, c.minLimit);
        }
        liq_attr_destroy(liq);
    }
}

TEST(PngCompress, TruncatedInputWritesNothing) {
    TempDir dir;
    std::string in = photo(dir, "cut.png", 64, 64);
    auto bytes = readBytes(in);
    // The closing IEND chunk takes only 12 bytes, so a cut of 100 reaches well into what comes
    // before it.
    bytes.resize(bytes.size() - 100);
    writeBytes(in, bytes);

    RunResult r = run({in});
    EXPECT_EQ(r.status, PNGCOMPRESS_LIBPNG_FATAL_ERROR);
    // The message names the file without its folder, although the run was given the full path.
    EXPECT_NE(r.err.find("(libpng failed)\n  error: cannot decode image cut.png\n"), std::string::npos) << r.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cut.png"}));
}

TEST(PngCompress, SkipIfLargerKeepsOnlyResultsSmallEnough) {
    TempDir dir;
    // An input that already is a tight palette file: its conversion cannot shrink it, so at
    // quality 100 (limit: input size - 1 bytes) the result is dropped and counted as skipped.
    Spec two;
    two.width = two.height = 16;
    // A chessboard of two opaque colours, which a palette holds exactly.
    two.pixel = [](uint32_t x, uint32_t y, uint32_t, uint32_t) -> uint32_t {
        return ((x + y) % 2) ? 0xFF0000FFu : 0xFFFFFFFFu;
    };
    std::string rgba = dir.file("two-rgba.png");
    writeFile(rgba, two);
    // This first conversion makes the palette file that the real check starts from, so the test
    // stops if it fails. The RGBA source is then removed to keep the later listing down to one
    // file.
    ASSERT_EQ(run({"--force", "-o", dir.file("two.png"), rgba}).status, 0);
    std::filesystem::remove(rgba);

    RunResult skipped = run({"--skip-if-larger", "--quality", "100", "-v", dir.file("two.png")});
    EXPECT_EQ(skipped.status, PNGCOMPRESS_TOO_LARGE_FILE) << skipped.err;
    EXPECT_NE(skipped.err.find("  file exceeded expected size of "), std::string::npos) << skipped.err;
    EXPECT_NE(skipped.err.find("Skipped 1 file out of a total of 1 file."), std::string::npos) << skipped.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"two.png"}));

    // An RGBA picture stored without compression shrinks well below its size and is kept.
    std::string big = photo(dir, "big.png", 128, 96, 0);
    RunResult kept = run({"--skip-if-larger", "-v", big});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(kept.err.find("No errors detected while quantizing 1 image."), std::string::npos) << kept.err;
    // The 128 by 96 pixels take 49152 bytes as RGBA, but at most 12288 as palette indices even
    // before compression.
    EXPECT_LT(readBytes(dir.file("big-fs8.png")).size(), readBytes(big).size());
}

TEST(PngCompress, MapRemapsEveryInputToTheGivenColours) {
    TempDir dir;
    Spec four;
    four.width = four.height = 4;
    // Each column has one colour, so the 4 by 4 map holds exactly four.
    four.pixel = [](uint32_t x, uint32_t, uint32_t, uint32_t) -> uint32_t {
        static const uint32_t colours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
        return colours[x % 4];
    };
    std::string map = dir.file("map.png");
    writeFile(map, four);
    std::string in = photo(dir, "in.png", 32, 32);

    RunResult r = run({"--map", map, in});
    ASSERT_EQ(r.status, 0) << r.err;
    auto chunks = chunksOf(readBytes(dir.file("in-fs8.png")));
    const Chunk* plte = findChunk(chunks, "PLTE");
    ASSERT_NE(plte, nullptr);
    std::set<uint32_t> allowed = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    ASSERT_EQ(plte->data.size() % 3, 0u);
    for (size_t i = 0; i < plte->data.size(); i += 3) {
        // Packs red into the low byte, then green and blue, to match the low 24 bits of the map's
        // colours. The alpha byte is left out because PLTE does not store it.
        uint32_t rgb = plte->data[i] | plte->data[i + 1] << 8 | plte->data[i + 2] << 16;
        // The palette may use fewer colours than the map offers, but none from outside it.
        EXPECT_TRUE(allowed.count(rgb)) << std::hex << rgb;
    }
}

TEST(PngCompress, VerboseRunReportsItsSteps) {
    TempDir dir;
    Spec shape;
    // The log prints the inverse of the stored gamma: 1 / 0.5 = 2.0.
    shape.gamma = 0.5;
    std::string in = dir.file("g.png");
    writeFile(in, shape);
    RunResult r = run({"-v", in});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(in + ":\n  read 1KB file\n  converted image from gamma 2.0 to gamma 2.2\n"), std::string::npos) << r.err;
    // The error value and the colour count are left out of the expected text, so a change in the
    // quantiser's figures does not break the test.
    EXPECT_NE(r.err.find("  mapped image to new colors...MSE="), std::string::npos);
    EXPECT_NE(r.err.find("-color image as g-fs8.png\n"), std::string::npos);
    EXPECT_NE(r.err.find("No errors detected while quantizing 1 image.\n"), std::string::npos);
}

TEST(PngCompress, RunLeavesTheCallersThreadTeamSettingAsItFoundIt) {
    // The run sizes the quantiser's OpenMP team to the machine's load only while it lasts.
    auto set = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_dynamic"));
    // Both functions are looked up at run time, so the test itself needs no link to OpenMP and is
    // skipped when either is missing.
    auto get = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_dynamic"));
    if (!set || !get) GTEST_SKIP() << "the quantiser runs without OpenMP";
    TempDir dir;
    // The setting belongs to the process, so it is put back after the loop for the tests that
    // follow.
    const int before = get();
    // Both values are tried, since a run that always left the same setting behind would pass with
    // one of them.
    for (int setting : {0, 1}) {
        set(setting);
        const std::string in = photo(dir, "team" + std::to_string(setting) + ".png");
        EXPECT_EQ(run({"--force", in}).status, 0);
        EXPECT_EQ(get(), setting);
    }
    set(before);
}
