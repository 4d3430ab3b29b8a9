// GPU texture containers: PVR version 2 and 3, PKM (ETC1), DDS (S3TC) and KTX (ATC). Compressed
// levels are kept for the renderer when the device samples the format, else decoded in software.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLATITC.h"
#include "quillon/platform/QLETC1.h"
#include "quillon/platform/QLImage.h"
#include "quillon/platform/QLImageFormats.h"
#include "quillon/platform/QLPVRTC.h"
#include "quillon/platform/QLPlatformAssert.h"
#include "quillon/platform/QLS3TC.h"

// Parses texture containers held in memory and fills the image's size, render format, pixel buffer
// and mipmap table. The PVR readers copy the payload to _data and let readPVRLevel either point a
// level into that copy or decode it into an allocation of its own; finishUnpacked or discardLevels
// then settles the ownership. The DDS and KTX readers run planLevels first, then walk the same
// levels again and keep them in one buffer. The PKM reader decodes a single image and fills no
// mipmap entries. Device capability tests choose between keeping and decoding the data.
NS_QL_BEGIN

using PF = Texture2D::PixelFormat;
using namespace imageformats;

namespace imageformats {

// The caller must supply at least 16 bytes. Each `>=` test comes before its unsigned subtraction,
// which would otherwise wrap to a huge number. A width of 5 stored as 8 passes with a difference
// of 3, while 9 fails with 4.
bool isValidPkmHeader(const unsigned char* header) {
    if (std::memcmp(header, "PKM 10", 6) != 0) return false;
    if (be16(header + 6) != 0) return false;
    const unsigned encodedWidth = be16(header + 8), encodedHeight = be16(header + 10);
    const unsigned width = be16(header + 12), height = be16(header + 14);
    return encodedWidth >= width && encodedWidth - width < 4 && encodedHeight >= height &&
           encodedHeight - height < 4;
}

}  // namespace imageformats

