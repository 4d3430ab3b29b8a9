/*
 * Turns raw pixels, decoded images and rendered text into OpenGL textures, and keeps the size,
 * format and filter state that belongs to them. Images with one uncompressed level and text go
 * through convertDataToFormat, then initWithData, which wraps them as one level for
 * initWithMipmaps; images with several levels reach that method directly. It alone generates a GL
 * name, and deleteName gives the name up. A single format table supplies upload parameters, row
 * alignment and buffer sizes. Methods that touch GL need a current context.
 */
#include "quillon/renderer/QLTexture2D.h"

#include <cstdlib>
#include <cstring>

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"

#ifndef GL_BGRA_EXT
// Covers GL headers that do not define the BGRA extension token; the guard leaves a header's own
// definition in force.
#define GL_BGRA_EXT 0x80E1
#endif

NS_QL_BEGIN

using PF = Texture2D::PixelFormat;

namespace {

// Each row pairs a format with its internal format, client format, component type, bits per pixel,
// compressed flag and a final flag. The compressed rows fill client format and type with
// 0xFFFFFFFF because glCompressedTexImage2D takes neither, and updateSubImage turns compressed
// formats away before reading them. A format without a row cannot be uploaded.
const Texture2D::PixelFormatInfoMap::value_type kTexturePixelFormatInfoTablesValue[] = {
    {PF::BGRA8888, Texture2D::PixelFormatInfo(GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true)},
    {PF::RGBA8888, Texture2D::PixelFormatInfo(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true)},
    {PF::RGBA4444, Texture2D::PixelFormatInfo(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true)},
    {PF::RGB5A1, Texture2D::PixelFormatInfo(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true)},
    {PF::RGB565, Texture2D::PixelFormatInfo(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false)},
    {PF::RGB888, Texture2D::PixelFormatInfo(GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false)},
    {PF::A8, Texture2D::PixelFormatInfo(GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false)},
    {PF::I8, Texture2D::PixelFormatInfo(GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false)},
    {PF::AI88, Texture2D::PixelFormatInfo(GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true)},
    {PF::PVRTC2, Texture2D::PixelFormatInfo(0x8C01, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, false)},
    {PF::PVRTC2A, Texture2D::PixelFormatInfo(0x8C03, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, true)},
    {PF::PVRTC4, Texture2D::PixelFormatInfo(0x8C00, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, false)},
    {PF::PVRTC4A, Texture2D::PixelFormatInfo(0x8C02, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, true)},
};

// Filled during static initialization, so static initializers in other source files must not count
// on it being ready.
const Texture2D::PixelFormatInfoMap s_pixelFormatInfoTables(std::begin(kTexturePixelFormatInfoTablesValue),
                                                            std::end(kTexturePixelFormatInfoTablesValue));

// Shared by all textures and read when one is initialized, so a change affects later loads only.
// AUTO keeps an image in its render format and text in RGBA8888.
PF s_defaultAlphaPixelFormat = PF::AUTO;

// Weighted grey in integer arithmetic: the weights add up to 1000 and the 500 rounds to nearest.
// Pure red (255, 0, 0) gives (76245 + 500) / 1000 = 76, and white gives exactly 255, so the result
// always fits a byte for byte inputs.
inline unsigned lum(unsigned r, unsigned g, unsigned b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

using Converter = void (*)(const unsigned char* in, ssize_t pixels, unsigned char* out);

// Stores one packed pixel in the machine's own byte order, which is how GL reads 16-bit packed
// types. memcpy puts no alignment demand on out.
void put16(unsigned char* out, ssize_t i, unsigned v) {
    const uint16_t w = static_cast<uint16_t>(v);
    memcpy(out + i * 2, &w, 2);
}

// Reads one source pixel as (r, g, b, a); the source layouts are I8, AI88, RGB888, RGBA8888.
template <int kSourceBytes>
inline void pixelAt(const unsigned char* in, ssize_t i, unsigned& r, unsigned& g, unsigned& b, unsigned& a) {
    const unsigned char* p = in + i * kSourceBytes;
    // Grey is spread over r, g and b, and a source without alpha comes out opaque, so the writers
    // in convertPixels need no case for the source layout.
    switch (kSourceBytes) {
        case 1: r = g = b = p[0]; a = 255; break;
        case 2: r = g = b = p[0]; a = p[1]; break;
        case 3: r = p[0]; g = p[1]; b = p[2]; a = 255; break;
        default: r = p[0]; g = p[1]; b = p[2]; a = p[3]; break;
    }
}

// One tight loop per source and target: the target is chosen once, not at every pixel.
template <int kSourceBytes, typename Put>
void convertEach(const unsigned char* in, ssize_t pixels, Put put) {
    for (ssize_t i = 0; i < pixels; ++i) {
        unsigned r, g, b, a;
        pixelAt<kSourceBytes>(in, i, r, g, b, a);
        put(i, r, g, b, a);
    }
}

// Writes every pixel in the target layout. The caller must supply a buffer of pixels times the
// target's bytes per pixel. A target without a case writes nothing and would leave the buffer
// uninitialized, so handles() may only admit targets listed here.
template <int kSourceBytes>
void convertPixels(const unsigned char* in, ssize_t pixels, PF target, unsigned char* out) {
    constexpr bool grey = kSourceBytes <= 2;
    // For grey sources r already is the brightness, so the weighting is skipped; it would return
    // the same value.
    const auto l = [](unsigned r, unsigned g, unsigned b) { return grey ? r : lum(r, g, b); };
    switch (target) {
        case PF::RGBA8888:
            convertEach<kSourceBytes>(in, pixels, [out](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned a) {
                out[i * 4] = r;
                out[i * 4 + 1] = g;
                out[i * 4 + 2] = b;
                out[i * 4 + 3] = a;
            });
            break;
        case PF::RGB888:
            convertEach<kSourceBytes>(in, pixels, [out](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned) {
                out[i * 3] = r;
                out[i * 3 + 1] = g;
                out[i * 3 + 2] = b;
            });
            break;
        case PF::RGB565:
            convertEach<kSourceBytes>(in, pixels, [out](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned) {
                // Keeps the top 5, 6 and 5 bits and drops the rest without rounding. (255, 128, 0)
                // becomes 31 << 11 | 32 << 5 | 0 = 0xFC00.
                put16(out, i, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            });
            break;
        // Only alpha survives here, which is why handles() offers this target just to the two
        // sources that carry alpha.
        case PF::A8:
            convertEach<kSourceBytes>(in, pixels, [out](ssize_t i, unsigned, unsigned, unsigned, unsigned a) { out[i] = a; });
            break;
        case PF::I8:
            convertEach<kSourceBytes>(in, pixels, [out, l](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned) {
                out[i] = l(r, g, b);
            });
            break;
        case PF::AI88:
            convertEach<kSourceBytes>(in, pixels, [out, l](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned a) {
                out[i * 2] = l(r, g, b);
                out[i * 2 + 1] = a;
            });
            break;
        case PF::RGBA4444:
            convertEach<kSourceBytes>(in, pixels, [out](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned a) {
                // One hex digit per channel, red highest: (255, 128, 64, 255) becomes 0xF84F.
                put16(out, i, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
            });
            break;
        case PF::RGB5A1:
            convertEach<kSourceBytes>(in, pixels, [out](ssize_t i, unsigned r, unsigned g, unsigned b, unsigned a) {
                // Alpha shrinks to its top bit, so 127 turns fully transparent and 128 fully
                // opaque; soft edges are lost in this format.
                put16(out, i, (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >> 7));
            });
            break;
        default: break;
    }
}

// Lists the source and target pairs that convertPixels may be asked for. A format paired with
// itself is absent because convertDataToFormat returns before asking. A new target needs both an
// entry here and a case in convertPixels.
bool handles(PF source, PF target) {
    switch (source) {
        case PF::I8:
            return target == PF::RGBA8888 || target == PF::RGB888 || target == PF::RGB565 || target == PF::AI88 ||
                   target == PF::RGBA4444 || target == PF::RGB5A1;
        case PF::AI88:
            return target == PF::RGBA8888 || target == PF::RGB888 || target == PF::RGB565 || target == PF::A8 ||
                   target == PF::I8 || target == PF::RGBA4444 || target == PF::RGB5A1;
        case PF::RGB888:
            return target == PF::RGBA8888 || target == PF::RGB565 || target == PF::I8 || target == PF::AI88 ||
                   target == PF::RGBA4444 || target == PF::RGB5A1;
        case PF::RGBA8888:
            return target == PF::RGB888 || target == PF::RGB565 || target == PF::A8 || target == PF::I8 ||
                   target == PF::AI88 || target == PF::RGBA4444 || target == PF::RGB5A1;
        default: return false;
    }
}

// Used for log text only. The default is right because convertDataToFormat has already turned away
// sources other than these four.
const char* sourceName(PF source) {
    switch (source) {
        case PF::I8: return "I8";
        case PF::AI88: return "AI88";
        case PF::RGB888: return "RGB888";
        default: return "RGBA8888";
    }
}

}  // namespace

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap() { return s_pixelFormatInfoTables; }

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

// NONE and AUTO are not real layouts and give 0. Other formats need a table row: a missing one
// asserts, and gives 0 where asserts are off.
unsigned int Texture2D::bitsPerPixelForFormat(PixelFormat format) {
    if (format == PF::NONE || format == PF::AUTO) return 0;
    auto it = s_pixelFormatInfoTables.find(format);
    QLASSERT(it != s_pixelFormatInfoTables.end(), "the pixel format has no upload entry");
    return it != s_pixelFormatInfoTables.end() ? it->second.bpp : 0;
}

unsigned int Texture2D::getBitsPerPixel() const { return bitsPerPixelForFormat(_pixelFormat); }

// Picks the largest alignment GL accepts that divides the row length, because the rows are tightly
// packed. Three RGB888 pixels take 9 bytes, giving 1; with GL's default of 4, each row would be
// read as if it began 12 bytes after the last, skewing the picture. Five RGB565 pixels take 10
// bytes, giving 2.
int Texture2D::unpackAlignmentFor(int pixelsWide, PixelFormat format) {
    const unsigned int bytesPerRow = pixelsWide * bitsPerPixelForFormat(format) / 8;
    if (bytesPerRow % 8 == 0) return 8;
    if (bytesPerRow % 4 == 0) return 4;
    if (bytesPerRow % 2 == 0) return 2;
    return 1;
}

// Returns the format that outData really holds, which is the original one whenever no conversion
// took place; callers must upload with that value and not with the one they requested. outData may
// be the input pointer itself, so the caller frees it only when it differs from data.
Texture2D::PixelFormat Texture2D::convertDataToFormat(const unsigned char* data, ssize_t dataLen,
                                                      PixelFormat originFormat, PixelFormat format,
                                                      unsigned char** outData, ssize_t* outDataLen) {
    // Hands the input back without copying. The const is cast away just to fit the out parameter:
    // the bytes still belong to the caller.
    auto passThrough = [&] {
        *outData = const_cast<unsigned char*>(data);
        *outDataLen = dataLen;
        return originFormat;
    };
    if (format == originFormat || format == PF::AUTO) return passThrough();
    // Tested ahead of handles(), which would also say no, because sourceName() in the next message
    // would label any other source RGBA8888.
    if (originFormat != PF::I8 && originFormat != PF::AI88 && originFormat != PF::RGB888 &&
        originFormat != PF::RGBA8888) {
        log("unsupported conversion from format %d to format %d", static_cast<int>(originFormat),
            static_cast<int>(format));
        return passThrough();
    }
    if (!handles(originFormat, format)) {
        log("Can not convert image format PixelFormat::%s to format ID:%d, we will use it's origin format "
            "PixelFormat::%s",
            sourceName(originFormat), static_cast<int>(format), sourceName(originFormat));
        return passThrough();
    }
    switch (originFormat) {
        case PF::I8: return convertI8ToFormat(data, dataLen, format, outData, outDataLen);
        case PF::AI88: return convertAI88ToFormat(data, dataLen, format, outData, outDataLen);
        case PF::RGB888: return convertRGB888ToFormat(data, dataLen, format, outData, outDataLen);
        default: return convertRGBA8888ToFormat(data, dataLen, format, outData, outDataLen);
    }
}

namespace {
// The body of the four per-source converters: a new buffer of `format` pixels, or the source
// itself when there is no memory for one.
template <int kSourceBytes>
PF convertFrom(const unsigned char* data, ssize_t dataLen, PF originFormat, PF format, unsigned char** outData,
               ssize_t* outDataLen) {
    // Integer division ignores trailing bytes that do not make a whole pixel. For 12 bytes of
    // RGB888 this gives 4 pixels, and an RGB565 target then needs 8 bytes.
    const ssize_t pixels = dataLen / kSourceBytes;
    const ssize_t length = pixels * (Texture2D::bitsPerPixelForFormat(format) / 8);
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested. The caller releases the buffer with free().
    auto* out = static_cast<unsigned char*>(malloc(length > 0 ? length : 1));
    if (!out) {
        // Upload the source as it is rather than write through a null pointer.
        log("quillon: Texture2D: not enough memory to convert %zd pixels", pixels);
        *outData = const_cast<unsigned char*>(data);
        *outDataLen = dataLen;
        return originFormat;
    }
    convertPixels<kSourceBytes>(data, pixels, format, out);
    *outData = out;
    *outDataLen = length;
    return format;
}
}  // namespace

Texture2D::PixelFormat Texture2D::convertI8ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                                    unsigned char** outData, ssize_t* outDataLen) {
    return convertFrom<1>(data, dataLen, PF::I8, format, outData, outDataLen);
}

Texture2D::PixelFormat Texture2D::convertAI88ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                                      unsigned char** outData, ssize_t* outDataLen) {
    return convertFrom<2>(data, dataLen, PF::AI88, format, outData, outDataLen);
}

Texture2D::PixelFormat Texture2D::convertRGB888ToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat format,
                                                        unsigned char** outData, ssize_t* outDataLen) {
    return convertFrom<3>(data, dataLen, PF::RGB888, format, outData, outDataLen);
}

