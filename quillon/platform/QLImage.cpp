/*
 * Turns image bytes into pixels or texture payload owned by one Image, and releases them when the
 * image dies. The file entry points read the file and hand over to initWithImageData, which strips
 * a QLZ or gzip wrapper, picks a decoder by signature bytes and tries TGA when no signature
 * matches. Decoders report through shared members: the data block, its length, the size, the pixel
 * format and the premultiplied flag have to agree with each other. initWithRawData skips detection
 * and takes RGBA pixels directly.
 */
#include "quillon/platform/QLImage.h"

#include <cstdlib>
#include <cstring>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLZipUtils.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImageFormats.h"
#include "quillon/platform/QLPlatformAssert.h"
#include "quillon/platform/QLTGA.h"

NS_QL_BEGIN

namespace {
// One switch for the whole process, not one per image; the setter only stores it and touches no
// existing image.
bool s_PVRv2HaveAlphaPremultiplied = false;
}

Image::Image() = default;

Image::~Image() {
    // _unpacked selects the owner of the memory. When it is set, each level has its own new[]
    // buffer and _data is not freed here. Otherwise _data is a single malloc block, so a decoder
    // that fills it must allocate with malloc, and level addresses are not freed separately.
    if (_unpacked) {
        for (int i = 0; i < _numberOfMipmaps && i < QL_MIPMAP_MAX; ++i) delete[] _mipmaps[i].address;
    } else {
        std::free(_data);
    }
}

void Image::setPVRv2PremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_PVRv2HaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool Image::getPVRv2PremultipliedAlpha() { return s_PVRv2HaveAlphaPremultiplied; }

bool Image::initWithImageFile(const std::string& path) {
    // The path is stored before decoding because the TGA branch uses it in its log lines and its
    // suffix check.
    _filePath = FileUtils::getInstance()->fullPathForFilename(path);
    Data data = FileUtils::getInstance()->getDataFromFile(_filePath);
    if (data.isNull()) return false;
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageFileThreadSafe(const std::string& fullpath) {
    _filePath = fullpath;
    Data data = FileUtils::getInstance()->getDataFromFile(fullpath);
    if (data.isNull()) return false;
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen <= 0) return false;

    // This pointer either aliases the caller's bytes or refers to a new heap buffer. The
    // comparison with data further down tells the two apart, so only a buffer made here is freed.
    unsigned char* unpackedData = nullptr;
    ssize_t unpackedLen = 0;
    if (ZipUtils::isQLZBuffer(data, dataLen)) {
        // An encrypted container is decrypted in place: work on a copy, not the caller's bytes.
        unsigned char* copy = static_cast<unsigned char*>(std::malloc(size_t(dataLen)));
        if (!copy) return false;
        std::memcpy(copy, data, size_t(dataLen));
        unpackedLen = ZipUtils::inflateQLZBuffer(copy, dataLen, &unpackedData);
        std::free(copy);
    } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
        unpackedLen = ZipUtils::inflateMemory(const_cast<unsigned char*>(data), dataLen, &unpackedData);
    } else {
        unpackedData = const_cast<unsigned char*>(data);
        unpackedLen = dataLen;
    }
    if (!unpackedData || unpackedLen <= 0) {
        // A failed inflate can still have left a buffer behind, so it is released before giving
        // up.
        if (unpackedData != data) std::free(unpackedData);
        return false;
    }

    bool ret = false;
    // The type is recorded before the decoder runs, so it stays set even if decoding fails. A TGA
    // starts as UNKNOWN here and is changed by initWithTGAData on success.
    _fileType = detectFormat(unpackedData, unpackedLen);
    switch (_fileType) {
        case Format::PNG: ret = initWithPngData(unpackedData, unpackedLen); break;
        case Format::JPG: ret = initWithJpgData(unpackedData, unpackedLen); break;
        case Format::TIFF: ret = initWithTiffData(unpackedData, unpackedLen); break;
        case Format::WEBP: ret = initWithWebpData(unpackedData, unpackedLen); break;
        case Format::PVR: ret = initWithPVRData(unpackedData, unpackedLen); break;
        case Format::ETC: ret = initWithETCData(unpackedData, unpackedLen); break;
        case Format::S3TC: ret = initWithS3TCData(unpackedData, unpackedLen); break;
        case Format::ATITC: ret = initWithATITCData(unpackedData, unpackedLen); break;
        default: {
            TgaImage* tga = loadTgaFromBuffer(unpackedData, long(unpackedLen));
            if (tga && tga->status == TGA_OK) {
                ret = initWithTGAData(tga);
            } else {
                log("quillon: unsupported image format!");
            }
            tgaDestroy(tga);
            break;
        }
    }
    // A decoder may not keep pointers into this buffer: once an unwrapped input is freed here,
    // only what the decoder copied or decoded survives.
    if (unpackedData != data) std::free(unpackedData);
    return ret;
}