namespace {

constexpr int kPVRHeaderSize = 52;

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Maps the low flag byte of a version 2 header. `out` stays unset on false, so it may be read only
// after a true result, which the short-circuit `||` in initWithPVRv2Data ensures.
bool pvrv2Format(uint32_t code, PF& out) {
    switch (code) {
        case 0x10: out = PF::RGBA4444; return true;
        case 0x11: out = PF::RGB5A1; return true;
        case 0x12: out = PF::RGBA8888; return true;
        case 0x13: out = PF::RGB565; return true;
        case 0x15: out = PF::RGB888; return true;
        case 0x16: out = PF::I8; return true;
        case 0x17: out = PF::AI88; return true;
        case 0x18: out = PF::PVRTC2A; return true;
        case 0x19: out = PF::PVRTC4A; return true;
        case 0x1A: out = PF::BGRA8888; return true;
        case 0x1B: out = PF::A8; return true;
        default: return false;
    }
}

// Channel codes: up to four letters in the low bytes, their bit counts in the high bytes.
constexpr uint64_t channels(char a, char b, char c, char d, int na, int nb, int nc, int nd) {
    // The uint8_t casts keep a negative char from spreading its sign into the higher bytes.
    // kRGB565, for instance, comes to 0x0005060500626772: 'r', 'g' and 'b' in the three lowest
    // bytes, then the counts 5, 6 and 5 from bit 32 upwards.
    return uint64_t(uint8_t(a)) | (uint64_t(uint8_t(b)) << 8) | (uint64_t(uint8_t(c)) << 16) |
           (uint64_t(uint8_t(d)) << 24) | (uint64_t(na) << 32) | (uint64_t(nb) << 40) | (uint64_t(nc) << 48) |
           (uint64_t(nd) << 56);
}

constexpr uint64_t kBGRA8888 = channels('b', 'g', 'r', 'a', 8, 8, 8, 8);
constexpr uint64_t kRGBA8888 = channels('r', 'g', 'b', 'a', 8, 8, 8, 8);
constexpr uint64_t kRGBA4444 = channels('r', 'g', 'b', 'a', 4, 4, 4, 4);
constexpr uint64_t kRGBA5551 = channels('r', 'g', 'b', 'a', 5, 5, 5, 1);
constexpr uint64_t kRGB565 = channels('r', 'g', 'b', 0, 5, 6, 5, 0);
constexpr uint64_t kRGB888 = channels('r', 'g', 'b', 0, 8, 8, 8, 0);
constexpr uint64_t kA8 = channels('a', 0, 0, 0, 8, 0, 0, 0);
constexpr uint64_t kL8 = channels('l', 0, 0, 0, 8, 0, 0, 0);
constexpr uint64_t kLA88 = channels('l', 'a', 0, 0, 8, 8, 0, 0);

// Codes whose upper 32 bits are zero name compressed formats; the others are channel layouts.
// initWithPVRv3Data needs a yes both here and from isPvr3FormatSupported, so a new format has to
// be added to both switches.
bool pvrv3Format(uint64_t code, PF& out) {
    switch (code) {
        case 0: out = PF::PVRTC2; return true;
        case 1: out = PF::PVRTC2A; return true;
        case 2: out = PF::PVRTC4; return true;
        case 3: out = PF::PVRTC4A; return true;
        case 6: out = PF::ETC; return true;
        case kBGRA8888: out = PF::BGRA8888; return true;
        case kRGBA8888: out = PF::RGBA8888; return true;
        case kRGBA4444: out = PF::RGBA4444; return true;
        case kRGBA5551: out = PF::RGB5A1; return true;
        case kRGB565: out = PF::RGB565; return true;
        case kRGB888: out = PF::RGB888; return true;
        case kA8: out = PF::A8; return true;
        case kL8: out = PF::I8; return true;
        case kLA88: out = PF::AI88; return true;
        default: return false;
    }
}

bool isPVRTC(PF f) { return f == PF::PVRTC2 || f == PF::PVRTC2A || f == PF::PVRTC4 || f == PF::PVRTC4A; }
bool isPVRTC2(PF f) { return f == PF::PVRTC2 || f == PF::PVRTC2A; }

// Byte size of one PVR level of w x h pixels in the container's own counting.
int64_t pvrLevelSize(PF format, int bpp, int width, int height) {
    int64_t blockSize = 1, widthBlocks, heightBlocks, bitsPerPixel = bpp;
    if (isPVRTC2(format)) {
        blockSize = 8 * 4;
        widthBlocks = width / 8;
        heightBlocks = height / 4;
        bitsPerPixel = 2;
    } else if (isPVRTC(format)) {
        blockSize = 4 * 4;
        widthBlocks = width / 4;
        heightBlocks = height / 4;
        bitsPerPixel = 4;
    } else if (format == PF::ETC) {
        blockSize = 4 * 4;
        widthBlocks = width / 4;
        heightBlocks = height / 4;
        bitsPerPixel = 4;
    } else {
        widthBlocks = width;
        heightBlocks = height;
    }
    // A level counts as at least two blocks each way, the same minimum that decompressPVRTC
    // applies to its block grid. A 4x4 level at 4 bits per pixel thus takes 2 * 2 * 8 = 32 bytes,
    // not 8. The minimum also reaches uncompressed formats, where a block is one pixel: a 1x1
    // RGBA8888 level counts as 16 bytes.
    widthBlocks = std::max<int64_t>(widthBlocks, 2);
    heightBlocks = std::max<int64_t>(heightBlocks, 2);
    // Headers may claim any size up to 2^31 a side: the product saturates instead of overflowing.
    const int64_t perBlock = (blockSize * bitsPerPixel) / 8;
    const int64_t blocks = widthBlocks * heightBlocks;  // below 2^62
    if (perBlock > 0 && blocks > INT64_MAX / perBlock) return INT64_MAX;
    return blocks * perBlock;
}

// A malloc'd copy of a container's payload (at least one byte, so that an empty one is no
// failure), or nullptr.
unsigned char* payloadCopy(const unsigned char* bytes, ssize_t length) {
    // malloc matches the std::free in discardLevels and finishUnpacked. A negative length must not
    // get here, since memcpy would take it as a huge size.
    auto* copy = static_cast<unsigned char*>(std::malloc(size_t(length > 0 ? length : 1)));
    if (copy) std::memcpy(copy, bytes, size_t(length));
    return copy;
}

}  // namespace