Texture2D::PixelFormat Texture2D::convertRGBA8888ToFormat(const unsigned char* data, ssize_t dataLen,
                                                          PixelFormat format, unsigned char** outData,
                                                          ssize_t* outDataLen) {
    return convertFrom<4>(data, dataLen, PF::RGBA8888, format, outData, outDataLen);
}

Texture2D::Texture2D() {}

Texture2D::~Texture2D() {
    QL_SAFE_RELEASE(_shaderProgram);
    QL_SAFE_DELETE(_ninePatchInfo);
    deleteName();
}

void Texture2D::deleteName() {
    // A name of an ended run went with its context, and may be another texture's now.
    if (_name && _glRun == GL::currentRun()) GL::deleteTexture(_name);
    // Zero means no GL texture: it makes a second call harmless and is what updateSubImage and the
    // filter setters test for.
    _name = 0;
}

// Looks up the default program on the first request after a successful init instead of during it.
// The pending flag is cleared before the cache is consulted, so if there is no cache at that
// moment the current program, possibly null, is returned and the lookup is not repeated.
GLProgram* Texture2D::getGLProgram() const {
    if (_defaultProgramPending) {
        _defaultProgramPending = false;
        if (GLProgramCache* cache = GLProgramCache::getInstance()) {
            GLProgram* program = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE);
            QL_SAFE_RETAIN(program);
            QL_SAFE_RELEASE(_shaderProgram);
            _shaderProgram = program;
        }
    }
    return _shaderProgram;
}

