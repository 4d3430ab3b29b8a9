// Images decoded by the engine against the same pictures decoded by ImageMagick and the
// libraries' own tools: PNG, JPEG, TIFF, WebP, TGA, DDS, wrapped in gzip, and broken files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "PlatformTestSupport.h"
#include "phone/graphics/internal/ImageCodec.h"
#include "quillon/platform/QLImage.h"
#include "tests/quillon/base/DeflateTestSupport.h"
#include "tests/support/HostileImageFiles.h"
#include "tests/support/allocation/LargestAllocation.h"

using namespace quillon;
using namespace platform_test;
using PF = Texture2D::PixelFormat;

namespace {

class ImageFiles : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A picture that is different in every row and column, with some transparency.
        src = root + "/src.png";
        ASSERT_TRUE(run("convert -size 37x23 gradient:'#ff2000-#0040ff' -fill '#10e040' -draw 'rectangle 3,2 12,9' "
                        "-fill none -stroke black -draw 'line 0,22 36,0' -alpha set -channel A "
                        "-fx '0.15+0.85*i/w' +channel -fill '#ffff0000' -stroke none -draw 'color 30,3 point' "
                        "PNG32:" + src));
    }

    std::string make(const std::string& name, const std::string& args, const std::string& input = "") {
        const std::string out = root + "/" + name;
        // An output prefix such as "PNG32:" at the end of args goes straight before the path.
        const std::string sep = !args.empty() && args.back() == ':' ? "" : " ";
        EXPECT_TRUE(run("convert " + (input.empty() ? src : input) + " " + args + sep + out)) << name;
        return out;
    }
    // Pixels as the tool decodes them, 8 bits per channel in the given channel map.
    std::string toolPixels(const std::string& file, const std::string& map) {
        const std::string out = root + "/tool.raw";
        EXPECT_TRUE(run("convert " + file + " -depth 8 " + map + ":" + out)) << file;
        return readFile(out);
    }

    std::string src;
};

std::string bytesOf(Image* img) { return std::string(reinterpret_cast<char*>(img->getData()), size_t(img->getDataLen())); }

// Largest difference between two byte strings of the same length.
int maxDiff(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return 1000;
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))));
    return d;
}

std::string premultiplied(std::string rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = uint8_t(rgba[i + 3]) + 1u;
        for (int c = 0; c < 3; ++c) rgba[i + c] = char((uint8_t(rgba[i + c]) * a) >> 8);
    }
    return rgba;
}

bool decode(Image* img, const std::string& bytes) {
    return img->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), ssize_t(bytes.size()));
}

// Decodes a file or bytes with the engine log captured (gtest's own output is not).
bool decodeFile(Image* img, const std::string& file, std::string* logText = nullptr) {
    LogLines log;
    const bool ok = img->initWithImageFile(file);
    if (logText) *logText = log.text();
    return ok;
}
bool decodeQuietly(Image* img, const std::string& bytes) {
    LogLines log;
    return decode(img, bytes);
}

}  // namespace

