#pragma once
// quillon::Texture2D: one ES 2 texture object with its pixel format, size, content size,
// premultiplied flag, mipmaps, filtering, default program and nine-patch insets; filled from
// raw data, mipmap levels, a decoded image or rendered text. Also the pixel-format table, the
// default alpha format and the software converters of 8-bit-per-channel data. Engine thread only.
#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLTypes.h"

NS_QL_BEGIN

class Image;
class GLProgram;
class SpriteFrame;
struct MipmapInfo;
using MipmapLevel = MipmapInfo;

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.f;
    float _shadowOpacity = 0.f;
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    uint8_t _strokeAlpha = 255;
    float _strokeSize = 0.f;
};

// The system-font record of labels and textures.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    int _alignment = 0;      // horizontal: 0 left, 1 centre, 2 right
    int _vertAlignment = 0;  // vertical: 0 top, 1 centre, 2 bottom
    Size _dimensions;
    Color3B _fontFillColor = Color3B::WHITE;
    uint8_t _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
};

struct NinePatchInfo {
    Rect capInsetSize;
    std::unordered_map<SpriteFrame*, Rect> capInsetMap;
};

class Texture2D : public Ref {
public:
    enum class PixelFormat {
        NONE = -1,
        AUTO = 0,
        BGRA8888,
        RGBA8888,
        RGB888,
        RGB565,
        A8,
        I8,
        AI88,
        RGBA4444,
        RGB5A1,
        PVRTC4,
        PVRTC4A,
        PVRTC2,
        PVRTC2A,
        ETC,
        S3TC_DXT1,
        S3TC_DXT3,
        S3TC_DXT5,
        ATC_RGB,
        ATC_EXPLICIT_ALPHA,
        ATC_INTERPOLATED_ALPHA,
        DEFAULT = AUTO,
        // The same values under their table names.
        RGBA5551 = RGB5A1,
        PVRTC4_RGB = PVRTC4,
        PVRTC4_RGBA = PVRTC4A,
        PVRTC2_RGB = PVRTC2,
        PVRTC2_RGBA = PVRTC2A,
        ATC_RGBA_EXPLICIT = ATC_EXPLICIT_ALPHA,
        ATC_RGBA_INTERPOLATED = ATC_INTERPOLATED_ALPHA,
    };

    // High nibble vertical (1 top, 2 bottom, 3 centre), low nibble horizontal (1 left, 2 right,
    // 3 centre).
    enum class TextAlign {
        CENTER = 0x33,
        TOP = 0x13,
        TOP_RIGHT = 0x12,
        RIGHT = 0x32,
        BOTTOM_RIGHT = 0x22,
        BOTTOM = 0x23,
        BOTTOM_LEFT = 0x21,
        LEFT = 0x31,
        TOP_LEFT = 0x11,
    };

    struct PixelFormatInfo {
        PixelFormatInfo(GLenum anInternalFormat, GLenum aFormat, GLenum aType, int aBpp, bool aCompressed, bool anAlpha)
            : internalFormat(anInternalFormat), format(aFormat), type(aType), bpp(aBpp), compressed(aCompressed),
              alpha(anAlpha) {}
        GLenum internalFormat;
        GLenum format;
        GLenum type;
        int bpp;
        bool compressed;
        bool alpha;
    };
    using PixelFormatInfoMap = std::map<PixelFormat, const PixelFormatInfo>;

    struct TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };

    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static const PixelFormatInfoMap& getPixelFormatInfoMap();
    static unsigned int bitsPerPixelForFormat(PixelFormat format);
    // The unpack alignment of one uncompressed level: 8, 4, 2 or 1 by the row's byte count.
    static int unpackAlignmentFor(int pixelsWide, PixelFormat format);

    // Converts `dataLen` bytes of `format` pixels; outData is the input itself when nothing
    // was converted, else a buffer the caller frees with free(). Returns the format of outData.
    static PixelFormat convertDataToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat originFormat,
                                           PixelFormat format, unsigned char** outData, ssize_t* outDataLen);

    Texture2D();
    ~Texture2D() override;
    virtual std::string getDescription() const;

    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    // False when a level fails to upload; the texture then has no GL name and keeps its old size.
    bool initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide,
                         int pixelsHigh);
    // False when the image is missing, too big, or its upload failed.
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    bool initWithString(const char* text, const FontDefinition& textDefinition);

    // Replaces a rectangle of level 0 with data in the texture's format; false without a GL
    // name or when the format has no upload entry.
    bool updateSubImage(const void* data, int offsetX, int offsetY, int width, int height);

    void setTexParameters(const TexParams& texParams);
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    unsigned int getBitsPerPixel() const;
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    GLuint getName() const { return _name; }
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return _contentSize; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    GLfloat getMaxS() const { return _maxS; }
    GLfloat getMaxT() const { return _maxT; }
    void setMaxS(GLfloat maxS) { _maxS = maxS; }
    void setMaxT(GLfloat maxT) { _maxT = maxT; }
    GLProgram* getGLProgram() const;
    void setGLProgram(GLProgram* program);
    const std::string& getPath() const { return _filePath; }
    void setPath(const std::string& path) { _filePath = path; }
    bool isAntialiased() const { return _antialiasEnabled; }

    void setSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets);
    bool hasNinePatchInfo() const { return _ninePatchInfo != nullptr; }
    Rect getSpriteFrameCapInset(SpriteFrame* spriteFrame) const;

protected:
    // One per source format convertDataToFormat takes, each from that format to `format`.
    static PixelFormat convertI8ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                         unsigned char** outData, ssize_t* outDataLen);
    static PixelFormat convertAI88ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                           unsigned char** outData, ssize_t* outDataLen);
    static PixelFormat convertRGB888ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                             unsigned char** outData, ssize_t* outDataLen);
    static PixelFormat convertRGBA8888ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                               unsigned char** outData, ssize_t* outDataLen);
    void deleteName();

    PixelFormat _pixelFormat = PixelFormat::AUTO;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    GLuint _name = 0;
    unsigned _glRun = 0;  // the engine run _name was made in
    GLfloat _maxS = 0;
    GLfloat _maxT = 0;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    mutable GLProgram* _shaderProgram = nullptr;
    // The default program is taken from the program cache when first asked for, not at load:
    // most textures are drawn through their nodes' programs, and the first texture loaded would
    // otherwise build one that nothing uses.
    mutable bool _defaultProgramPending = false;
    bool _antialiasEnabled = true;
    NinePatchInfo* _ninePatchInfo = nullptr;
    std::string _filePath;
};

NS_QL_END
