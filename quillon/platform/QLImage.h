#pragma once
// One image in memory after it was read from a file or bytes: plain pixels (rows top first,
// channels R, G, B, A) or the still-compressed payload of a GPU texture container, with its
// size, pixel format, premultiplied flag and mipmap levels. Wrapped input (gzip or the engine's
// "QLZ!" container) is unpacked first. Initialise an image once.
#include <sys/types.h>

#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

#define QL_MIPMAP_MAX 16

struct MipmapInfo {
    unsigned char* address = nullptr;
    int len = 0;
};

struct TgaImage;

class Image : public Ref {
public:
    enum class Format {
        JPG = 0,
        PNG = 1,
        TIFF = 2,
        WEBP = 3,
        PVR = 4,
        ETC = 5,
        S3TC = 6,
        ATITC = 7,
        TGA = 8,
        RAW_DATA = 9,
        UNKNOWN = 10,
    };

    Image();
    ~Image() override;

    // Resolves the name through the file utilities, reads and decodes it.
    bool initWithImageFile(const std::string& path);
    // The same with a full path and no resolution (the texture cache's loader thread).
    bool initWithImageFileThreadSafe(const std::string& fullpath);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Copies width * height * 4 RGBA8888 bytes; fails for a zero width or height.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                         int bitsPerComponent, bool preMulti = false);

    unsigned char* getData() const { return _data; }
    ssize_t getDataLen() const { return _dataLen; }
    Format getFileType() const { return _fileType; }
    Texture2D::PixelFormat getRenderFormat() const { return _renderFormat; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    const MipmapInfo* getMipmaps() const { return _mipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return _filePath; }
    bool isUnpacked() const { return _unpacked; }

    int getBitsPerPixel() const;
    bool hasAlpha() const;
    bool isCompressed() const;

    // Multiplies the colour channels of an RGBA8888 image by its alpha: c = c * (a + 1) >> 8.
    void premultipliedAlpha();

    static void setPVRv2PremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool getPVRv2PremultipliedAlpha();

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);
    static bool isPng(const unsigned char* data, ssize_t dataLen);
    static bool isJpg(const unsigned char* data, ssize_t dataLen);
    static bool isTiff(const unsigned char* data, ssize_t dataLen);
    static bool isWebp(const unsigned char* data, ssize_t dataLen);
    static bool isPvr(const unsigned char* data, ssize_t dataLen);
    static bool isEtc(const unsigned char* data, ssize_t dataLen);
    static bool isS3TC(const unsigned char* data, ssize_t dataLen);
    static bool isATITC(const unsigned char* data, ssize_t dataLen);

    // The largest side a decoder accepts: the largest texture a GL ES 2 driver gives. A header
    // claiming more (a few bytes can claim 65,535 x 65,535) is refused before any allocation.
    static constexpr unsigned kMaxDecodedSide = 16384;
    // And the most pixels (64 megapixels, 256 MB as RGBA): within the sides a 1 MB PNG can still
    // claim 16,384 x 16,384, a gigabyte. The phone layer's pictures stop at the same count.
    static constexpr unsigned long long kMaxDecodedPixels = 1ull << 26;
    // The most scans of a progressive JPEG: each scan passes over the whole picture, and real
    // files have about ten (thousands of empty ones took 20 s for a 4096 x 4096 picture).
    static constexpr int kMaxJpegScans = 64;
    // False, with one log line naming the format, for a size past the limits above.
    static bool decodedSizeAllowed(unsigned long width, unsigned long height, const char* format);

    // The decoders (the input is already unpacked).
    bool initWithJpgData(const unsigned char* data, ssize_t dataLen);
    bool initWithPngData(const unsigned char* data, ssize_t dataLen);
    bool initWithTiffData(const unsigned char* data, ssize_t dataLen);
    bool initWithWebpData(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRData(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRv2Data(const unsigned char* data, ssize_t dataLen);
    bool initWithPVRv3Data(const unsigned char* data, ssize_t dataLen);
    bool initWithETCData(const unsigned char* data, ssize_t dataLen);
    bool initWithS3TCData(const unsigned char* data, ssize_t dataLen);
    bool initWithATITCData(const unsigned char* data, ssize_t dataLen);
    bool initWithTGAData(TgaImage* tgaData);

protected:
    static bool isPvr3FormatSupported(unsigned long long format);
    static Texture2D::PixelFormat fallbackPixelFormat(Texture2D::PixelFormat format);
    // Level bookkeeping of software-decoded PVR data.
    void finishUnpacked(unsigned char* compressedCopy);
    // Frees what a failed container read left (payload and level buffers); returns false.
    bool discardLevels();
    // Takes PVR level number _numberOfMipmaps, of w x h pixels, from _data + offset with
    // `available` bytes left: kept as it is where the device samples the format, else decoded
    // into a buffer of its own. Counts the level and gives its length in the data; false when
    // the level cannot be read (the caller discards what was read).
    bool readPVRLevel(Texture2D::PixelFormat format, int bpp, int w, int h, ssize_t offset, ssize_t available,
                      int& packetLength);
    // A decoded level's own buffer of len bytes; false when it cannot be had.
    bool unpackLevel(MipmapInfo& level, int len);

    unsigned char* _data = nullptr;
    ssize_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    bool _unpacked = false;
    Format _fileType = Format::UNKNOWN;
    Texture2D::PixelFormat _renderFormat = Texture2D::PixelFormat::NONE;
    MipmapInfo _mipmaps[QL_MIPMAP_MAX];
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = true;
    std::string _filePath;
};

NS_QL_END