// An explicit choice cancels the pending default. A later successful init sets the flag again
// while the program cache exists, so set a custom program after initializing the texture.
void Texture2D::setGLProgram(GLProgram* program) {
    _defaultProgramPending = false;
    // Retaining first matters when the same program is passed again: releasing it first could drop
    // its last reference.
    QL_SAFE_RETAIN(program);
    QL_SAFE_RELEASE(_shaderProgram);
    _shaderProgram = program;
}

// Converts stored pixels to points: a texture 200 pixels wide at a scale factor of 2 reports 100.
// Without a Director the pixel size is returned.
Size Texture2D::getContentSize() const {
    Director* director = Director::getInstanceIfExists();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

// The size argument is ignored; the content size always comes from the pixel dimensions.
bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& /*contentSize*/) {
    QLASSERT(dataLen > 0 && pixelsWide > 0 && pixelsHigh > 0, "Invalid size");
    if (dataLen <= 0 || pixelsWide <= 0 || pixelsHigh <= 0) return false;
    // The level description lives on the stack, which is enough because initWithMipmaps keeps no
    // pointer to it.
    MipmapInfo mipmap;
    mipmap.address = static_cast<unsigned char*>(const_cast<void*>(data));
    mipmap.len = static_cast<int>(dataLen);
    return initWithMipmaps(&mipmap, 1, pixelFormat, pixelsWide, pixelsHigh);
}