TEST_F(ImageFiles, PngLayoutsMatchTheTool) {
    struct Case {
        const char* name;
        const char* args;
        PF format;
        const char* map;
        bool premultiplied;
    } cases[] = {
        {"rgba.png", "PNG32:", PF::RGBA8888, "RGBA", true},
        {"rgb.png", "-background white -flatten PNG24:", PF::RGB888, "RGB", false},
        {"gray.png", "-colorspace Gray -background white -flatten -define png:color-type=0 -define png:bit-depth=8 PNG:",
         PF::I8, "GRAY", false},
        {"gray16.png", "-colorspace Gray -background white -flatten -depth 16 -define png:color-type=0 PNG:", PF::I8,
         "GRAY", false},
        {"grayalpha.png", "-colorspace Gray -define png:color-type=4 PNG:", PF::AI88, "GRAYA", false},
        {"palette.png", "-background white -flatten -colors 16 PNG8:", PF::RGB888, "RGB", false},
        {"palette-trns.png", "-channel A -threshold 60% +channel -colors 16 PNG8:", PF::RGBA8888, "RGBA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = make(c.name, std::string(c.args) + "");
        ImageRef img;
        ASSERT_TRUE(img->initWithImageFile(file));
        EXPECT_EQ(img->getFileType(), Image::Format::PNG);
        EXPECT_EQ(img->getRenderFormat(), c.format);
        EXPECT_EQ(img->getWidth(), 37);
        EXPECT_EQ(img->getHeight(), 23);
        EXPECT_EQ(img->hasPremultipliedAlpha(), c.premultiplied);
        std::string expect = toolPixels(file, c.map);
        if (c.premultiplied) expect = premultiplied(expect);
        // 16-bit samples keep their high byte where the tool rounds.
        EXPECT_LE(maxDiff(bytesOf(img.p), expect), std::strstr(c.name, "16") ? 1 : 0);
    }
    // 1-bit grey is unpacked to one byte per pixel.
    const std::string bits = make("bits.png", "-threshold 50% -colorspace Gray -define png:bit-depth=1 -define png:color-type=0 PNG:");
    ImageRef one;
    ASSERT_TRUE(one->initWithImageFile(bits));
    EXPECT_EQ(one->getRenderFormat(), PF::I8);
    EXPECT_EQ(one->getDataLen(), 37 * 23);
    EXPECT_EQ(maxDiff(bytesOf(one.p), toolPixels(bits, "GRAY")), 0);
}

TEST_F(ImageFiles, JpegTiffAndWebpMatchTheTools) {
    const std::string jpg = make("c.jpg", "-background white -flatten -quality 90");
    ImageRef j;
    ASSERT_TRUE(j->initWithImageFile(jpg));
    EXPECT_EQ(j->getRenderFormat(), PF::RGB888);
    EXPECT_FALSE(j->hasPremultipliedAlpha());
    EXPECT_LE(maxDiff(bytesOf(j.p), toolPixels(jpg, "RGB")), 1);

    const std::string gjpg = make("g.jpg", "-background white -flatten -colorspace Gray");
    ImageRef g;
    ASSERT_TRUE(g->initWithImageFile(gjpg));
    EXPECT_EQ(g->getRenderFormat(), PF::I8);
    EXPECT_EQ(g->getDataLen(), 37 * 23);
    EXPECT_LE(maxDiff(bytesOf(g.p), toolPixels(gjpg, "GRAY")), 1);

    for (const char* args : {"-background white -flatten -compress lzw", "-background white -flatten -depth 16",
                             "-background white -flatten -colors 8 -type Palette"}) {
        SCOPED_TRACE(args);
        const std::string tif = make("t.tif", args);
        ImageRef t;
        ASSERT_TRUE(t->initWithImageFile(tif));
        EXPECT_EQ(t->getFileType(), Image::Format::TIFF);
        EXPECT_EQ(t->getRenderFormat(), PF::RGBA8888);
        EXPECT_TRUE(t->hasPremultipliedAlpha());
        EXPECT_LE(maxDiff(bytesOf(t.p), toolPixels(tif, "RGBA")), 1);
    }

    const std::string opaque = make("opaque.png", "-background white -flatten PNG24:");
    ASSERT_TRUE(run("cwebp -quiet -lossless " + opaque + " -o " + root + "/o.webp"));
    ImageRef w;
    ASSERT_TRUE(w->initWithImageFile(root + "/o.webp"));
    EXPECT_EQ(w->getRenderFormat(), PF::RGB888);
    EXPECT_FALSE(w->hasPremultipliedAlpha());
    EXPECT_EQ(maxDiff(bytesOf(w.p), toolPixels(opaque, "RGB")), 0);

    ASSERT_TRUE(run("cwebp -quiet -lossless -exact " + src + " -o " + root + "/a.webp"));
    ImageRef wa;
    ASSERT_TRUE(wa->initWithImageFile(root + "/a.webp"));
    EXPECT_EQ(wa->getRenderFormat(), PF::RGBA8888);
    EXPECT_TRUE(wa->hasPremultipliedAlpha());
    EXPECT_LE(maxDiff(bytesOf(wa.p), premultiplied(toolPixels(src, "RGBA"))), 1);
}

TEST_F(ImageFiles, TgaRowsComeOutTopFirst) {
    struct Case {
        const char* args;
        PF format;
        const char* map;
    } cases[] = {
        {"-background white -flatten -type TrueColor -compress None", PF::RGB888, "RGB"},
        {"-type TrueColorAlpha -compress None", PF::RGBA8888, "RGBA"},
        {"-type TrueColorAlpha -compress RLE", PF::RGBA8888, "RGBA"},
        {"-background white -flatten -type TrueColor -compress RLE", PF::RGB888, "RGB"},
        {"-background white -flatten -colorspace Gray -type Grayscale -compress None", PF::I8, "GRAY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string tga = make("x.tga", c.args);
        ImageRef img;
        std::string log;
        ASSERT_TRUE(decodeFile(img.p, tga, &log));
        EXPECT_EQ(img->getFileType(), Image::Format::TGA);
        EXPECT_EQ(img->getRenderFormat(), c.format);
        EXPECT_FALSE(img->hasPremultipliedAlpha());
        // The tool's writer marks its files bottom-left; decoded by that mark, the picture is
        // upside down compared with the source.
        EXPECT_EQ(maxDiff(bytesOf(img.p), toolPixels(tga + " -auto-orient", c.map)), 0);
        EXPECT_NE(log.find("quillon: can't detect image format"), std::string::npos);
        EXPECT_EQ(log.find("suffix is not tga"), std::string::npos);
    }
    // Marked top-left, the file holds the source picture itself.
    const std::string top = make("top.tga", "-orient TopLeft -compress RLE");
    ImageRef t;
    ASSERT_TRUE(decodeFile(t.p, top));
    EXPECT_EQ(maxDiff(bytesOf(t.p), toolPixels(src, "RGBA")), 0);

    // The same bytes under another name decode and warn about the suffix.
    const std::string tga = make("y.tga", "-compress None");
    const std::string renamed = root + "/y.png";
    writeFile(renamed, readFile(tga));
    ImageRef img;
    std::string log;
    ASSERT_TRUE(decodeFile(img.p, renamed, &log));
    EXPECT_NE(log.find("Image WARNING: the image file suffix is not tga, but parsed as a tga image file. FILE: " +
                              renamed),
              std::string::npos);
}

TEST_F(ImageFiles, DdsLevelsMatchTheTool) {
    // The tool expands 5-6-5 colours with bit replication and interpolates with rounding, the
    // engine neither, so channels may differ by a few steps; a wrong block layout (the picture
    // changes by far more from block to block) would not pass.
    const int tolerance = 12;
    const std::string flat = make("flat.png", "-background white -flatten PNG24:");
    for (const char* kind : {"dxt1", "dxt5"}) {
        SCOPED_TRACE(kind);
        // 37 x 23 has partial blocks at the right and bottom edges.
        const std::string dds = make(std::string(kind) + ".dds", std::string("-define dds:compression=") + kind,
                                     std::string(kind) == "dxt1" ? flat : src);
        ImageRef img;
        ASSERT_TRUE(decodeFile(img.p, dds));
        EXPECT_EQ(img->getFileType(), Image::Format::S3TC);
        EXPECT_EQ(img->getRenderFormat(), PF::RGBA8888);
        EXPECT_FALSE(img->hasPremultipliedAlpha());
        EXPECT_EQ(img->getWidth(), 37);
        EXPECT_LE(maxDiff(bytesOf(img.p), toolPixels(dds, "RGBA")), tolerance);
    }
    // A mipmap chain: 32 x 16 with 4 levels, each decoded after the previous one.
    const std::string chain = make("chain.dds", "-resize 32x16! -define dds:compression=dxt5 -define dds:mipmaps=3");
    ImageRef img;
    ASSERT_TRUE(decodeFile(img.p, chain));
    ASSERT_EQ(img->getNumberOfMipmaps(), 4);
    const MipmapInfo* levels = img->getMipmaps();
    const int sizes[4] = {32 * 16 * 4, 16 * 8 * 4, 8 * 4 * 4, 4 * 2 * 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels[i].len, sizes[i]);
        if (i) {
            EXPECT_EQ(levels[i].address, levels[i - 1].address + levels[i - 1].len);
        }
    }
    const std::string level0(reinterpret_cast<char*>(levels[0].address), size_t(levels[0].len));
    EXPECT_LE(maxDiff(level0, toolPixels(chain, "RGBA")), tolerance);
    EXPECT_EQ(img->getDataLen(), sizes[0] + sizes[1] + sizes[2] + sizes[3]);
}

TEST_F(ImageFiles, WrappedInputAndDetection) {
    const std::string png = readFile(make("w.png", "PNG32:"));
    ImageRef img;
    ASSERT_TRUE(decode(img.p, quillon::testing::deflated(png, 31)));
    EXPECT_EQ(img->getFileType(), Image::Format::PNG);
    EXPECT_EQ(img->getWidth(), 37);

    // The engine's own container: "QLZ!", type 0, version 2, the length, then a zlib stream.
    std::string qlz("QLZ!\0\0\0\x02\0\0\0\0", 12);
    for (int i = 3; i >= 0; --i) qlz += char((png.size() >> (8 * i)) & 0xFF);
    uLongf zlen = compressBound(uLong(png.size()));
    std::string z(zlen, '\0');
    compress(reinterpret_cast<Bytef*>(&z[0]), &zlen, reinterpret_cast<const Bytef*>(png.data()), uLong(png.size()));
    qlz += z.substr(0, zlen);
    ImageRef wrapped;
    ASSERT_TRUE(decode(wrapped.p, qlz));
    EXPECT_EQ(wrapped->getFileType(), Image::Format::PNG);
    EXPECT_EQ(wrapped->getHeight(), 23);
    ImageRef badWrap;
    EXPECT_FALSE(decodeQuietly(badWrap.p, qlz.substr(0, qlz.size() / 2)));

    const unsigned char sig[9] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0};
    Image::Format eight;
    {
        LogLines log;
        eight = Image::detectFormat(sig, 8);
    }
    EXPECT_EQ(eight, Image::Format::UNKNOWN);
    EXPECT_EQ(Image::detectFormat(sig, 9), Image::Format::PNG);
    ImageRef nine;
    EXPECT_FALSE(decodeQuietly(nine.p, std::string(reinterpret_cast<const char*>(sig), 9)));
    unsigned char pvr3[51] = {0x50, 0x56, 0x52, 0x03};
    Image::Format short3;
    {
        LogLines log;
        short3 = Image::detectFormat(pvr3, 51);
    }
    EXPECT_EQ(short3, Image::Format::UNKNOWN);
    ImageRef none;
    EXPECT_FALSE(none->initWithImageData(nullptr, 10));
    EXPECT_FALSE(none->initWithImageData(sig, 0));
}

