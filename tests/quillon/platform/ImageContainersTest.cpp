// Texture containers built byte by byte (PVR, PKM, KTX, DDS), raw pixels, premultiplying, and
// the TGA reader's status codes.
#include <gtest/gtest.h>

#include <cstring>

#include "PlatformTestSupport.h"
#include "quillon/platform/QLImage.h"
#include "quillon/platform/QLTGA.h"
#include "tests/support/allocation/LargestAllocation.h"

using namespace quillon;
using namespace platform_test;
using PF = Texture2D::PixelFormat;
using Bytes = std::vector<uint8_t>;

namespace {

// Appends the low byte first, the order used by the PVR, KTX and DDS headers below.
void le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Appends the high byte first, because PKM headers are big-endian.
void be16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// Builds a version-2 file: eleven words, the tag and one more word make 44 + 4 + 4 = 52 header
// bytes, and the pixel data starts at offset 52. Height is written before width although the
// arguments come the other way round. The payload is zeros and exactly as long as the header
// declares.
Bytes pvr2(uint32_t width, uint32_t height, uint32_t flags, uint32_t dataLength) {
    Bytes b;
    for (uint32_t v : {52u, height, width, 0u, flags, dataLength, 32u, 0u, 0u, 0u, 0u}) le32(b, v);
    b.insert(b.end(), {'P', 'V', 'R', '!'});
    le32(b, 1);
    b.resize(b.size() + dataLength, 0);
    return b;
}

// Builds only the 52-byte version-3 header: 4 + 4 + 8 + 9 * 4. Callers append the pixel data
// themselves, and several leave it short on purpose. The 64-bit format goes in as two words, the
// low one first.
Bytes pvr3(uint64_t format, uint32_t flags, uint32_t width, uint32_t height, uint32_t mipmaps) {
    Bytes b = {0x50, 0x56, 0x52, 0x03};
    le32(b, flags);
    le32(b, uint32_t(format));
    le32(b, uint32_t(format >> 32));
    for (uint32_t v : {0u, 0u, height, width, 1u, 1u, 1u, mipmaps, 0u}) le32(b, v);
    return b;
}

// An ETC1 block in individual mode whose every pixel is (r, g, b) + 2 (4-bit base colours).
void etcBlock(Bytes& b, uint8_t r4, uint8_t g4, uint8_t bl4) {
    // Both halves of the block get the same base colour, so all 16 pixels match. A 4-bit value
    // expands by 17 and the zero table and indices add 2, clamped at 255: 1 gives 19, 0 gives 2, 8
    // gives 138 and 15 gives 255.
    b.insert(b.end(), {uint8_t(r4 << 4 | r4), uint8_t(g4 << 4 | g4), uint8_t(bl4 << 4 | bl4), 0, 0, 0, 0, 0});
}

// Loads the bytes while the log is captured. A given logText is overwritten by each call, so it
// holds the lines of the last load only.
bool decode(Image* img, const Bytes& bytes, std::string* logText = nullptr) {
    LogLines log;
    const bool ok = img->initWithImageData(bytes.data(), ssize_t(bytes.size()));
    if (logText) *logText = log.text();
    return ok;
}

}  // namespace

