/*
 * Exercises pngio_write_indexed and pngio_read_rgba through real files. Palette images come from
 * IndexedFixture, go through the writer, and are then checked twice: chunk by chunk with the
 * fixture walker, and pixel by pixel through the reader. Reader cases start from files that
 * writeFile made with libpng, so they do not depend on the writer. A replacement pthread_create
 * counts thread starts for the test on strip threads; its counter is shared by the whole process.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>

#include "app/pngcompress/pngio.h"
#include "tests/app/pngcompress/PngFixtures.h"

using namespace pngfix;

namespace {
// It is never reset, so a test compares the values before and after a call. It is atomic because
// threads may be started from several threads at once.
std::atomic<int> pngIoThreadsStarted{0};
}  // namespace

// Counts the threads the process starts, so a test can see how many a write used.
extern "C" int pthread_create(pthread_t* __restrict thread, const pthread_attr_t* __restrict attr,
                              void* (*start)(void*), void* __restrict arg) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT finds the definition after this one in the search order, the system's own; calling
    // pthread_create by name here would recurse. The static keeps the lookup to one per process.
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    ++pngIoThreadsStarted;
    return real(thread, attr, start, arg);
}

namespace {

// Gives -1 when the file cannot be opened, otherwise the reader's status. The stream is closed
// here whatever that status is.
int readImage(const std::string& path, PngRgbaImage* image, int verbose = 0) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    int status = pngio_read_rgba(f, image, verbose);
    std::fclose(f);
    return status;
}

int writeIndexed(const std::string& path, const PngIndexedImage& image) {
    FILE* f = std::fopen(path.c_str(), "wb");
    int status = pngio_write_indexed(f, &image);
    std::fclose(f);
    return status;
}

// A width x 1 image whose pixel i uses palette entry i % count.
struct IndexedFixture {
    // Value-initialised, so the fields the constructor leaves alone, such as chunks and
    // maximum_file_size, do not hold garbage.
    PngIndexedImage image{};
    std::vector<unsigned char> indices;
    // The rows point into indices, and image.row_pointers points into this vector. Whoever resizes
    // indices must refill rows and set row_pointers again before writing, as the large-image tests
    // do.
    std::vector<unsigned char*> rows;
    IndexedFixture(unsigned count, std::vector<unsigned char> alphas = {}) {
        image.width = 32;
        image.height = 2;
        image.gamma = 0.45455;
        image.num_palette = count;
        // The 256 bound keeps the loop inside the palette even for a larger count. Entries without
        // a given alpha are opaque.
        for (unsigned i = 0; i < count && i < 256; ++i) {
            unsigned char a = i < alphas.size() ? alphas[i] : 255;
            // Green alone differs for every entry, so a mixed-up index shows as a wrong colour.
            // Entry 40 is red 24 (280 wrapped), green 215, blue 120.
            image.palette[i] = {(unsigned char)(i * 7), (unsigned char)(255 - i), (unsigned char)(i * 3), a};
        }
        indices.resize(size_t(image.width) * image.height);
        // The image has 64 pixels, so with 256 entries only 0 to 63 are used. A count of 0 would
        // divide by zero, hence the fallback to index 0.
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = (unsigned char)(count ? i % count : 0);
        for (uint32_t y = 0; y < image.height; ++y) rows.push_back(&indices[y * image.width]);
        image.row_pointers = rows.data();
    }
};

}  // namespace

TEST(PngIo, PaletteSizeChoosesBitDepthAndPixelsSurviveTheRoundTrip) {
    TempDir dir;
    // PNG palettes come in depths 1, 2, 4 and 8, and the smallest one that holds the highest index
    // is expected. Three entries need 2 bits, 16 just fit in 4, and 17 go straight to 8.
    const struct {
        unsigned entries;
        int depth;
    } cases[] = {{2, 1}, {3, 2}, {4, 2}, {16, 4}, {17, 8}, {256, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        IndexedFixture fx(c.entries);
        std::string path = dir.file("p" + std::to_string(c.entries) + ".png");
        ASSERT_EQ(writeIndexed(path, fx.image), 0);

        auto chunks = chunksOf(readBytes(path));
        ASSERT_FALSE(chunks.empty());
        ASSERT_EQ(chunks[0].type, "IHDR");
        // The IHDR payload holds width in bytes 0 to 3 and height in 4 to 7, then the bit depth
        // and the colour type.
        EXPECT_EQ(chunks[0].data[8], c.depth);
        EXPECT_EQ(chunks[0].data[9], PNG_COLOR_TYPE_PALETTE);

        PngRgbaImage back{};
        ASSERT_EQ(readImage(path, &back), 0);
        // Compares the first row only, which is 32 pixels; the next test covers whole images.
        for (uint32_t i = 0; i < fx.image.width; ++i) {
            const PngPaletteEntry& e = fx.image.palette[fx.indices[i]];
            const unsigned char* px = back.pixels + i * 4;
            ASSERT_EQ(px[0], e.r);
            ASSERT_EQ(px[1], e.g);
            ASSERT_EQ(px[2], e.b);
            ASSERT_EQ(px[3], e.a);
        }
        pngio_free_rgba(&back);
    }
}

TEST(PngIo, EveryPixelSurvivesPackingAndDataCompressedInStrips) {
    // Odd widths leave partly used bytes at the row ends; the large images are deflated in
    // several strips joined into one stream, which libpng's own checks then read back. Rows
    // longer than the 64 KiB a strip takes in at a time are cut mid-row, the window before the
    // second strip included.
    TempDir dir;
    // At 1 bit, 13 pixels fill 2 bytes with 3 bits spare; at 4 bits, 9 pixels fill 5 bytes with 4
    // spare. The 1031 x 1200 image has 1032 bytes a scanline with its filter byte, about 1.2 MB in
    // all. A row of 70001 pixels is longer than 65536 bytes by itself.
    const struct {
        unsigned entries;
        uint32_t width, height;
        int fast;
    } cases[] = {{2, 13, 5, 0}, {4, 7, 3, 0}, {16, 9, 4, 0}, {256, 1031, 1200, 0}, {200, 1500, 700, 1}, {256, 70001, 8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.width) + " wide");
        IndexedFixture fx(c.entries);
        fx.image.width = c.width;
        fx.image.height = c.height;
        fx.image.fast_compression = c.fast;
        fx.indices.assign(size_t(c.width) * c.height, 0);
        uint32_t noise = 7;
        for (size_t i = 0; i < fx.indices.size(); ++i) {
            // A generator that wraps at 32 bits gives the same image on each run. Its top four
            // bits add 0 to 15: the first step from 7 yields 12, so pixel 0 has index 12 with 256
            // entries and 0 with 4. The remainder keeps each index inside the palette.
            noise = noise * 1103515245u + 12345u;
            size_t x = i % c.width, y = i / c.width;
            fx.indices[i] = (unsigned char)((x / 3 + y / 5 + (noise >> 28)) % c.entries);
        }
        // The assign above may have moved the indices, so the old row pointers cannot be kept.
        fx.rows.clear();
        for (uint32_t y = 0; y < c.height; ++y) fx.rows.push_back(&fx.indices[size_t(y) * c.width]);
        fx.image.row_pointers = fx.rows.data();

        // Both 256-entry cases use the same name. The later one overwrites a file that has already
        // been checked.
        std::string path = dir.file("strips" + std::to_string(c.entries) + ".png");
        ASSERT_EQ(writeIndexed(path, fx.image), 0);
        auto chunks = chunksOf(readBytes(path));
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.back().type, "IEND");
        EXPECT_TRUE(chunks.back().data.empty());

        PngRgbaImage back{};
        ASSERT_EQ(readImage(path, &back, 1), 0);
        ASSERT_EQ(back.width, c.width);
        ASSERT_EQ(back.height, c.height);
        for (size_t i = 0; i < fx.indices.size(); ++i) {
            const PngPaletteEntry& e = fx.image.palette[fx.indices[i]];
            // The reader's pixels lie without padding between rows, so one running index covers
            // the whole image.
            const unsigned char* px = back.pixels + i * 4;
            ASSERT_TRUE(px[0] == e.r && px[1] == e.g && px[2] == e.b && px[3] == e.a) << "pixel " << i;
        }
        pngio_free_rgba(&back);
    }
}

TEST(PngIo, StripsAreDeflatedOnNoMoreThreadsThanTheQuantisersTeam) {
    // Looked up at run time, so the test links without OpenMP and is skipped when the process has
    // not loaded it.
    auto setTeam = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    auto team = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
    if (!setTeam || !team) GTEST_SKIP() << "the quantiser runs without OpenMP";
    // The team size outlives the test, so it is put back at the end for those that follow.
    const int before = team();
    TempDir dir;
    IndexedFixture fx(256);
    fx.image.width = 1031;  // 1.2 MB of scanlines: several strips
    fx.image.height = 1200;
    fx.indices.assign(size_t(fx.image.width) * fx.image.height, 0);
    // Bits 24 to 31 of the product become the index: pixel 1 gets 158 and pixel 2 gets 60. The
    // scattered values give the strips real work to compress.
    for (size_t i = 0; i < fx.indices.size(); ++i) fx.indices[i] = (unsigned char)((i * 2654435761u) >> 24);
    fx.rows.clear();
    for (uint32_t y = 0; y < fx.image.height; ++y) fx.rows.push_back(&fx.indices[size_t(y) * fx.image.width]);
    fx.image.row_pointers = fx.rows.data();
    // The calling thread counts as a member of the team, so a team of 3 may start at most 2
    // helpers and a team of 1 none.
    const struct {
        int team, mostHelpers;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}};
    std::vector<unsigned char> first;
    for (const auto& c : cases) {
        SCOPED_TRACE("team of " + std::to_string(c.team));
        setTeam(c.team);
        const std::string path = dir.file("team" + std::to_string(c.team) + ".png");
        // Only the difference counts, since threads started earlier in the process are in the
        // total too.
        const int started = pngIoThreadsStarted;
        ASSERT_EQ(writeIndexed(path, fx.image), 0);
        const int helpers = pngIoThreadsStarted - started;
        EXPECT_LE(helpers, c.mostHelpers);
        if (c.team > 1) {
            EXPECT_GE(helpers, 1);  // the strips do share the work
        }
        // The same bytes on any number of threads.
        if (first.empty()) {
            // The team of 1 runs first, so its output is the reference for the other two.
            first = readBytes(path);
        } else {
            EXPECT_EQ(readBytes(path), first);
        }
    }
    setTeam(before);
}

TEST(PngIo, TransparencyChunkCoversEntriesUpToTheLastTranslucentOne) {
    TempDir dir;
    // PNG treats palette entries beyond the end of tRNS as opaque, so trailing 255s can be left
    // out. In the last case the 128 sits at index 2, which needs 3 bytes, the opaque entries
    // before it included.
    const struct {
        std::vector<unsigned char> alphas;
        int trnsLength;  // -1: no tRNS chunk
    } cases[] = {
        {{}, -1},
        {{0, 255, 255, 255}, 1},
        {{255, 255, 128, 255}, 3},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        IndexedFixture fx(4, c.alphas);
        std::string path = dir.file("t" + std::to_string(n++) + ".png");
        ASSERT_EQ(writeIndexed(path, fx.image), 0);
        auto chunks = chunksOf(readBytes(path));
        const Chunk* trns = findChunk(chunks, "tRNS");
        if (c.trnsLength < 0) {
            EXPECT_EQ(trns, nullptr);
        } else {
            ASSERT_NE(trns, nullptr);
            EXPECT_EQ(int(trns->data.size()), c.trnsLength);
        }
    }
}

TEST(PngIo, ColourMarksOfTheInputDecideTheOutputsGammaChunks) {
    TempDir dir;
    // A file gamma of 2.2 is expected to be ignored with a warning: the reader falls back to
    // 0.45455 and marks the input as having no colour information. A gamma of 0.5 is accepted as
    // it stands. Only the sRGB mark leads to gAMA and sRGB in the output.
    const struct {
        const char* name;
        bool srgb;
        double gamma;
        PngColorMark mark;
        double readGamma;
        bool warns;
        bool outputHasGammaAndSrgb;
    } cases[] = {
        {"srgb", true, 0, PNG_COLOR_MARK_SRGB, 0.45455, false, true},
        {"none", false, 0, PNG_COLOR_MARK_GAMMA_ONLY, 0.45455, false, false},
        {"half", false, 0.5, PNG_COLOR_MARK_GAMMA_ONLY, 0.5, false, false},
        {"inverse", false, 2.2, PNG_COLOR_MARK_NONE, 0.45455, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spec shape;
        shape.srgb = c.srgb;
        shape.gamma = c.gamma;
        std::string in = dir.file(std::string(c.name) + ".png");
        writeFile(in, shape);

        PngRgbaImage image{};
        testing::internal::CaptureStderr();
        ASSERT_EQ(readImage(in, &image), 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image.input_color, c.mark);
        EXPECT_EQ(image.output_color, c.mark);
        // gAMA stores the gamma times 100000 as an integer, so the tolerance is one step of the
        // format.
        EXPECT_NEAR(image.gamma, c.readGamma, 1e-5);
        // Compared in both directions: the warning must appear for the inverse gamma and stay away
        // in the other cases.
        EXPECT_EQ(err.find("pngquant readpng:  ignored out-of-range gamma") != std::string::npos, c.warns) << err;

        IndexedFixture fx(2);
        // Only the mark is carried over. The fixture's gamma is the same in all cases, so any
        // difference in the output chunks comes from the mark.
        fx.image.output_color = image.output_color;
        std::string out = dir.file(std::string(c.name) + "-out.png");
        ASSERT_EQ(writeIndexed(out, fx.image), 0);
        auto chunks = chunksOf(readBytes(out));
        EXPECT_EQ(findChunk(chunks, "gAMA") != nullptr, c.outputHasGammaAndSrgb);
        EXPECT_EQ(findChunk(chunks, "sRGB") != nullptr, c.outputHasGammaAndSrgb);
        pngio_free_rgba(&image);
    }
}

TEST(PngIo, ReadsEveryColourTypeAsEightBitRgba) {
    TempDir dir;
    const struct {
        const char* name;
        int colorType, bitDepth;
    } cases[] = {
        {"grey16", PNG_COLOR_TYPE_GRAY, 16},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8},
        {"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spec shape;
        shape.colorType = c.colorType;
        shape.bitDepth = c.bitDepth;
        // Equal red, green and blue give grey and colour files the same expected pixels. The
        // largest value is 7 * 30 + 7 = 217, so nothing wraps. Alpha 200 tells a stored alpha from
        // the 255 expected for types without one.
        shape.pixel = [](uint32_t x, uint32_t y, uint32_t, uint32_t) -> uint32_t {
            uint32_t v = (x * 30 + y) & 255;
            return v | v << 8 | v << 16 | (200u << 24);
        };
        std::string path = dir.file(std::string(c.name) + ".png");
        writeFile(path, shape);
        PngRgbaImage image{};
        ASSERT_EQ(readImage(path, &image), 0);
        EXPECT_EQ(image.width, 8u);
        EXPECT_EQ(image.file_size, readBytes(path).size());
        bool hasAlpha = c.colorType & PNG_COLOR_MASK_ALPHA;
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const unsigned char* px = image.row_pointers[y] + x * 4;
                unsigned v = (x * 30 + y) & 255;
                ASSERT_EQ(px[0], v);
                ASSERT_EQ(px[1], v);
                ASSERT_EQ(px[2], v);
                ASSERT_EQ(px[3], hasAlpha ? 200 : 255);
            }
        }
        pngio_free_rgba(&image);
    }
}

TEST(PngIo, KeptChunksReturnAtTheirPlaceAndColourDescriptionsAreDropped) {
    TempDir dir;
    Spec shape;
    shape.gamma = 0.45455;
    shape.chrm = true;
    shape.phys = true;
    shape.texts = {{"Title", "before", false}, {"Author", "zestrel", false}, {"Comment", "after", true}};
    std::string in = dir.file("chunks.png");
    writeFile(in, shape);
    ASSERT_EQ(chunkTypes(readBytes(in)).back(), "IEND");
    // Checks the input first: the late text must really sit just before IEND, or the placement
    // test below would prove nothing.
    ASSERT_EQ(chunkTypes(readBytes(in)).end()[-2], "tEXt");

    PngRgbaImage image{};
    ASSERT_EQ(readImage(in, &image), 0);
    IndexedFixture fx(4);
    // The list is borrowed from image, so image must not be freed before the write is done. The
    // pointer is dropped again right after it.
    fx.image.chunks = image.chunks;
    fx.image.output_color = image.output_color;  // gamma-only: no gAMA written
    std::string out = dir.file("chunks-out.png");
    ASSERT_EQ(writeIndexed(out, fx.image), 0);
    fx.image.chunks = nullptr;

    std::vector<std::string> types = chunkTypes(readBytes(out));
    // A missing type gives the position past the end, so a lost pHYs fails the comparison with
    // IDAT below.
    auto pos = [&](const char* t) { return std::find(types.begin(), types.end(), t) - types.begin(); };
    EXPECT_EQ(std::count(types.begin(), types.end(), "gAMA"), 0);
    EXPECT_EQ(std::count(types.begin(), types.end(), "cHRM"), 0);
    EXPECT_LT(pos("pHYs"), pos("IDAT"));
    auto chunks = chunksOf(readBytes(out));
    std::vector<std::string> texts;
    bool seenIdat = false;
    for (const auto& c : chunks) {
        if (c.type == "IDAT") seenIdat = true;
        if (c.type == "tEXt") texts.push_back(std::string(c.data.begin(), c.data.end()) + (seenIdat ? "|after" : "|before"));
    }
    // A tEXt payload is the key, a zero byte and the text. The explicit lengths, such as 5 + 1 + 6
    // = 12, keep std::string from stopping at that zero. Comparing the vectors checks the order as
    // well.
    std::vector<std::string> expectedTexts = {std::string("Title\0before", 12) + "|before",
                                              std::string("Author\0zestrel", 14) + "|before",
                                              std::string("Comment\0after", 13) + "|after"};
    EXPECT_EQ(texts, expectedTexts);
    pngio_free_rgba(&image);
}

TEST(PngIo, TruncatedFileFailsWithTheLibpngErrorLine) {
    TempDir dir;
    Spec shape;
    shape.width = shape.height = 64;
    std::string path = dir.file("whole.png");
    writeFile(path, shape);
    auto bytes = readBytes(path);
    // Half the file still has a valid signature and header, so the failure comes from the missing
    // rest and not from a file that is no PNG.
    bytes.resize(bytes.size() / 2);
    writeBytes(path, bytes);

    PngRgbaImage image{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(readImage(path, &image), PNGIO_LIBPNG_READ_ERROR);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("(libpng failed)\n"), std::string::npos) << err;
    // With a start position of 0, rfind can match only at the very beginning, so this says that
    // the output starts with the error prefix.
    EXPECT_EQ(err.rfind("  error: ", 0), 0u) << err;
    // A failed read must leave no pixels or chunks behind, which is why this test has nothing to
    // free.
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.chunks, nullptr);
}

TEST(PngIo, MaximumFileSizeIsAnInclusiveLimit) {
    TempDir dir;
    IndexedFixture fx(16);
    std::string path = dir.file("limit.png");
    ASSERT_EQ(writeIndexed(path, fx.image), 0);
    const size_t size = readBytes(path).size();

    // The same image is written again each time, so its size is known: a limit equal to it passes,
    // and one byte less is refused.
    fx.image.maximum_file_size = size;
    EXPECT_EQ(writeIndexed(path, fx.image), 0);
    fx.image.maximum_file_size = size - 1;
    EXPECT_EQ(writeIndexed(path, fx.image), PNGIO_TOO_LARGE_FILE);
}

TEST(PngIo, WriterFailuresReportTheirStatus) {
    IndexedFixture tooMany(2);
    // One more than the 256 entries a PNG palette can hold. The count is raised after
    // construction, so the fixture itself is built for 2 entries.
    tooMany.image.num_palette = 257;
    FILE* devnull = std::fopen("/dev/null", "wb");
    EXPECT_EQ(pngio_write_indexed(devnull, &tooMany.image), PNGIO_INVALID_ARGUMENT);
    std::fclose(devnull);

    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Writes to /dev/full fail for lack of space. With buffering the error could wait until
    // fclose, after the writer had already returned its status.
    setvbuf(full, nullptr, _IONBF, 0);
    IndexedFixture fx(4);
    EXPECT_EQ(pngio_write_indexed(full, &fx.image), PNGIO_CANT_WRITE);
    std::fclose(full);
}