TEST_F(ImageFiles, BrokenAndTruncatedFilesFailCleanly) {
    const std::string opaque = make("o.png", "-background white -flatten PNG24:");
    ASSERT_TRUE(run("cwebp -quiet -q 80 " + opaque + " -o " + root + "/b.webp"));
    const std::string files[] = {
        make("b.png", "PNG32:"),
        make("b.jpg", "-background white -flatten"),
        make("b.tif", "-background white -flatten -compress none"),
        root + "/b.webp",
        make("b.tga", "-compress RLE"),
        make("braw.tga", "-compress None"),
        make("b.dds", "-define dds:compression=dxt5"),
    };
    for (const auto& file : files) {
        const std::string bytes = readFile(file);
        ASSERT_GT(bytes.size(), 200u) << file;
        // Cut off inside the pixel data, or with the tail missing.
        for (size_t keep : {bytes.size() / 3, bytes.size() * 2 / 3}) {
            SCOPED_TRACE(file + " keeping " + std::to_string(keep));
            ImageRef img;
            EXPECT_FALSE(decodeQuietly(img.p, bytes.substr(0, keep)));
        }
        // Garbage after a valid signature.
        std::string garbage = bytes.substr(0, 16) + std::string(300, '\x5a');
        ImageRef img;
        EXPECT_FALSE(decodeQuietly(img.p, garbage)) << file;
    }
}