TEST(PVRContainer, Version2LevelsAndMessages) {
    // RGBA8888 with the flip flag: loaded unchanged after the warning.
    Bytes flipped = pvr2(2, 2, 0x12 | 0x10000, 16);
    // The payload bytes count up from 0, which makes a moved byte visible.
    for (int i = 0; i < 16; ++i) flipped[52 + i] = uint8_t(i);
    ImageRef a;
    std::string log;
    ASSERT_TRUE(decode(a.p, flipped, &log));
    EXPECT_NE(log.find("quillon: WARNING: Image is flipped. Regenerate it using PVRTexTool"), std::string::npos);
    EXPECT_EQ(a->getRenderFormat(), PF::RGBA8888);
    EXPECT_EQ(a->getNumberOfMipmaps(), 1);
    EXPECT_EQ(a->getMipmaps()[0].len, 16);
    // A row is 8 bytes, so had the two rows been swapped, byte 5 would hold 13.
    EXPECT_EQ(a->getData()[5], 5);
    // For this version the answer comes from a setting shared by all images, whereas version 3
    // carries its own flag.
    EXPECT_EQ(a->hasPremultipliedAlpha(), Image::getPVRv2PremultipliedAlpha());

    // 256 x 256 PVRTC 4-bit with full mipmaps, decoded in software: nine RGBA8888 levels.
    const uint32_t total = 32768 + 8192 + 2048 + 512 + 128 + 32 * 4;
    ImageRef b;
    // At 4 bits a pixel the first level takes 256 * 256 / 2 = 32768 bytes, and each next one a
    // quarter. A level never takes less than 32 bytes, so the sides 8, 4, 2 and 1 account for the
    // 32 * 4 at the end of the sum.
    ASSERT_TRUE(decode(b.p, pvr2(256, 256, 0x19, total), &log));
    EXPECT_NE(log.find("quillon: Hardware PVR decoder not present. Using software decoder"), std::string::npos);
    EXPECT_TRUE(b->isUnpacked());
    EXPECT_EQ(b->getRenderFormat(), PF::RGBA8888);
    ASSERT_EQ(b->getNumberOfMipmaps(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b->getMipmaps()[i].len, (256 >> i) * (256 >> i) * 4) << i;
    // The first level is the image data itself and not a second copy, so the two pointers share
    // one buffer.
    EXPECT_EQ(b->getData(), b->getMipmaps()[0].address);
    // The length covers the first level only. The DDS case with six levels differs, as its length
    // counts all decoded levels.
    EXPECT_EQ(b->getDataLen(), 256 * 256 * 4);

    // Too little data for the software decoder's level is refused.
    ImageRef c;
    // The first level alone needs 32768 bytes, so 1000 cannot fill it.
    EXPECT_FALSE(decode(c.p, pvr2(256, 256, 0x19, 1000)));

    // An unknown version-2 code: the 2-digit message, then the version-3 reader's mismatch.
    ImageRef d;
    // When the version-2 reader refuses the file, the version-3 reader tries it as well, so one
    // bad file gives two warnings in this order.
    EXPECT_FALSE(decode(d.p, pvr2(4, 4, 0x14, 64), &log));
    EXPECT_NE(log.find("quillon: WARNING: Unsupported PVR Pixel Format: 0x14. Re-encode it with a OpenGL pixel format "
                       "variant\nquillon: WARNING: pvr file version mismatch"),
              std::string::npos);
}

TEST(PVRContainer, Version3FormatsFlagsAndLevels) {
    std::string log;
    ImageRef dxt1;
    EXPECT_FALSE(decode(dxt1.p, pvr3(7, 0, 4, 4, 1), &log));
    EXPECT_NE(log.find("Unsupported PVR Pixel Format: 0x0000000000000007."), std::string::npos);

    const uint64_t rgba8888 = 0x0808080861626772ull;
    // Flag value 2 marks the colours as already multiplied by alpha, so the image takes the answer
    // from the file.
    for (uint32_t flags : {0u, 2u}) {
        Bytes file = pvr3(rgba8888, flags, 2, 2, 1);
        // A 2 x 2 image at 4 bytes a pixel needs exactly these 16 bytes after the header.
        file.resize(file.size() + 16, 0x7F);
        ImageRef img;
        ASSERT_TRUE(decode(img.p, file));
        EXPECT_EQ(img->getRenderFormat(), PF::RGBA8888);
        EXPECT_EQ(img->hasPremultipliedAlpha(), flags == 2);
        EXPECT_EQ(img->getNumberOfMipmaps(), 1);
    }

    // ETC1, 16 x 16 with three levels of 128, 32 and 8 bytes, each one colour of its own.
    Bytes etc = pvr3(6, 0, 16, 16, 3);
    // A level needs one 8-byte block for each 4 x 4 pixels: 16 blocks, then 4, then 1. The red,
    // green and blue levels show whether each is read from its own offset.
    for (int i = 0; i < 16; ++i) etcBlock(etc, 1, 0, 0);
    for (int i = 0; i < 4; ++i) etcBlock(etc, 0, 1, 0);
    etcBlock(etc, 0, 0, 1);
    ImageRef e;
    ASSERT_TRUE(decode(e.p, etc, &log));
    EXPECT_NE(log.find("quillon: Hardware ETC1 decoder not present. Using software decoder"), std::string::npos);
    EXPECT_EQ(e->getRenderFormat(), PF::RGB888);
    ASSERT_EQ(e->getNumberOfMipmaps(), 3);
    // The expected values follow from the block colours: 1 * 17 + 2 = 19 for the lit channel and 0
    // + 2 = 2 for the others.
    const uint8_t expect[3][3] = {{19, 2, 2}, {2, 19, 2}, {2, 2, 19}};
    for (int level = 0; level < 3; ++level) {
        const int side = 16 >> level;
        const MipmapInfo& m = e->getMipmaps()[level];
        ASSERT_EQ(m.len, side * side * 3);
        for (int p = 0; p < side * side; ++p)
            for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(m.address[3 * p + ch], expect[level][ch]) << level << " " << p;
    }

    // A count of 16 levels is already too many, and it is refused although the file carries some
    // data.
    Bytes many = pvr3(rgba8888, 0, 2, 2, 16);
    many.resize(many.size() + 64, 0);
    ImageRef f;
    EXPECT_FALSE(decode(f.p, many, &log));
    EXPECT_NE(log.find("Assert failed: Image: Maximum number of mimpaps reached. Increase the QL_MIPMAP_MAX value"),
              std::string::npos);

    // Levels beyond the data are refused.
    ImageRef g;
    // The first level alone needs 128 bytes, so 100 do not cover even that one.
    Bytes shortEtc = pvr3(6, 0, 16, 16, 3);
    shortEtc.resize(shortEtc.size() + 100, 0);
    EXPECT_FALSE(decode(g.p, shortEtc));
}

// Containers whose data does not cover what their headers declare: the texture upload would
// read past the input (PVR), or a blank image of any size would pass for a success (KTX, DDS).
TEST(HostileContainers, DataThatDoesNotCoverTheHeaderIsRefused) {
    const uint64_t rgba8888 = 0x0808080861626772ull;
    Bytes pvr3NoLevels = pvr3(rgba8888, 0, 256, 256, 0);  // 68 bytes
    pvr3NoLevels.resize(68, 0);
    // A level of 64 x 64 pixels needs 16384 bytes, and only 100 follow the header.
    Bytes pvr3Short = pvr3(rgba8888, 0, 64, 64, 1);
    pvr3Short.resize(pvr3Short.size() + 100, 0);
    // The declared length of 64 agrees with the data present, so the refusal has to come from the
    // size: 256 * 256 * 4 = 262144 bytes are needed.
    Bytes pvr2Short = pvr2(256, 256, 0x12, 64);
    // Sizes whose byte counts pass 2^63: checked without overflowing (the sanitizer build sees it).
    Bytes pvr3Huge = pvr3(rgba8888, 0, 0x40000000, 0x40000000, 1);
    pvr3Huge.resize(pvr3Huge.size() + 64, 0);
    Bytes pvr2Overstated = pvr2(2, 2, 0x12, 16);
    // Offset 20 is the low byte of the sixth header word, the data length, which goes from 16 to
    // 255.
    pvr2Overstated[20] = 0xFF;  // declares more data than follows: the level is still 16 bytes
    // Builds 12 identifier bytes and 13 words, which make 64, then the size of the level and its
    // payload. The last word, the length of the key/value data, is 0, so the level follows at
    // once.
    auto ktx = [](uint32_t internalFormat, uint32_t w, uint32_t h, uint32_t levels, size_t payload) {
        Bytes b = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
        for (uint32_t v : {0x04030201u, 0u, 1u, 0u, internalFormat, 0u, w, h, 0u, 0u, 1u, levels, 0u}) le32(b, v);
        le32(b, uint32_t(payload));
        b.resize(b.size() + payload, 0);
        return b;
    };
    // The DDS header is 128 bytes with its magic, and the four-character code sits at offset 84.
    // The 256 payload bytes would hold 8 x 8 pixels even uncompressed, so only the code can cause
    // the refusal.
    Bytes dds = {'D', 'D', 'S', ' '};
    for (uint32_t v : {124u, 0u, 8u, 8u}) le32(dds, v);
    dds.resize(84, 0);
    dds.insert(dds.end(), {'A', 'B', 'C', 'D'});
    dds.resize(128 + 256, 0);

    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"PVR 3 with no levels", pvr3NoLevels},
        {"PVR 3 with a short level", pvr3Short},
        {"PVR 2 with no data", pvr2(256, 256, 0x12, 0)},
        {"PVR 2 with a short level", pvr2Short},
        {"PVR 3 of 2^30 x 2^30 pixels in 64 bytes", pvr3Huge},
        {"KTX of an unknown format (a 335 MB blank image)", ktx(0x1234, 16384, 5120, 1, 41)},
        {"KTX whose sizes overflow 32 bits", ktx(0x8C92, 0x7FFFFFFF, 0x7FFFFFFF, 1, 8)},
        {"DDS of an unknown four-character code", dds},
    };
    for (const Case& c : cases) {
        ImageRef img;
        EXPECT_FALSE(decode(img.p, c.bytes)) << c.what;
        // A refused image must not keep a buffer, or a caller that ignores the result would go on
        // with it.
        EXPECT_EQ(img->getData(), nullptr) << c.what;
    }

    ImageRef overstated;
    // Too large a declared length does no harm as long as the bytes of the level are really there.
    ASSERT_TRUE(decode(overstated.p, pvr2Overstated));
    EXPECT_EQ(overstated->getNumberOfMipmaps(), 1);
    EXPECT_EQ(overstated->getMipmaps()[0].len, 16);

    // A KTX level count of 0 means one level in the file.
    Bytes one = ktx(0x8C92, 4, 4, 0, 8);
    ImageRef single;
    ASSERT_TRUE(decode(single.p, one));
    EXPECT_EQ(single->getNumberOfMipmaps(), 1);
    // One 8-byte block decodes to 16 pixels of 4 bytes, 64 in all.
    EXPECT_EQ(single->getDataLen(), 4 * 4 * 4);
}