// The length and bits-per-component arguments are unnamed and ignored, so the caller must supply
// at least width * height * 4 readable bytes: a 2 x 3 image copies 24.
bool Image::initWithRawData(const unsigned char* data, ssize_t, int width, int height, int, bool preMulti) {
    if (width == 0 || height == 0 || !data) return false;
    _height = height;
    _width = width;
    _hasPremultipliedAlpha = preMulti;
    _renderFormat = Texture2D::PixelFormat::RGBA8888;
    // The cast comes first so that the product is computed in ssize_t and not in int.
    _dataLen = ssize_t(width) * height * 4;
    _data = static_cast<unsigned char*>(std::malloc(size_t(_dataLen)));
    if (!_data) return false;
    std::memcpy(_data, data, size_t(_dataLen));
    return true;
}

// ---------------------------------------------------------------- detection

bool Image::isPng(const unsigned char* data, ssize_t dataLen) {
    static const unsigned char sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return dataLen > 8 && std::memcmp(data, sig, 8) == 0;
}

bool Image::isJpg(const unsigned char* data, ssize_t dataLen) {
    // FF D8 is the start-of-image marker that opens a JPEG stream.
    return dataLen > 4 && data[0] == 0xFF && data[1] == 0xD8;
}

bool Image::isTiff(const unsigned char* data, ssize_t dataLen) {
    if (dataLen <= 4) return false;
    // "II" marks little-endian and "MM" big-endian files; the number 42 that follows is stored in
    // that same byte order.
    return (data[0] == 'I' && data[1] == 'I' && data[2] == 0x2A && data[3] == 0x00) ||
           (data[0] == 'M' && data[1] == 'M' && data[2] == 0x00 && data[3] == 0x2A);
}

bool Image::isWebp(const unsigned char* data, ssize_t dataLen) {
    // Bytes 4 to 7 hold the RIFF chunk size, which varies by file, so they are skipped between the
    // two tags.
    return dataLen > 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

bool Image::isPvr(const unsigned char* data, ssize_t dataLen) {
    // Both PVR header versions are 52 bytes long. This check also covers the read at offset 44,
    // where version 2 keeps its tag; version 3 has it at the start.
    if (dataLen < 52) return false;
    static const unsigned char v3[4] = {0x50, 0x56, 0x52, 0x03};
    return std::memcmp(data + 44, "PVR!", 4) == 0 || std::memcmp(data, v3, 4) == 0;
}

bool Image::isEtc(const unsigned char* data, ssize_t dataLen) {
    // The header check receives no length, so the 16 bytes must be confirmed first.
    return dataLen >= 16 && imageformats::isValidPkmHeader(data);
}

bool Image::isS3TC(const unsigned char* data, ssize_t dataLen) {
    return dataLen >= 3 && std::memcmp(data, "DDS", 3) == 0;
}

bool Image::isATITC(const unsigned char* data, ssize_t dataLen) {
    // A KTX identifier has one non-letter byte before the letters, hence the offset of 1.
    return dataLen >= 4 && std::memcmp(data + 1, "KTX", 3) == 0;
}

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    if (isPng(data, dataLen)) return Format::PNG;
    if (isJpg(data, dataLen)) return Format::JPG;
    if (isTiff(data, dataLen)) return Format::TIFF;
    if (isWebp(data, dataLen)) return Format::WEBP;
    if (isPvr(data, dataLen)) return Format::PVR;
    if (isEtc(data, dataLen)) return Format::ETC;
    if (isS3TC(data, dataLen)) return Format::S3TC;
    if (isATITC(data, dataLen)) return Format::ATITC;
    log("quillon: can't detect image format");
    // UNKNOWN is not yet a failure: TGA has no leading signature, so initWithImageData tries that
    // loader for this result.
    return Format::UNKNOWN;
}