namespace {

uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Points the last strip of a little-endian TIFF past the end of the file.
bool breakLastStrip(std::string& tiff) {
    if (tiff.compare(0, 2, "II") != 0) return false;
    const uint32_t ifd = le32(tiff, 4);
    const unsigned entries = uint8_t(tiff[ifd]) | uint8_t(tiff[ifd + 1]) << 8;
    for (unsigned i = 0; i < entries; ++i) {
        const size_t e = ifd + 2 + 12 * i;
        const unsigned tag = uint8_t(tiff[e]) | uint8_t(tiff[e + 1]) << 8;
        const unsigned type = uint8_t(tiff[e + 2]) | uint8_t(tiff[e + 3]) << 8;
        const uint32_t count = le32(tiff, e + 4);
        if (tag != 273 || type != 4) continue;
        const size_t at = count == 1 ? e + 8 : le32(tiff, e + 8) + 4 * (count - 1);
        const uint32_t beyond = uint32_t(tiff.size() + 4096);
        for (int k = 0; k < 4; ++k) tiff[at + k] = char(beyond >> (8 * k));
        return true;
    }
    return false;
}

}  // namespace

TEST_F(ImageFiles, TiffWhosePixelsCannotBeReadFails) {
    std::string tiff = readFile(make("s.tif", "-background white -flatten -compress none -define tiff:rows-per-strip=4"));
    ASSERT_TRUE(breakLastStrip(tiff));
    ImageRef img;
    EXPECT_FALSE(decodeQuietly(img.p, tiff));
    EXPECT_EQ(img->getData(), nullptr);
}