// A fuzz finding: an ETC1 level of 0x7ffffffe pixels a side overflowed its block count in 32 bits.
// Container sizes past the decoders' limits (sides and area) are refused at the header, with a line.
TEST(HostileContainers, SizesPastTheDecodersLimitsAreRefusedAtTheHeader) {
    const uint64_t rgba8888 = 0x0808080861626772ull;
    Bytes etcWide = pvr3(6, 0, 0x7ffffffe, 4, 1);
    etcBlock(etcWide, 1, 2, 3);
    // Each side is within the limit of 16384, but the area is 134217728 pixels, twice the
    // permitted 67108864. The area check is therefore needed beside the side check.
    Bytes pvr3Area = pvr3(rgba8888, 0, 16384, 8192, 1);
    pvr3Area.resize(pvr3Area.size() + 64, 0);
    Bytes pkmArea = {'P', 'K', 'M', ' ', '1', '0'};
    // The sides are written twice, encoded and visible. Each 12000 passes the side limit, but
    // 12000 * 12000 = 144000000 exceeds the area limit.
    for (uint16_t v : {0, 12000, 12000, 12000, 12000}) be16(pkmArea, v);
    pkmArea.resize(pkmArea.size() + 64, 0);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* line;
    } cases[] = {
        {"PVR 3 ETC1 of 0x7ffffffe x 4", etcWide, "PVR image of 2147483646 x 4 refused: larger than 16384 pixels a side"},
        {"PVR 3 of 16384 x 8192", pvr3Area, "PVR image of 16384 x 8192 refused: more than 67108864 pixels"},
        {"PVR 2 of 16384 x 8192", pvr2(16384, 8192, 0x12, 64), "PVR image of 16384 x 8192 refused: more than"},
        {"PKM of 12000 x 12000", pkmArea, "PKM image of 12000 x 12000 refused: more than 67108864 pixels"},
    };
    for (const Case& c : cases) {
        ImageRef img;
        std::string log;
        EXPECT_FALSE(decode(img.p, c.bytes, &log)) << c.what;
        // The expected text names the container, the size and the limit that was passed, so a
        // refusal for another reason, such as missing data, does not satisfy the test.
        EXPECT_NE(log.find(c.line), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(img->getData(), nullptr) << c.what;
    }
}