// The PVRTC and ETC codes pass whatever the device can do, because readPVRLevel decodes them in
// software where the hardware can't. BGRA8888 has no such way out and depends on the device.
bool Image::isPvr3FormatSupported(unsigned long long format) {
    switch (format) {
        case 0: case 1: case 2: case 3: case 6:
        case kRGBA8888: case kRGBA4444: case kRGBA5551: case kRGB565: case kRGB888:
        case kA8: case kL8: case kLA88:
            return true;
        case kBGRA8888:
            return supportsBGRA8888();
        case 7: case 9: case 11:
            return supportsS3TC();
        default:
            return false;
    }
}

// These two conditions must match the decoding branches of readPVRLevel, which write four bytes
// per pixel for PVRTC and three for ETC. That is the layout RGBA8888 and RGB888 announce to the
// renderer.
Texture2D::PixelFormat Image::fallbackPixelFormat(Texture2D::PixelFormat format) {
    if (isPVRTC(format) && !supportsPVRTC()) return PF::RGBA8888;
    if (format == PF::ETC && !supportsETC()) return PF::RGB888;
    return format;
}

// Needs at least one decoded level. The argument is the old _data, which no level points into once
// the levels have been decoded. Afterwards _data aliases the first level, so the two must not be
// freed separately.
void Image::finishUnpacked(unsigned char* compressedCopy) {
    std::free(compressedCopy);
    _data = _mipmaps[0].address;
    _dataLen = _mipmaps[0].len;
}

// Undoes a partly read PVR image and returns false so that PVR_FAIL can pass the result on. It
// relies on _data still being the malloc'd copy: after finishUnpacked, _data is the first level's
// new[] block and would be released twice.
bool Image::discardLevels() {
    if (_unpacked) {
        for (int i = 0; i < _numberOfMipmaps && i < QL_MIPMAP_MAX; ++i) delete[] _mipmaps[i].address;
    }
    std::free(_data);
    for (auto& level : _mipmaps) level = MipmapInfo();
    _data = nullptr;
    _dataLen = 0;
    _unpacked = false;
    _numberOfMipmaps = 0;
    return false;
}

#define PVR_FAIL() return discardLevels()

bool Image::unpackLevel(MipmapInfo& level, int len) {
    _unpacked = true;
    level.len = len;
    // The nothrow form turns a lack of memory into a false result, which the PVR readers answer
    // with discardLevels. The level isn't counted yet at that point, so its null address is not
    // used.
    level.address = new (std::nothrow) unsigned char[size_t(len)];
    return level.address != nullptr;
}