TEST_F(ImageFiles, Etc1PkmMatchesTheEncodersOwnDecode) {
    // 37 x 23 is not a multiple of 4: the edge blocks are partial.
    const std::string flat = make("etc.png", "-background white -flatten PNG24:");
    const std::string pkm = root + "/etc.pkm";
    ASSERT_TRUE(run("etc1tool " + flat + " --encode -o " + pkm));
    ASSERT_TRUE(run("etc1tool " + pkm + " --decode -o " + root + "/etc-decoded.png"));
    ImageRef img;
    ASSERT_TRUE(decodeFile(img.p, pkm));
    EXPECT_EQ(img->getFileType(), Image::Format::ETC);
    EXPECT_EQ(img->getRenderFormat(), PF::RGB888);
    EXPECT_EQ(img->getWidth(), 37);
    EXPECT_EQ(img->getHeight(), 23);
    EXPECT_EQ(maxDiff(bytesOf(img.p), toolPixels(root + "/etc-decoded.png", "RGB")), 0);
}

TEST_F(ImageFiles, LoaderThreadDecodesByFullPath) {
    const std::string png = make("thread.png", "PNG32:");
    bool ok = false;
    ImageRef img;
    std::thread loader([&] { ok = img->initWithImageFileThreadSafe(png); });
    loader.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(img->getFilePath(), png);
    EXPECT_EQ(img->getWidth(), 37);
}

namespace {

void putBigEndian(std::string& bytes, size_t at, uint32_t value, int width) {
    for (int k = 0; k < width; ++k) bytes[at + k] = char(value >> (8 * (width - 1 - k)));
}

}  // namespace

// A few header bytes can claim a picture of gigabytes; the decoders refuse such a size before
// allocating anything, with one line.
TEST_F(ImageFiles, HeadersClaimingMoreThanATextureHoldsAreRefused) {
    std::string jpeg = readFile(make("big.jpg", "-background white -flatten"));
    const size_t sof = jpeg.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    std::string png = readFile(make("big.png", "PNG32:"));
    ASSERT_EQ(png.compare(12, 4, "IHDR"), 0);
    struct Case {
        const char* name;
        uint32_t width, height;
    } cases[] = {{"wide", 40000, 20}, {"tall", 30, 65000}, {"both", 60000, 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string claimJpeg = jpeg;
        putBigEndian(claimJpeg, sof + 5, c.height, 2);
        putBigEndian(claimJpeg, sof + 7, c.width, 2);
        std::string claimPng = png;
        putBigEndian(claimPng, 16, c.width, 4);
        putBigEndian(claimPng, 20, c.height, 4);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(claimPng.data() + 12), 17);
        putBigEndian(claimPng, 29, uint32_t(crc), 4);
        // libpng refuses the PNG's sides itself, at the header, by the same limit.
        for (const std::string* bytes : {&claimJpeg, &claimPng}) {
            ImageRef img;
            LogLines log;
            EXPECT_FALSE(decode(img.p, *bytes));
            EXPECT_NE(log.text().find(bytes == &claimJpeg ? "larger than 16384 pixels a side" : "exceeds user limit"),
                      std::string::npos)
                << log.text();
            EXPECT_EQ(img.p->getData(), nullptr);
        }
    }
}