// ---------------------------------------------------------------- format queries

int Image::getBitsPerPixel() const { return imageformats::bitsPerPixel(_renderFormat); }
bool Image::hasAlpha() const { return imageformats::hasAlpha(_renderFormat); }
bool Image::isCompressed() const { return imageformats::isCompressed(_renderFormat); }

void Image::premultipliedAlpha() {
    QL_PLATFORM_CHECK_RETURN(_renderFormat == Texture2D::PixelFormat::RGBA8888, "The pixel format should be RGBA8888!", );
    unsigned char* p = _data;
    const size_t n = size_t(_width) * size_t(_height);
    for (size_t i = 0; i < n; ++i, p += 4) {
        // Adding 1 lets a shift replace a division by 255 while opaque pixels stay exact: alpha
        // 255 gives c * 256 >> 8 = c, alpha 0 gives 0, and 200 at alpha 127 gives 200 * 128 >> 8 =
        // 100. A second call would scale again, to 50, as the flag is not consulted.
        const unsigned a = p[3] + 1u;
        p[0] = static_cast<unsigned char>((p[0] * a) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * a) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * a) >> 8);
    }
    _hasPremultipliedAlpha = true;
}

// ---------------------------------------------------------------- TGA

bool Image::initWithTGAData(TgaImage* tgaData) {
    bool ret = false;
    // The loop runs once; break is the shared exit to the cleanup below, with ret still false.
    do {
        if (!tgaData) break;
        // Types 2 and 10 are true-colour TGA, plain and run-length coded, and 3 is plain
        // greyscale. Other types fail without a log line of their own here. The length computed
        // below is that of expanded pixels, so type 10 relies on the loader having expanded the
        // runs.
        if (tgaData->type == 2 || tgaData->type == 10) {
            if (tgaData->pixelDepth == 16) {
                _renderFormat = Texture2D::PixelFormat::RGB5A1;
            } else if (tgaData->pixelDepth == 24) {
                _renderFormat = Texture2D::PixelFormat::RGB888;
            } else if (tgaData->pixelDepth == 32) {
                _renderFormat = Texture2D::PixelFormat::RGBA8888;
            } else {
                log("Image WARNING: unsupported true color tga data pixel format. FILE: %s", _filePath.c_str());
                break;
            }
        } else if (tgaData->type == 3) {
            if (tgaData->pixelDepth == 8) {
                _renderFormat = Texture2D::PixelFormat::I8;
            } else {
                log("Image WARNING: unsupported gray tga data pixel format. FILE: %s", _filePath.c_str());
                break;
            }
        } else {
            break;
        }
        _width = tgaData->width;
        _height = tgaData->height;
        _data = tgaData->imageData;
        tgaData->imageData = nullptr;  // the image owns the pixels now
        // For example, 10 x 10 pixels at 24 bits give 2400 / 8 = 300 bytes.
        _dataLen = ssize_t(_width) * _height * tgaData->pixelDepth / 8;
        _fileType = Format::TGA;
        _hasPremultipliedAlpha = false;
        ret = true;
    } while (false);

    if (ret) {
        // A different suffix only causes a warning, since the decoder was chosen from the content
        // and not from the name.
        if (FileUtils::getInstance()->getFileExtension(_filePath) != ".tga") {
            log("Image WARNING: the image file suffix is not tga, but parsed as a tga image file. FILE: %s",
                _filePath.c_str());
        }
    } else if (tgaData) {
        // The pixel buffer is consumed on failure too. Clearing the pointer keeps the caller's
        // tgaDestroy from seeing a freed block.
        std::free(tgaData->imageData);
        tgaData->imageData = nullptr;
    }
    return ret;
}

NS_QL_END