TEST(PKMContainer, HeaderLimitsAndDecoding) {
    // The header is 6 + 5 * 2 = 16 bytes and holds two sizes: the encoded one, in whole blocks,
    // and the visible one. The number of blocks follows from the encoded size.
    auto pkm = [](uint16_t ew, uint16_t eh, uint16_t w, uint16_t h) {
        Bytes b = {'P', 'K', 'M', ' ', '1', '0'};
        for (uint16_t v : {uint16_t(0), ew, eh, w, h}) be16(b, v);
        for (int i = 0; i < (ew / 4) * (eh / 4); ++i) etcBlock(b, 15, 0, 8);
        return b;
    };
    ImageRef ok;
    std::string log;
    ASSERT_TRUE(decode(ok.p, pkm(8, 8, 5, 5), &log));
    EXPECT_EQ(ok->getFileType(), Image::Format::ETC);
    EXPECT_EQ(ok->getRenderFormat(), PF::RGB888);
    // The file stores 8 x 8 pixels, but the output is cropped to the visible 5 x 5 with no padding
    // left between rows.
    EXPECT_EQ(ok->getDataLen(), 5 * 5 * 3);
    // Pixel 24 is the last one, at column 4 and row 4, so it comes from the fourth block. Red 15
    // expands to 255, and blue 8 gives 8 * 17 + 2 = 138.
    EXPECT_EQ(ok->getData()[3 * 24], 255);
    EXPECT_EQ(ok->getData()[3 * 24 + 2], 138);
    // This format reports no levels at all, while a one-level PVR, KTX or DDS reports 1. Code must
    // not take the first level entry for granted.
    EXPECT_EQ(ok->getNumberOfMipmaps(), 0);

    // The encoded side must be the visible side rounded up to a multiple of 4. For 5 that is 8, so
    // 9 is refused.
    EXPECT_FALSE(Image::isEtc(pkm(9, 8, 5, 5).data(), 16));
    EXPECT_TRUE(Image::isEtc(pkm(8, 8, 5, 5).data(), 16));
    ImageRef zero;
    EXPECT_FALSE(decode(zero.p, pkm(0, 0, 0, 0)));
    Bytes cut = pkm(8, 8, 8, 8);
    // Four blocks need 16 + 32 = 48 bytes, and the cut leaves 14 of the 32 payload bytes.
    cut.resize(30);
    ImageRef truncated;
    EXPECT_FALSE(decode(truncated.p, cut));
}