// Within the sides a header still claims a gigabyte: 16,384 x 16,384 (a PNG of that size is 1 MB).
// The area is capped as the phone layer caps its pictures, before anything is allocated for it.
TEST(ImageLimits, AreaPastTheCapIsRefusedBeforeAllocating) {
    EXPECT_EQ(Image::kMaxDecodedPixels, static_cast<unsigned long long>(phone::codec::kMaxPixels));
    {
        // The watch sees a real picture's pixels (1024 x 1024 RGB).
        ImageRef img;
        zestrel::testing::LargestAllocation watch;
        ASSERT_TRUE(decode(img.p, zestrel::testing::progressiveJpeg(1024, 1024)));
        EXPECT_GE(watch.bytes(), size_t(3) << 20);
    }
    const std::string png = zestrel::testing::pngClaimingSize(16384, 16384);
    std::string jpeg = zestrel::testing::progressiveJpeg(16, 16);
    const size_t sof = jpeg.find("\xff\xc2");
    ASSERT_NE(sof, std::string::npos);
    putBigEndian(jpeg, sof + 5, 16384, 2);
    putBigEndian(jpeg, sof + 7, 8192, 2);
    const std::string* inputs[] = {&png, &jpeg};
    for (const std::string* bytes : inputs) {
        ImageRef img;
        LogLines log;
        zestrel::testing::LargestAllocation watch;
        EXPECT_FALSE(decode(img.p, *bytes));
        EXPECT_LT(watch.bytes(), size_t(4) << 20);
        EXPECT_TRUE(log.has("refused: more than 67108864 pixels")) << log.text();
    }
}

// A chunk length claiming 1.98 GB in a file of 196 bytes (a fuzz finding: libpng warns that the
// chunk is past its limit, then asks for all of it anyway), for each chunk libpng buffers whole.
TEST(ImageLimits, PngChunkClaimingGigabytesCostsNoLargeBlock) {
    const std::string finding = zestrel::testing::pngWithChunkClaimingGigabytes("tEXt");
    EXPECT_EQ(finding.size(), 196u);
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "eXIf", "iCCP"}) {
        SCOPED_TRACE(type);
        ImageRef img;
        LogLines log;
        zestrel::testing::LargestAllocation watch;
        EXPECT_FALSE(decode(img.p, zestrel::testing::pngWithChunkClaimingGigabytes(type)));
        EXPECT_LT(watch.bytes(), size_t(4) << 20);
        EXPECT_TRUE(log.has("PNG error")) << log.text();
    }
}

// Each scan of a progressive JPEG passes over the whole picture: thousands of empty ones in a
// small file kept the decoder busy for 20 s. Past the cap the decode stops; a real progressive
// file (ten scans) decodes.
TEST(ImageLimits, ProgressiveJpegPastTheScanCapIsRefused) {
    EXPECT_EQ(Image::kMaxJpegScans, phone::codec::kMaxJpegScans);
    {
        ImageRef img;
        ASSERT_TRUE(decode(img.p, zestrel::testing::progressiveJpeg(64, 48)));
        EXPECT_EQ(img->getWidth(), 64);
    }
    {
        ImageRef img;
        ASSERT_TRUE(decodeQuietly(img.p, zestrel::testing::progressiveJpeg(64, 48, Image::kMaxJpegScans - 10)));
    }
    ImageRef img;
    LogLines log;
    EXPECT_FALSE(decode(img.p, zestrel::testing::progressiveJpeg(64, 48, 5000)));
    EXPECT_TRUE(log.has("JPEG image of 64 x 48 refused: more than 64 scans")) << log.text();
    EXPECT_EQ(img->getData(), nullptr);
}