// The argument, length and support checks all come before the old name is deleted, so a refusal
// there leaves an existing texture usable. Once deleteName has run, an upload error leaves the
// object without a GL texture.
bool Texture2D::initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide,
                                int pixelsHigh) {
    QLASSERT(pixelFormat != PF::NONE && pixelFormat != PF::AUTO, "the \"pixelFormat\" param must be a certain value!");
    QLASSERT(pixelsWide > 0 && pixelsHigh > 0, "Invalid size");
    if (pixelFormat == PF::NONE || pixelFormat == PF::AUTO || pixelsWide <= 0 || pixelsHigh <= 0) return false;
    if (mipmapsNum <= 0) {
        log("quillon: WARNING: mipmap number is less than 1");
        return false;
    }
    auto formatIt = s_pixelFormatInfoTables.find(pixelFormat);
    if (formatIt == s_pixelFormatInfoTables.end()) {
        log("quillon: WARNING: unsupported pixelformat: %lx", static_cast<unsigned long>(pixelFormat));
        return false;
    }
    const PixelFormatInfo& info = formatIt->second;
    // GL reads a whole level from its address whatever its length says: a level shorter than
    // its size needs (a damaged container) is refused before any GL call.
    for (int i = 0, w = pixelsWide, h = pixelsHigh; i < mipmapsNum; ++i) {
        // Widened to 64 bits so that large dimensions cannot overflow, and rounded up to whole
        // bytes: a 3x3 RGB565 level needs (144 + 7) / 8 = 18. For compressed data only a non-empty
        // level is required, since its byte length goes to GL along with it. A null address is
        // refused, so this method cannot reserve blank storage.
        const int64_t needed = info.compressed ? 1 : (int64_t(w) * h * info.bpp + 7) / 8;
        if (!mipmaps[i].address || mipmaps[i].len < needed) {
            log("quillon: WARNING: mipmap level %d holds %d bytes, fewer than its %dx%d pixels need", i,
                mipmaps[i].len, w, h);
            return false;
        }
        // Follows GL's level sizes, halving down to 1 but never to 0: 8x2, 4x1, 2x1, 1x1. The
        // upload loop must step in the same way, or the lengths checked here would belong to other
        // sizes.
        w = std::max(w >> 1, 1);
        h = std::max(h >> 1, 1);
    }
    if (info.compressed) {
        auto* conf = Configuration::getInstance();
        if (!conf->supportsPVRTC() && !conf->supportsETC() && !conf->supportsS3TC() && !conf->supportsATITC()) {
            log("quillon: WARNING: PVRTC/ETC images are not supported");
            return false;
        }
    }

    // The row length, and so the best alignment, changes from level to level. One value has to
    // serve a whole chain, and 1 suits any tightly packed row.
    if (mipmapsNum == 1 && !info.compressed) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(pixelsWide, pixelFormat));
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    deleteName();
    glGenTextures(1, &_name);
    // Recorded together with the name, so that deleteName can tell whether the name still belongs
    // to the current context.
    _glRun = GL::currentRun();
    // The parameter and upload calls below act on the bound texture, so the bind must come before
    // them.
    GL::bindTexture2D(_name);

    // A mipmap filter on a texture with a single level makes it incomplete in GL, and it would not
    // sample properly. The antialias flag may have been set before any texture existed and takes
    // effect here.
    if (mipmapsNum == 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        _antialiasEnabled ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
    // GL's default wrap mode is repeat, which OpenGL ES 2 does not support for sizes that are not
    // powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    QL_CHECK_GL_ERROR();

    int width = pixelsWide;
    int height = pixelsHigh;
    for (int i = 0; i < mipmapsNum; ++i) {
        unsigned char* data = mipmaps[i].address;
        const GLsizei datalen = mipmaps[i].len;
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, i, info.internalFormat, width, height, 0, datalen, data);
        } else {
            glTexImage2D(GL_TEXTURE_2D, i, info.internalFormat, width, height, 0, info.format, info.type, data);
        }
        // Only a warning: the level has been handed to GL and loading goes on.
        if (i > 0 && (width != height || qlNextPOT(width) != width)) {
            log("quillon: Texture2D. WARNING. Mipmap level %u is not squared. Texture won't render correctly. "
                "width=%d != height=%d",
                i, width, height);
        }
        const GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            log("quillon: Texture2D: Error uploading compressed texture level: %u . glError: 0x%04X", i, err);
            // No half-made GL texture stays behind the old size fields.
            deleteName();
            return false;
        }
        width = std::max(width >> 1, 1);
        height = std::max(height >> 1, 1);
    }

    // The describing fields change only after every level has been accepted.
    _contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _pixelFormat = pixelFormat;
    _maxS = 1;
    _maxT = 1;
    // Raw pixels say nothing about premultiplication, so the flag starts out false; initWithImage
    // and initWithString must set theirs after this method returns.
    _hasPremultipliedAlpha = false;
    // Remembered so that the filter setters can later choose between mipmap and plain minification
    // filters.
    _hasMipmaps = mipmapsNum > 1;
    if (GLProgramCache::getInstance()) _defaultProgramPending = true;
    return true;
}