TEST(KTXContainer, ATCLevelsFollowTheKeyValueData) {
    Bytes b = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    // The last word announces 12 bytes of key/value data between the header and the first level.
    for (uint32_t v : {0x04030201u, 0u, 1u, 0u, 0x8C92u, 0u, 4u, 4u, 0u, 0u, 1u, 1u, 12u}) le32(b, v);
    ASSERT_EQ(b.size(), 64u);
    b.resize(76, 0);  // key/value data
    // The level size sits at 64 + 12 = 76 and the block at 80. A reader that skipped the key/value
    // length would take zeros from offset 64 as the size.
    le32(b, 8);
    // c0 = red 120 (low bits to red), all indices 0.
    b.insert(b.end(), {15, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(b.size(), 88u);
    ImageRef img;
    std::string log;
    ASSERT_TRUE(decode(img.p, b, &log));
    EXPECT_EQ(img->getFileType(), Image::Format::ATITC);
    EXPECT_NE(log.find("quillon: Hardware ATITC decoder not present. Using software decoder"), std::string::npos);
    EXPECT_EQ(img->getRenderFormat(), PF::RGBA8888);
    ASSERT_EQ(img->getDataLen(), 64);
    // The 15 in the low five bits becomes 15 * 8 = 120.
    EXPECT_EQ(img->getData()[0], 120);
    EXPECT_EQ(img->getData()[3], 255);

    // The level still declares 8 bytes, but only 84 - 80 = 4 are left.
    b.resize(84);
    ImageRef cut;
    EXPECT_FALSE(decode(cut.p, b));
}

TEST(DDSContainer, LevelCounts) {
    // Height is written before width, the level count sits at offset 28 and the format code at 84.
    // The payload is zeros after the 128-byte header.
    auto dds = [](uint32_t w, uint32_t h, uint32_t count, size_t payload) {
        Bytes b = {'D', 'D', 'S', ' '};
        le32(b, 124);
        le32(b, 0);
        le32(b, h);
        le32(b, w);
        b.resize(28, 0);
        le32(b, count);
        b.resize(84, 0);
        b.insert(b.end(), {'D', 'X', 'T', '1'});
        b.resize(128 + payload, 0);
        return b;
    };
    ImageRef zero;
    // A count of 0 is read as one level. At 8 bytes for each 4 x 4 block, 8 x 8 pixels take 32
    // bytes.
    ASSERT_TRUE(decode(zero.p, dds(8, 8, 0, 32)));
    EXPECT_EQ(zero->getNumberOfMipmaps(), 1);
    EXPECT_EQ(zero->getDataLen(), 8 * 8 * 4);

    ImageRef six;
    // The header claims six levels, but 8, 4, 2 and 1 are all the sides there are. The three small
    // ones take a whole block each, so the payload is 32 + 8 + 8 + 8 = 56 bytes.
    ASSERT_TRUE(decode(six.p, dds(8, 8, 6, 32 + 8 + 8 + 8)));
    EXPECT_EQ(six->getNumberOfMipmaps(), 6);
    EXPECT_EQ(six->getMipmaps()[3].len, 4);
    // The claimed count is reported as it stands, but entries past the 1 x 1 level have no data.
    // Code that walks the levels must check the address and not rely on the count.
    EXPECT_EQ(six->getMipmaps()[4].address, nullptr);
    // The length adds up all four decoded levels: 85 pixels of 4 bytes are 340.
    EXPECT_EQ(six->getDataLen(), (64 + 16 + 4 + 1) * 4);

    ImageRef cut;
    // Here 40 bytes cover the first two levels, 32 + 8, and the third one is missing.
    EXPECT_FALSE(decode(cut.p, dds(8, 8, 6, 40)));
    ImageRef many;
    EXPECT_FALSE(decode(many.p, dds(8, 8, 17, 64)));
}

TEST(ImagePixels, RawDataAndPremultiplying) {
    const uint8_t px[16] = {200, 100, 50, 128, 255, 255, 255, 254, 9, 9, 9, 0, 1, 2, 3, 255};
    ImageRef none;
    // A height of 0 is refused even though pixel data is supplied.
    EXPECT_FALSE(none->initWithRawData(px, 16, 2, 0, 8));
    ImageRef img;
    // The 8 is the number of bits in one component, which gives 32 for a whole pixel. The last
    // argument says that the colours are not yet multiplied by alpha.
    ASSERT_TRUE(img->initWithRawData(px, 16, 2, 2, 8, false));
    EXPECT_EQ(img->getRenderFormat(), PF::RGBA8888);
    EXPECT_EQ(img->getDataLen(), 16);
    EXPECT_FALSE(img->hasPremultipliedAlpha());
    EXPECT_EQ(img->getBitsPerPixel(), 32);
    EXPECT_TRUE(img->hasAlpha());
    EXPECT_FALSE(img->isCompressed());
    img->premultipliedAlpha();
    // Results are cut down to whole numbers: 200, 100 and 50 at alpha 128 become 100, 50 and 25.
    // Alpha 0 clears the colours, 255 leaves them as they are, and alpha itself never changes.
    const uint8_t expect[16] = {100, 50, 25, 128, 254, 254, 254, 254, 0, 0, 0, 0, 1, 2, 3, 255};
    EXPECT_EQ(std::memcmp(img->getData(), expect, 16), 0);
    EXPECT_TRUE(img->hasPremultipliedAlpha());
}

TEST(TGAReader, StatusCodesAndPackets) {
    // The 18-byte header holds the type at 2, the sizes low byte first from 12 on, the depth at 16
    // and the descriptor at 17, where 0x20 means the top row comes first.
    auto header = [](uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor) {
        Bytes b(18, 0);
        b[2] = type;
        b[12] = uint8_t(w);
        b[13] = uint8_t(w >> 8);
        b[14] = uint8_t(h);
        b[15] = uint8_t(h >> 8);
        b[16] = depth;
        b[17] = descriptor;
        return b;
    };
    auto load = [](const Bytes& b) { return loadTgaFromBuffer(b.data(), long(b.size())); };

    // A null buffer gives a null result instead of a status, so callers must check the pointer
    // before they read the status.
    EXPECT_EQ(loadTgaFromBuffer(nullptr, 10), nullptr);
    // One byte short of a complete header.
    Bytes h17(17, 0);
    TgaImage* t = load(h17);
    EXPECT_EQ(t->status, TGA_ERROR_MEMORY);
    // A failed load still returns an object, which the caller has to destroy like a good one.
    tgaDestroy(t);
    // The first header is valid but no pixels follow it. The others are refused for what they
    // declare: colour-mapped types, a width of 0 and a depth of 64 bits.
    struct Case {
        Bytes bytes;
        int status;
    } cases[] = {
        {header(2, 1, 1, 24, 0), TGA_ERROR_READING_FILE},
        {header(1, 1, 1, 8, 0), TGA_ERROR_INDEXED_COLOR},
        {header(9, 1, 1, 8, 0), TGA_ERROR_COMPRESSED_FILE},
        {header(2, 0, 1, 24, 0), TGA_ERROR_COMPRESSED_FILE},
        {header(2, 1, 1, 64, 0), TGA_ERROR_COMPRESSED_FILE},
    };
    for (const auto& c : cases) {
        t = load(c.bytes);
        EXPECT_EQ(t->status, c.status);
        tgaDestroy(t);
    }
    // 1 MB of run-length data may stand for 16384 x 8192 pixels (512 MB): past the decoders' area,
    // refused before the pixels' buffer is made.
    {
        Bytes big = header(10, 16384, 8192, 32, 0x20);
        big.resize(big.size() + (size_t(1) << 20), 0);
        LogLines log;
        // The watch starts after the 1 MB input has been built. The limit of 4 MiB leaves room for
        // small working buffers but not for the 512 MB of pixels.
        zestrel::testing::LargestAllocation watch;
        t = load(big);
        EXPECT_LT(watch.bytes(), size_t(4) << 20);
        EXPECT_EQ(t->status, TGA_ERROR_MEMORY);
        EXPECT_TRUE(log.has("TGA image of 16384 x 8192 refused: more than 67108864 pixels")) << log.text();
        tgaDestroy(t);
    }

    // 0x83: a run of four copies of one 32-bit pixel (bytes 0 and 2 swapped); then a raw packet
    // of two pixels. Stored top row first.
    Bytes rle = header(10, 3, 2, 32, 0x20);
    // In a packet byte the high bit marks a run and the low seven bits hold the count less one:
    // 0x83 is 3 + 1 = 4 and 0x01 is two raw pixels. Together they fill the 3 x 2 image, and the
    // run crosses from the first row into the second.
    rle.insert(rle.end(), {0x83, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12});
    t = load(rle);
    ASSERT_EQ(t->status, TGA_OK);
    const uint8_t expect[24] = {3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12};
    EXPECT_EQ(std::memcmp(t->imageData, expect, 24), 0);
    tgaDestroy(t);
    // A stream that ends before every pixel is filled fails.
    rle.resize(rle.size() - 4);
    // The run still fits, but the second raw pixel is gone, so only 5 of the 6 pixels can be
    // filled.
    t = load(rle);
    EXPECT_EQ(t->status, TGA_ERROR_READING_FILE);
    tgaDestroy(t);

    // Stored bottom row first (descriptor 0): the rows come out reversed, pixels swapped.
    Bytes raw = header(2, 2, 2, 24, 0);
    raw.insert(raw.end(), {10, 20, 30, 0, 0, 0, 40, 50, 60, 0, 0, 0});
    t = load(raw);
    ASSERT_EQ(t->status, TGA_OK);
    // The second stored row comes first, with bytes 0 and 2 of each pixel exchanged: 40, 50, 60
    // turns into 60, 50, 40.
    const uint8_t flipped[12] = {60, 50, 40, 0, 0, 0, 30, 20, 10, 0, 0, 0};
    EXPECT_EQ(std::memcmp(t->imageData, flipped, 12), 0);
    tgaDestroy(t);
}

TEST_F(PlatformTest, TgaDepthsInTheImage) {
    // Builds an image of 2 x 1 pixels with the top row first and payload bytes counting up from
    // 0x10. The caller picks the type, the depth and the matching number of bytes.
    auto file = [](uint8_t type, uint8_t depth, size_t bytes) {
        Bytes b(18, 0);
        b[2] = type;
        b[12] = 2;
        b[14] = 1;
        b[16] = depth;
        b[17] = 0x20;
        for (size_t i = 0; i < bytes; ++i) b.push_back(uint8_t(0x10 + i));
        return b;
    };
    ImageRef rgb5a1;
    ASSERT_TRUE(decode(rgb5a1.p, file(2, 16, 4)));
    EXPECT_EQ(rgb5a1->getRenderFormat(), PF::RGB5A1);
    // Pixels of 16 bits pass through unchanged, without the byte exchange that 24-bit and 32-bit
    // pixels get.
    const uint8_t same[4] = {0x10, 0x11, 0x12, 0x13};
    EXPECT_EQ(std::memcmp(rgb5a1->getData(), same, 4), 0);

    ImageRef eight;
    std::string log;
    // The TGA reader may know the depth, but the image has no pixel format for 8-bit true colour,
    // so the load fails with a warning. The 16-bit grey below is refused in the same way.
    EXPECT_FALSE(decode(eight.p, file(2, 8, 2), &log));
    EXPECT_NE(log.find("Image WARNING: unsupported true color tga data pixel format. FILE: "), std::string::npos);
    ImageRef grey16;
    EXPECT_FALSE(decode(grey16.p, file(3, 16, 4), &log));
    EXPECT_NE(log.find("Image WARNING: unsupported gray tga data pixel format. FILE: "), std::string::npos);
    ImageRef grey;
    ASSERT_TRUE(decode(grey.p, file(3, 8, 2), &log));
    EXPECT_EQ(grey->getRenderFormat(), PF::I8);
    // Data loaded from memory brings no file name, so the suffix check warns. It is only a
    // warning, and the load still succeeds.
    EXPECT_NE(log.find("the image file suffix is not tga"), std::string::npos);
}