// Reads the level at `offset` in _data into the next free _mipmaps entry and, on success, advances
// the count. packetLength tells the caller how far to move on in the container, so it is the
// compressed size even when the level was decoded. The caller must keep the count below
// QL_MIPMAP_MAX.
bool Image::readPVRLevel(PF format, int bpp, int w, int h, ssize_t offset, ssize_t available, int& packetLength) {
    const int64_t dataSize = pvrLevelSize(format, bpp, w, h);
    packetLength = int(std::min<int64_t>(available, dataSize));
    MipmapInfo& level = _mipmaps[_numberOfMipmaps];
    if (isPVRTC(format) && !supportsPVRTC()) {
        // Software decoding needs the whole level and a power-of-two size.
        if (packetLength < dataSize || !isPowerOfTwo(w) || !isPowerOfTwo(h) || int64_t(w) * h * 4 > INT32_MAX) {
            return false;
        }
        log("quillon: Hardware PVR decoder not present. Using software decoder");
        // Four bytes per decoded pixel: an 8x8 level at 4 bits per pixel goes from 32 bytes to
        // 256.
        if (!unpackLevel(level, w * h * 4)) return false;
        decompressPVRTC(_data + offset, isPVRTC2(format), w, h, level.address);
    } else if (format == PF::ETC && !supportsETC()) {
        // Blocks cut by the right or bottom edge are stored whole, so both sides round up: 5x5
        // pixels need 2 * 2 * 8 = 32 bytes.
        const int64_t needed = ((int64_t(w) + 3) / 4) * ((int64_t(h) + 3) / 4) * 8;
        if (packetLength < needed || int64_t(w) * h * 3 > INT32_MAX) return false;
        log("quillon: Hardware ETC1 decoder not present. Using software decoder");
        if (!unpackLevel(level, w * h * 3)) return false;
        if (decodeEtc1Image(_data + offset, level.address, uint32_t(w), uint32_t(h), 3, uint32_t(w) * 3) != 0) {
            // discardLevels frees counted levels only, and this one isn't counted yet, so it has
            // to be released here.
            delete[] level.address;
            level = MipmapInfo();
            return false;
        }
    } else if (format == PF::BGRA8888 && !supportsBGRA8888()) {
        log("quillon: Image. BGRA8888 not supported on this device");
        return false;
    } else if (packetLength < dataSize && bpp > 0 && int64_t(packetLength) * 8 / bpp < int64_t(w) * h) {
        // The upload reads the whole level: one that lies outside the input is refused.
        return false;
    } else {
        // Nothing is copied: the level points into _data, which must live as long as the level
        // does. A short last level may get here if it still covers its pixels.
        level.address = _data + offset;
        level.len = packetLength;
    }
    ++_numberOfMipmaps;
    return true;
}

// The version 3 reader also runs after a version 2 file that failed halfway, so it depends on
// discardLevels having reset the buffer and the levels.
bool Image::initWithPVRData(const unsigned char* data, ssize_t dataLen) {
    return initWithPVRv2Data(data, dataLen) || initWithPVRv3Data(data, dataLen);
}

bool Image::initWithPVRv2Data(const unsigned char* data, ssize_t dataLen) {
    if (dataLen < kPVRHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0) return false;
    
    // This comes from a setting and not from the header; version 3 files carry a flag of their
    // own, which initWithPVRv3Data reads.
    _hasPremultipliedAlpha = getPVRv2PremultipliedAlpha();
    const uint32_t flags = le32(data + 16);
    const uint32_t formatFlags = flags & 0xFF;
    if (flags & 0x10000) log("quillon: WARNING: Image is flipped. Regenerate it using PVRTexTool");

    const int width = int(le32(data + 8)), height = int(le32(data + 4));
    if (!supportsNPOT() && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        log("quillon: ERROR: Loading an NPOT texture (%dx%d) but is not supported on this device", width, height);
        return false;
    }
    PF format;
    if (!pvrv2Format(formatFlags, format) || !inRendererTable(fallbackPixelFormat(format))) {
        log("quillon: WARNING: Unsupported PVR Pixel Format: 0x%02X. Re-encode it with a OpenGL pixel format variant",
            formatFlags);
        return false;
    }
    // A stored side of 2^31 or more turns negative in the int conversion and is refused here,
    // before the cast to unsigned could make it look like a real size.
    if (width <= 0 || height <= 0 || !decodedSizeAllowed(unsigned(width), unsigned(height), "PVR")) return false;

    _renderFormat = fallbackPixelFormat(format);
    // For a format decoded in software this is the depth of the decoded pixels. pvrLevelSize
    // replaces it with 2 or 4 for compressed formats, so the sizes within the container still come
    // out right.
    const int bpp = bitsPerPixel(_renderFormat);
    _numberOfMipmaps = 0;
    _width = width;
    _height = height;
    _dataLen = dataLen - kPVRHeaderSize;
    _data = payloadCopy(data + kPVRHeaderSize, _dataLen);
    if (!_data) PVR_FAIL();

    // The declared length may exceed what the input holds, so the smaller of the two bounds the
    // loop.
    const ssize_t dataLength = std::min<ssize_t>(le32(data + 20), _dataLen);
    ssize_t dataOffset = 0;
    int w = width, h = height;
    // Levels go on until the data runs out; no level count is read from the header. A 4x4 RGBA8888
    // chain of 84 bytes gives packets of 64, 16 and 4: the 1x1 level counts as 16 bytes but is cut
    // to the 4 that remain, and 4 * 8 / 32 = 1 pixel is enough for it.
    while (dataOffset < dataLength) {
        if (_numberOfMipmaps >= QL_MIPMAP_MAX) PVR_FAIL();
        int packetLength = 0;
        if (!readPVRLevel(format, bpp, w, h, dataOffset, dataLength - dataOffset, packetLength)) PVR_FAIL();
        dataOffset += packetLength;
        w = std::max(w >> 1, 1);
        h = std::max(h >> 1, 1);
    }
    if (_numberOfMipmaps == 0) PVR_FAIL();  // no pixel data at all
    if (_unpacked) finishUnpacked(_data);
    return true;
}