// Overwrites a rectangle of level 0; further levels keep their old pixels. The data must already
// be in the texture's current pixel format, as nothing is converted here. True means the call was
// issued, not that GL accepted the rectangle.
bool Texture2D::updateSubImage(const void* data, int offsetX, int offsetY, int width, int height) {
    if (!_name) return false;
    auto it = s_pixelFormatInfoTables.find(_pixelFormat);
    if (it == s_pixelFormatInfoTables.end() || it->second.compressed) return false;
    GL::bindTexture2D(_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, it->second.format, it->second.type, data);
    return true;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, s_defaultAlphaPixelFormat); }

// Takes one of three routes: several levels, one compressed level, or one plain level. Only the
// last can change the pixel format; the others log a warning and upload the render format.
bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image) {
        log("quillon: Texture2D. Can't create Texture. UIImage is nil");
        return false;
    }
    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    _filePath = image->getFilePath();
    const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
    if (imageWidth > maxTextureSize || imageHeight > maxTextureSize) {
        log("quillon: WARNING: Image (%u x %u) is bigger than the supported %u x %u", imageWidth, imageHeight,
            maxTextureSize, maxTextureSize);
        return false;
    }
    const PixelFormat renderFormat = image->getRenderFormat();
    // With no definite request the target equals the source, and convertDataToFormat then passes
    // the pixels straight through.
    if (format == PF::NONE || format == PF::AUTO) format = renderFormat;

    bool uploaded = false;
    // Tested before compression, so a compressed image with several levels keeps its whole chain.
    if (image->getNumberOfMipmaps() > 1) {
        if (format != renderFormat)
            log("quillon: WARNING: This image has more than 1 mipmaps and we will not convert the data format");
        uploaded = initWithMipmaps(const_cast<MipmapInfo*>(image->getMipmaps()), image->getNumberOfMipmaps(),
                                   renderFormat, imageWidth, imageHeight);
    } else if (image->isCompressed()) {
        if (format != renderFormat) log("quillon: WARNING: This image is compressed and we cann't convert it for now");
        uploaded = initWithData(image->getData(), image->getDataLen(), renderFormat, imageWidth, imageHeight,
                                Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight)));
    } else {
        unsigned char* outTempData = nullptr;
        ssize_t outTempDataLen = 0;
        const PixelFormat pixelFormat = convertDataToFormat(image->getData(), image->getDataLen(), renderFormat,
                                                            format, &outTempData, &outTempDataLen);
        uploaded = initWithData(outTempData, outTempDataLen, pixelFormat, imageWidth, imageHeight,
                                Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight)));
        // A differing pointer means the converter allocated a buffer. It can go now because
        // glTexImage2D has copied the pixels by the time it returns.
        if (outTempData && outTempData != image->getData()) free(outTempData);
    }
    // Has to follow the upload, which resets the flag to false on success.
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    // The upload's own result: a texture without a GL name must not pass for a good one.
    return uploaded;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition) {
    if (!text || !*text) return false;
    int vertical = 1;
    switch (textDefinition._vertAlignment) {
        case 0: vertical = 1; break;
        case 1: vertical = 3; break;
        case 2: vertical = 2; break;
        default: QLASSERT(false, "Not supported alignment format!"); return false;
    }
    // Both alignments are mapped from 0, 1, 2 to 1, 3, 2 and packed as two hex digits, vertical
    // first: vertical 1 with horizontal 0 gives 0x31. An unknown vertical value is refused, while
    // any other horizontal value falls through to 2.
    int horizontal = textDefinition._alignment == 0 ? 1 : (textDefinition._alignment == 1 ? 3 : 2);
    const auto align = static_cast<TextAlign>(vertical << 4 | horizontal);

    const PixelFormat pixelFormat = s_defaultAlphaPixelFormat;
    Director* director = Director::getInstanceIfExists();
    const float scale = director ? director->getContentScaleFactor() : 1.0f;
    // Works on a copy, since the caller's definition stays in points. Font size, box and stroke
    // are scaled to pixels: a size of 20 at a factor of 2 is drawn at 40, and getContentSize
    // divides the factor out again.
    FontDefinition def = textDefinition;
    def._fontSize = utils::clampToInt(static_cast<float>(def._fontSize) * scale);
    def._dimensions.width *= scale;
    def._dimensions.height *= scale;
    def._stroke._strokeSize *= scale;
    // The bitmap is always drawn without a shadow, even if the definition asks for one.
    def._shadow._shadowEnabled = false;

    int imageWidth = 0, imageHeight = 0;
    bool hasPremultipliedAlpha = false;
    Data outData = Device::renderTextToBitmap(text, def, align, imageWidth, imageHeight, hasPremultipliedAlpha);
    if (outData.getSize() <= 0 || !outData.getBytes()) return false;

    unsigned char* outTempData = nullptr;
    ssize_t outTempDataLen = 0;
    // The length is computed from the reported dimensions at 4 bytes per pixel, because the bitmap
    // is taken to be RGBA8888.
    const PixelFormat converted = convertDataToFormat(outData.getBytes(), imageWidth * imageHeight * 4,
                                                      PF::RGBA8888, pixelFormat, &outTempData, &outTempDataLen);
    const bool ret = initWithData(outTempData, outTempDataLen, converted, imageWidth, imageHeight,
                                  Size(static_cast<float>(imageWidth), static_cast<float>(imageHeight)));
    // Frees only a buffer made by the conversion; the bitmap's own bytes stay with outData.
    if (outTempData && outTempData != outData.getBytes()) free(outTempData);
    _hasPremultipliedAlpha = hasPremultipliedAlpha;
    return ret;
}