bool Image::initWithPVRv3Data(const unsigned char* data, ssize_t dataLen) {
    if (dataLen < kPVRHeaderSize) return false;
    static const unsigned char v3[4] = {0x50, 0x56, 0x52, 0x03};
    if (std::memcmp(data, v3, 4) != 0) {
        log("quillon: WARNING: pvr file version mismatch");
        return false;
    }
        const uint64_t pixelFormat = le64(data + 8);
    PF format;
    if (!isPvr3FormatSupported(pixelFormat) || !pvrv3Format(pixelFormat, format) ||
        !inRendererTable(fallbackPixelFormat(format))) {
        log("quillon: WARNING: Unsupported PVR Pixel Format: 0x%016llX. Re-encode it with a OpenGL pixel format "
            "variant",
            static_cast<unsigned long long>(pixelFormat));
        return false;
    }
    const int width = int(le32(data + 28)), height = int(le32(data + 24));
    const uint32_t metadataLength = le32(data + 48);
    // Testing the metadata length first keeps the payload length below from going negative.
    // Metadata that fills the rest of the input passes and leaves an empty payload, which
    // readPVRLevel then refuses at the first level.
    if (width <= 0 || height <= 0 || metadataLength > uint64_t(dataLen - kPVRHeaderSize)) return false;
    if (!decodedSizeAllowed(unsigned(width), unsigned(height), "PVR")) return false;
    const uint32_t mipmaps = le32(data + 44);
    if (mipmaps == 0) return false;  // a container without pixel data
    // readPVRLevel indexes _mipmaps with the running count and has no limit of its own, so the
    // number is bounded before the loop.
    if (mipmaps >= QL_MIPMAP_MAX) {
        QL_PLATFORM_REPORT("Image: Maximum number of mimpaps reached. Increase the QL_MIPMAP_MAX value");
        return false;
    }

    _renderFormat = fallbackPixelFormat(format);
    const int bpp = bitsPerPixel(_renderFormat);
    _hasPremultipliedAlpha = (le32(data + 4) & 0x2) != 0;
    _width = width;
    _height = height;
    const ssize_t dataOffset = kPVRHeaderSize + ssize_t(metadataLength);
    _dataLen = dataLen - dataOffset;
    _data = payloadCopy(data + dataOffset, _dataLen);
    if (!_data) PVR_FAIL();
    _numberOfMipmaps = 0;

    ssize_t offset = 0;
    int w = width, h = height;
    // Unlike in the version 2 loop, the header's count decides here: if the data ends before the
    // last announced level, the whole image fails.
    for (uint32_t i = 0; i < mipmaps; ++i) {
        int packetLength = 0;
        if (!readPVRLevel(format, bpp, w, h, offset, _dataLen - offset, packetLength)) PVR_FAIL();
        offset += packetLength;
        w = std::max(w >> 1, 1);
        h = std::max(h >> 1, 1);
    }
    if (_unpacked) finishUnpacked(_data);
    return true;
}