void Texture2D::setTexParameters(const TexParams& texParams) {
    // A size equal to its own next power of two is a power of two. Any other size may only be
    // clamped, checked separately for each axis.
    QLASSERT((qlNextPOT(_pixelsWide) == _pixelsWide || texParams.wrapS == GL_CLAMP_TO_EDGE) &&
                 (qlNextPOT(_pixelsHigh) == _pixelsHigh || texParams.wrapT == GL_CLAMP_TO_EDGE),
             "GL_CLAMP_TO_EDGE should be used in NPOT dimensions");
    // Leaves _antialiasEnabled alone, so the two setters below do not know about filters chosen
    // here and return early if their flag already matches.
    GL::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texParams.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texParams.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texParams.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texParams.wrapT);
}

void Texture2D::setAliasTexParameters() {
    if (!_antialiasEnabled) return;
    _antialiasEnabled = false;
    // Without a GL texture the choice is only remembered, and initWithMipmaps applies it when it
    // creates one.
    if (_name == 0) return;
    GL::bindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture2D::setAntiAliasTexParameters() {
    if (_antialiasEnabled) return;
    _antialiasEnabled = true;
    if (_name == 0) return;
    GL::bindTexture2D(_name);
    // GL_LINEAR_MIPMAP_NEAREST smooths within the nearest level but does not blend between levels.
    // Magnification never uses lower levels, so its filter has no mipmap form.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

std::string Texture2D::getDescription() const {
    char text[160];
    // snprintf is bounded by the buffer, so an overlong description would be cut short.
    snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>", _name,
             static_cast<long>(_pixelsWide), static_cast<long>(_pixelsHigh), _maxS, _maxT);
    return text;
}

// Creates the 9-patch record on first use. A null frame sets the insets of the texture as a whole,
// and a frame given twice keeps the later value.
void Texture2D::setSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!_ninePatchInfo) _ninePatchInfo = new NinePatchInfo;
    if (!spriteFrame) {
        _ninePatchInfo->capInsetSize = capInsets;
    } else {
        _ninePatchInfo->capInsetMap[spriteFrame] = capInsets;
    }
}

Rect Texture2D::getSpriteFrameCapInset(SpriteFrame* spriteFrame) const {
    QLASSERT(_ninePatchInfo, "Can't get the sprite frame capInset when the texture contains no 9-patch info.");
    if (!_ninePatchInfo) return Rect::ZERO;
    if (!spriteFrame) return _ninePatchInfo->capInsetSize;
    auto it = _ninePatchInfo->capInsetMap.find(spriteFrame);
    // A frame without an entry of its own falls back to the texture-wide insets.
    return it != _ninePatchInfo->capInsetMap.end() ? it->second : _ninePatchInfo->capInsetSize;
}

NS_QL_END