// ---------------------------------------------------------------- PKM

bool Image::initWithETCData(const unsigned char* data, ssize_t dataLen) {
    if (dataLen < 16 || !isValidPkmHeader(data)) return false;
    const unsigned width = be16(data + 12), height = be16(data + 14);
    if (width == 0 || height == 0 || !decodedSizeAllowed(width, height, "PKM")) return false;
    if (supportsETC()) return false;  // no compressed ETC1 upload here
    // The header plus 8 bytes for each 4x4 block, with both sides rounded up: a 5x5 image needs 16
    // + 32 = 48 bytes.
    const ssize_t needed = 16 + ssize_t((width + 3) / 4) * ((height + 3) / 4) * 8;
    if (dataLen < needed) return false;

    log("quillon: Hardware ETC1 decoder not present. Using software decoder");
    _width = int(width);
    _height = int(height);
    _renderFormat = PF::RGB888;
    _dataLen = ssize_t(width) * height * 3;
    _data = static_cast<unsigned char*>(std::malloc(size_t(_dataLen)));
    if (!_data) {
        _dataLen = 0;
        return false;
    }
    // On failure the buffer is freed and both members are reset, so that _data is not left
    // dangling with a length that promises pixels.
    if (decodeEtc1Image(data + 16, _data, width, height, 3, width * 3) != 0) {
        _dataLen = 0;
        std::free(_data);
        _data = nullptr;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- DDS

namespace {

// Packs the letters in the byte order that le32 reads, so 'DXT1' becomes 0x31545844 and compares
// directly with the header field.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// Sums the decoded sizes of the levels that a chain of `count` levels visits, and checks that
// every compressed level lies inside `available` bytes.
// Sizes are summed in 64 bits: headers may claim any width and height.
bool planLevels(int width, int height, int count, int blockSize, ssize_t available, ssize_t levelGap,
                ssize_t& decodedTotal) {
    decodedTotal = 0;
    int64_t compressed = 0;
    int64_t w = width, h = height;
    // The walk ends early once both sides have been halved to zero; a side that gets there first
    // is held at 1. For 8x8 pixels, 4 levels and 8-byte blocks, the compressed sizes are 32 + 8 +
    // 8 + 8 = 56 and the decoded ones 256 + 64 + 16 + 4 = 340.
    for (int i = 0; i < count && (w || h); ++i) {
        if (w == 0) w = 1;
        if (h == 0) h = 1;
        const int64_t size = ((w + 3) / 4) * ((h + 3) / 4) * blockSize;
        if (size > INT32_MAX || compressed + size > available) return false;
        // The gap is added after the bounds test, so the last level needs no gap behind it.
        compressed += size + levelGap;
        decodedTotal += w * 4 * h;
        if (decodedTotal > INT32_MAX) return false;  // level lengths are 32-bit
        w >>= 1;
        h >>= 1;
    }
    return true;
}

}  // namespace

bool Image::initWithS3TCData(const unsigned char* data, ssize_t dataLen) {
    // The magic number and the DDS header fill 128 bytes, so the fixed offsets read below are all
    // in range.
    if (dataLen < 128) return false;
    _hasPremultipliedAlpha = false;
    const int height = int(le32(data + 12)), width = int(le32(data + 16));
    const uint32_t count = le32(data + 28);
    const uint32_t code = le32(data + 84);
    if (width <= 0 || height <= 0 || count > QL_MIPMAP_MAX) return false;
    // Only the three S3TC variants are read; anything else would come out as a blank image.
    if (code != fourCC('D', 'X', 'T', '1') && code != fourCC('D', 'X', 'T', '3') && code != fourCC('D', 'X', 'T', '5'))
        return false;
    const int numberOfMipmaps = count == 0 ? 1 : int(count);
    const int blockSize = code == fourCC('D', 'X', 'T', '1') ? 8 : 16;
    const unsigned char* payload = data + 128;
    const ssize_t payloadLen = dataLen - 128;

    ssize_t decodedTotal = 0;
    // The decoding loop below repeats this walk without bounds checks of its own. The two must
    // therefore visit the same levels and compute the same sizes.
    if (!planLevels(width, height, numberOfMipmaps, blockSize, payloadLen, 0, decodedTotal)) return false;
    const bool hardware = supportsS3TC();

    _width = width;
    _height = height;
    _numberOfMipmaps = numberOfMipmaps;
    if (hardware) {
        _dataLen = payloadLen;
        _data = payloadCopy(payload, _dataLen);
        if (!_data) return false;
        _renderFormat = code == fourCC('D', 'X', 'T', '1') ? PF::S3TC_DXT1
                        : code == fourCC('D', 'X', 'T', '3') ? PF::S3TC_DXT3
                                                             : PF::S3TC_DXT5;
    } else {
        _renderFormat = PF::RGBA8888;
        // All decoded levels share one buffer of the size planLevels summed up. The _mipmaps
        // entries are plain pointers into _data, so _unpacked is not set as it is for decoded PVR
        // levels.
        _dataLen = decodedTotal;
        _data = static_cast<unsigned char*>(std::calloc(size_t(_dataLen > 0 ? _dataLen : 1), 1));
        if (!_data) return false;
    }

    ssize_t encodeOffset = 0, decodeOffset = 0;
    int w = width, h = height;
    for (int i = 0; i < numberOfMipmaps && (w || h); ++i) {
        if (w == 0) w = 1;
        if (h == 0) h = 1;
        // This fits an int because planLevels has already refused larger levels.
        const int size = ((w + 3) / 4) * ((h + 3) / 4) * blockSize;
        if (hardware) {
            _mipmaps[i].address = _data + encodeOffset;
            _mipmaps[i].len = size;
        } else {
            log("quillon: Hardware S3TC decoder not present. Using software decoder");
            const int stride = w * 4;
            unsigned char* out = _data + decodeOffset;  // zero-filled
            if (code == fourCC('D', 'X', 'T', '1')) {
                decodeS3TC(payload + encodeOffset, out, w, h, S3TCDecodeFlag::DXT1);
            } else if (code == fourCC('D', 'X', 'T', '3')) {
                decodeS3TC(payload + encodeOffset, out, w, h, S3TCDecodeFlag::DXT3);
            } else if (code == fourCC('D', 'X', 'T', '5')) {
                decodeS3TC(payload + encodeOffset, out, w, h, S3TCDecodeFlag::DXT5);
            }
            _mipmaps[i].address = out;
            _mipmaps[i].len = stride * h;
            // Input and output advance separately: an 8x8 DXT1 level moves encodeOffset by 32 and
            // decodeOffset by 256.
            decodeOffset += stride * h;
        }
        encodeOffset += size;
        w >>= 1;
        h >>= 1;
    }
    return true;
}

// ---------------------------------------------------------------- KTX

bool Image::initWithATITCData(const unsigned char* data, ssize_t dataLen) {
    if (dataLen < 64) return false;
    const uint32_t internalFormat = le32(data + 28);
    const int width = int(le32(data + 36)), height = int(le32(data + 40));
    const uint32_t count = le32(data + 56);
    const uint32_t keyValueLength = le32(data + 60);
    if (width <= 0 || height <= 0 || count > QL_MIPMAP_MAX) return false;
    // 68 is the 64-byte header plus the 4-byte size field in front of the first level. Adding in
    // 64 bits keeps a key/value length near 2^32 from wrapping round and passing the test.
    if (uint64_t(keyValueLength) + 68 > uint64_t(dataLen)) return false;

    int blockSize = 0;
    PF hardwareFormat = _renderFormat;
    ATITCDecodeFlag variant = ATITCDecodeFlag::ATC_RGB;
    // ATC without alpha takes 8 bytes per 4x4 block, the two alpha variants 16. The initial
    // hardwareFormat is not used, as each accepted case replaces it.
    switch (internalFormat) {
        case 0x8C92: blockSize = 8; hardwareFormat = PF::ATC_RGB; variant = ATITCDecodeFlag::ATC_RGB; break;
        case 0x8C93:
            blockSize = 16;
            hardwareFormat = PF::ATC_EXPLICIT_ALPHA;
            variant = ATITCDecodeFlag::ATC_EXPLICIT_ALPHA;
            break;
        case 0x87EE:
            blockSize = 16;
            hardwareFormat = PF::ATC_INTERPOLATED_ALPHA;
            variant = ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA;
            break;
        default:
            // Not an ATC format: nothing here can decode it, and a blank image is no success.
            log("quillon: WARNING: Unsupported KTX internal format 0x%04X", internalFormat);
            return false;
    }

    // A count of 0 asks the reader to make the levels: the file holds the first one.
    const int numberOfMipmaps = count == 0 ? 1 : int(count);
    // The last 4 bytes skipped are the first level's size field. Its value isn't read; level sizes
    // are computed from the dimensions instead.
    const unsigned char* firstLevel = data + 64 + keyValueLength + 4;
    const ssize_t available = dataLen - 68 - ssize_t(keyValueLength);
    ssize_t decodedTotal = 0;
    // The gap of 4 stands for the size field in front of each further level.
    if (!planLevels(width, height, numberOfMipmaps, blockSize, available, 4, decodedTotal)) return false;
    const bool hardware = supportsATITC();

    _width = width;
    _height = height;
    _numberOfMipmaps = numberOfMipmaps;
    if (hardware) {
        // The copy keeps the size fields between the levels, and the level addresses step over
        // them.
        _dataLen = available;
        _data = payloadCopy(firstLevel, _dataLen);
        if (!_data) return false;
    } else {
        _dataLen = decodedTotal;
        _data = static_cast<unsigned char*>(std::calloc(size_t(_dataLen > 0 ? _dataLen : 1), 1));
        if (!_data) return false;
    }

    ssize_t encodeOffset = 0, decodeOffset = 0;
    int w = width, h = height;
    for (int i = 0; i < numberOfMipmaps && (w || h); ++i) {
        if (w == 0) w = 1;
        if (h == 0) h = 1;
        const int size = ((w + 3) / 4) * ((h + 3) / 4) * blockSize;
        if (hardware) {
            log("this is atitc H decode");
            // The loop body runs at least once, since both sides are positive and the count is at
            // least 1, so the render format is sure to be set.
            _renderFormat = hardwareFormat;
            _mipmaps[i].address = _data + encodeOffset;
            _mipmaps[i].len = size;
        } else {
            log("quillon: Hardware ATITC decoder not present. Using software decoder");
            _renderFormat = PF::RGBA8888;
            unsigned char* out = _data + decodeOffset;  // zero-filled
            decodeATITC(firstLevel + encodeOffset, out, w, h, variant);
            _mipmaps[i].address = out;
            _mipmaps[i].len = w * 4 * h;
            decodeOffset += ssize_t(w) * 4 * h;
        }
        // Level sizes are multiples of 8, so the 4-byte alignment of KTX adds no padding and just
        // the next size field is skipped.
        encodeOffset += size + 4;
        w >>= 1;
        h >>= 1;
    }
    return true;
}

NS_QL_END
