#include "quillon/2d/QLFontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_STROKER_H
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "quillon/2d/QLDistanceField.h"
#include "quillon/2d/QLFontAtlas.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLData.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLUTF.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

const int FontFreeType::DistanceMapSpread = DistanceField::kSpread;

namespace {

FT_Library s_FontFreeTypeLibrary = nullptr;
bool s_FontFreeTypeInitialized = false;
// Font objects alive: the library may only go once none of their faces is left.
int s_FontFreeTypeLiving = 0;
bool s_FontFreeTypeShutdownPending = false;

// A font file, kept for the life of the process once a font used it: its bytes (the file mapped,
// or read where it cannot be mapped) and one face, which every font object of the file shares
// with a size of its own. A label's first layout then opens nothing; the face goes when the
// library does, the bytes stay. With a face of its own for each font object the demo's text
// scene peaked at 23.2 MB of heap against 22.2 MB (heaptrack), at 107.1 MiB resident against
// 106.0.
struct FontFreeTypeFile {
    Data data;                            // read: a file that cannot be mapped
    void* mapped = nullptr;               // or mapped read-only
    size_t mappedSize = 0;
    Device::SharedFontFile shared;        // or the system text layer's mapping of it
    FT_Face face = nullptr;
    int encoding = FT_ENCODING_UNICODE;   // the face's character map
    int users = 0;                        // font objects of the file alive

    const unsigned char* bytes() const {
        if (shared.bytes) return shared.bytes;
        return mapped ? static_cast<const unsigned char*>(mapped) : data.getBytes();
    }
    size_t size() const {
        if (shared.bytes) return shared.size;
        return mapped ? mappedSize : static_cast<size_t>(data.getSize());
    }
    // The file's bytes; false when there are none.
    bool load(const std::string& fontName, const std::string& fullPath) {
        // A file the system text layer also draws with is mapped once for both.
        shared = Device::shareFontFile(fullPath);
        if (shared.bytes) return true;
        const int fd = fullPath.empty() ? -1 : ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
                void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (p != MAP_FAILED) {
                    // Glyphs are read here and there: without this the kernel maps the pages
                    // around each one read, and a large font's touched pages count many times over.
                    ::madvise(p, static_cast<size_t>(st.st_size), MADV_RANDOM);
                    mapped = p;
                    mappedSize = static_cast<size_t>(st.st_size);
                }
            }
            ::close(fd);
        }
        if (!mapped) data = FileUtils::getInstance()->getDataFromFile(fontName);
        return size() > 0;
    }
    void unload() {
        Device::releaseFontFile(shared);
        if (mapped) ::munmap(mapped, mappedSize);
        mapped = nullptr;
        mappedSize = 0;
        data.clear();
    }
};
// By full path: one file found through two search paths is one entry, and two files of one
// name in different folders are two.
std::unordered_map<std::string, FontFreeTypeFile>& fontFreeTypeFiles() {
    static std::unordered_map<std::string, FontFreeTypeFile> files;
    return files;
}

// The file's path as the file utilities find it, quietly (a missing file is the caller's to report).
std::string fontFreeTypeFullPath(const std::string& fontName) {
    FileUtils* fu = FileUtils::getInstance();
    const bool wasNotify = fu->isPopupNotify();
    fu->setPopupNotify(false);
    std::string path = fu->fullPathForFilename(fontName);
    fu->setPopupNotify(wasNotify);
    return path;
}

// The face of a loaded file, opened on first use with a Unicode character map (else the first
// one with an encoding); null when the bytes hold no usable face.
FT_Face fontFreeTypeFaceOf(FontFreeTypeFile& file, FT_Library library) {
    if (file.face) return file.face;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, file.bytes(), static_cast<FT_Long>(file.size()), 0, &face)) return nullptr;
    file.encoding = FT_ENCODING_UNICODE;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
        int foundIndex = -1;
        for (int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding != FT_ENCODING_NONE) {
                foundIndex = i;
                break;
            }
        }
        if (foundIndex == -1 || FT_Select_Charmap(face, face->charmaps[foundIndex]->encoding)) {
            FT_Done_Face(face);
            return nullptr;
        }
        file.encoding = face->charmaps[foundIndex]->encoding;
    }
    file.face = face;
    return face;
}

const char* const kFontFreeTypeGlyphNEHE =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ ";

// The Latin-1 set: the double quote, the exclamation mark, U+0023..U+007E, U+00A1..U+00FE, a space.
const std::string& fontFreeTypeLatin1Glyphs() {
    static const std::string glyphs = [] {
        std::string s = "\"!";
        for (int c = 0x23; c <= 0x7E; ++c) s += static_cast<char>(c);
        for (int c = 0xA1; c <= 0xFE; ++c) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        s += ' ';
        return s;
    }();
    return glyphs;
}

float fontFreeTypeContentScale() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// The largest size drawn, in pixels, and the widest outline, as the system font's text is cut:
// each glyph is rendered whole into memory, and a scene file can ask for any size.
constexpr float kFontFreeTypeMaxPixels = 1024;

}  // namespace

bool FontFreeType::initFreeType() {
    if (!s_FontFreeTypeInitialized) {
        if (FT_Init_FreeType(&s_FontFreeTypeLibrary)) return false;
        s_FontFreeTypeInitialized = true;
        s_FontFreeTypeShutdownPending = false;
    }
    return true;
}

void FontFreeType::shutdownFreeType() {
    if (!s_FontFreeTypeInitialized) return;
    if (s_FontFreeTypeLiving > 0) {
        // Atlases still draw from faces of this library: it goes with the last font.
        s_FontFreeTypeShutdownPending = true;
        return;
    }
    for (auto& entry : fontFreeTypeFiles()) {
        if (entry.second.face) FT_Done_Face(entry.second.face);
        entry.second.face = nullptr;
    }
    FT_Done_FreeType(s_FontFreeTypeLibrary);
    s_FontFreeTypeLibrary = nullptr;
    s_FontFreeTypeInitialized = false;
    s_FontFreeTypeShutdownPending = false;
}

FT_Library FontFreeType::getFTLibrary() {
    initFreeType();
    return s_FontFreeTypeLibrary;
}

int FontFreeType::cachedFontDataUsers(const std::string& fontName) {
    auto& files = fontFreeTypeFiles();
    const std::string path = fontFreeTypeFullPath(fontName);
    auto it = files.find(path.empty() ? fontName : path);
    return it == files.end() ? 0 : it->second.users;
}

FontFreeType* FontFreeType::create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                   const char* customGlyphs, bool distanceFieldEnabled, int outline) {
    auto* font = new (std::nothrow) FontFreeType(distanceFieldEnabled, outline);
    if (!font) return nullptr;
    font->setGlyphCollection(glyphs, customGlyphs);
    if (!font->loadFace(fontName, fontSize)) {
        delete font;
        return nullptr;
    }
    return font;
}

FontFreeType::FontFreeType(bool distanceFieldEnabled, int outline)
    : _encoding(FT_ENCODING_UNICODE), _distanceFieldEnabled(distanceFieldEnabled) {
    ++s_FontFreeTypeLiving;
    if (outline > 0) {
        _outlineSize = static_cast<float>(outline) * fontFreeTypeContentScale();
        if (_outlineSize > kFontFreeTypeMaxPixels) {
            log("FontFreeType: the outline of %d is cut to %g pixels", outline, double(kFontFreeTypeMaxPixels));
            _outlineSize = kFontFreeTypeMaxPixels;
        }
        if (FT_Stroker_New(getFTLibrary(), &_stroker) == 0) {
            FT_Stroker_Set(_stroker, static_cast<FT_Fixed>(_outlineSize * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
        } else {
            _stroker = nullptr;
        }
    }
}

FontFreeType::~FontFreeType() {
    if (s_FontFreeTypeInitialized) {
        if (_stroker) FT_Stroker_Done(_stroker);
        if (_size) FT_Done_Size(_size);
    }
    if (!_fileKey.empty()) {
        auto& files = fontFreeTypeFiles();
        auto it = files.find(_fileKey);
        if (it != files.end()) --it->second.users;
    }
    if (--s_FontFreeTypeLiving == 0 && s_FontFreeTypeShutdownPending) shutdownFreeType();
}

void FontFreeType::setGlyphCollection(GlyphCollection glyphs, const char* customGlyphs) {
    _usedGlyphs = glyphs;
    if (glyphs == GlyphCollection::Custom && customGlyphs) _customGlyphs = customGlyphs;
}

const char* FontFreeType::getGlyphCollection() const {
    switch (_usedGlyphs) {
        case GlyphCollection::Dynamic: return nullptr;
        case GlyphCollection::PrintableAscii: return kFontFreeTypeGlyphNEHE;
        case GlyphCollection::Latin1: return fontFreeTypeLatin1Glyphs().c_str();
        case GlyphCollection::Custom: return _customGlyphs.c_str();
    }
    return nullptr;
}

bool FontFreeType::loadFace(const std::string& fontName, float fontSize) {
    _fontName = fontName;
    const std::string path = fontFreeTypeFullPath(fontName);
    const std::string key = path.empty() ? fontName : path;
    auto& files = fontFreeTypeFiles();
    auto it = files.find(key);
    if (it == files.end()) {
        FontFreeTypeFile file;
        if (!file.load(fontName, path)) return false;  // nothing kept: the file may come later
        it = files.emplace(key, std::move(file)).first;
    }
    FontFreeTypeFile& file = it->second;
    FT_Face face = fontFreeTypeFaceOf(file, getFTLibrary());
    if (!face) {
        // No font in these bytes: they are not kept, unless a font of the file lives on them.
        if (file.users == 0) {
            file.unload();
            files.erase(it);
        }
        return false;
    }
    ++file.users;
    _fileKey = key;
    _encoding = file.encoding;
    if (FT_New_Size(face, &_size)) {
        _size = nullptr;
        return false;
    }
    FT_Activate_Size(_size);
    float pixels = fontSize * fontFreeTypeContentScale();
    if (std::isnan(pixels)) pixels = 0;  // FreeType draws anything under a point at one
    if (pixels > kFontFreeTypeMaxPixels) {
        log("FontFreeType: %s at %g points is cut to %g pixels", fontName.c_str(), double(fontSize),
            double(kFontFreeTypeMaxPixels));
        pixels = kFontFreeTypeMaxPixels;
    }
    const auto size = static_cast<FT_F26Dot6>(64.0f * std::max(pixels, 0.0f));
    if (FT_Set_Char_Size(face, size, size, 72, 72)) return false;
    _fontFace = face;
    _lineHeight = static_cast<int>(_size->metrics.height >> 6);
    return true;
}

FT_Face FontFreeType::activeFace() const {
    if (_fontFace) FT_Activate_Size(_size);
    return _fontFace;
}

FontAtlas* FontFreeType::createFontAtlas() {
    if (_fontAtlas) return _fontAtlas;
    _fontAtlas = new (std::nothrow) FontAtlas(*this);
    if (_fontAtlas && _usedGlyphs != GlyphCollection::Dynamic) {
        std::u16string utf16;
        if (StringUtils::convertUTF8ToUTF16(getGlyphCollection(), utf16)) _fontAtlas->prepareLetterDefinitions(utf16);
    }
    // The atlas's reference keeps the font from here on.
    FontAtlas* atlas = _fontAtlas;
    release();
    return atlas;
}

int FontFreeType::getFontAscender() const {
    return _fontFace ? static_cast<int>(_size->metrics.ascender >> 6) : 0;
}

int* FontFreeType::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const {
    if (!_fontFace) return nullptr;
    outNumLetters = static_cast<int>(text.length());
    if (!outNumLetters) return nullptr;
    int* sizes = new (std::nothrow) int[static_cast<size_t>(outNumLetters)];
    if (!sizes) return nullptr;
    std::memset(sizes, 0, static_cast<size_t>(outNumLetters) * sizeof(int));
    if (FT_HAS_KERNING(_fontFace)) {
        for (int c = 1; c < outNumLetters; ++c) sizes[c] = getHorizontalKerningForChars(text[c - 1], text[c]);
    }
    return sizes;
}

int FontFreeType::getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const {
    FT_Face face = activeFace();
    if (!face) return 0;
    const FT_UInt glyphIndex1 = FT_Get_Char_Index(face, firstChar);
    if (!glyphIndex1) return 0;
    const FT_UInt glyphIndex2 = FT_Get_Char_Index(face, secondChar);
    if (!glyphIndex2) return 0;
    FT_Vector kerning;
    if (FT_Get_Kerning(face, glyphIndex1, glyphIndex2, FT_KERNING_DEFAULT, &kerning)) return 0;
    return static_cast<int>(kerning.x >> 6);
}

unsigned char* FontFreeType::getGlyphBitmap(unsigned short theChar, long& outWidth, long& outHeight, Rect& outRect,
                                            int& xAdvance) {
    auto invalid = [&]() -> unsigned char* {
        outRect.size.width = 0;
        outRect.size.height = 0;
        xAdvance = 0;
        return nullptr;
    };
    if (!activeFace()) return invalid();
    FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT;
    if (_distanceFieldEnabled) flags |= FT_LOAD_NO_HINTING;
    if (FT_Load_Char(_fontFace, theChar, flags)) return invalid();

    const FT_GlyphSlot slot = _fontFace->glyph;
    const FT_Glyph_Metrics& metrics = slot->metrics;
    outRect.origin.x = static_cast<float>(metrics.horiBearingX >> 6);
    outRect.origin.y = static_cast<float>(-(metrics.horiBearingY >> 6));
    outRect.size.width = static_cast<float>(metrics.width >> 6);
    outRect.size.height = static_cast<float>(metrics.height >> 6);
    xAdvance = static_cast<int>(slot->metrics.horiAdvance >> 6);
    outWidth = static_cast<long>(slot->bitmap.width);
    outHeight = static_cast<long>(slot->bitmap.rows);

    // Compact rows of `width` coverage bytes, whatever the slot's pitch and pixel mode. A grey
    // bitmap already so (the usual case) is handed out as the slot holds it: it lasts, as the
    // copy would, until the font loads its next glyph, and the outline below loads one.
    const FT_Bitmap& bitmap = slot->bitmap;
    if (_outlineSize <= 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer &&
        bitmap.pitch == static_cast<int>(outWidth)) {
        return outWidth > 0 && outHeight > 0 ? bitmap.buffer : nullptr;
    }
    _glyphScratch.assign(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight), 0);
    for (long row = 0; row < outHeight; ++row) {
        const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
        if (bitmap.pitch < 0) src = bitmap.buffer + (outHeight - 1 - row) * -bitmap.pitch;
        unsigned char* dst = _glyphScratch.data() + row * outWidth;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (long col = 0; col < outWidth; ++col) dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(dst, src, static_cast<size_t>(outWidth));
        }
    }
    unsigned char* ret = _glyphScratch.empty() ? nullptr : _glyphScratch.data();

    if (_outlineSize > 0 && ret) {
        long ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0, outlineWidth = 0, outlineHeight = 0;
        unsigned char* outline = renderOutlineBitmap(theChar, ox0, ox1, oy0, oy1, outlineWidth, outlineHeight);
        if (!outline) return invalid();
        const long gx0 = static_cast<long>(outRect.origin.x);
        const long gx1 = static_cast<long>(outRect.origin.x + outWidth);
        const long gy0 = static_cast<long>(-outHeight - outRect.origin.y);
        const long gy1 = static_cast<long>(-outRect.origin.y);
        const long x0 = std::min(ox0, gx0), x1 = std::max(ox1, gx1);
        const long y0 = std::min(oy0, gy0), y1 = std::max(oy1, gy1);
        const long W = x1 - x0, H = y1 - y0;
        outRect.origin.x = static_cast<float>(x0);
        outRect.origin.y = static_cast<float>(-y1) + _outlineSize;
        auto* merged = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(W * H * 2), 1));
        if (!merged) {
            std::free(outline);
            return invalid();
        }
        for (long y = 0; y < outlineHeight; ++y) {
            for (long x = 0; x < outlineWidth; ++x) {
                const long c = (ox0 - x0) + x, r = (y1 - oy1) + y;
                if (c < 0 || c >= W || r < 0 || r >= H) continue;
                merged[2 * (c + r * W)] = outline[x + y * outlineWidth];
            }
        }
        for (long y = 0; y < outHeight; ++y) {
            for (long x = 0; x < outWidth; ++x) {
                const long c = (gx0 - x0) + x, r = (y1 - gy1) + y;
                if (c < 0 || c >= W || r < 0 || r >= H) continue;
                merged[2 * (c + r * W) + 1] = ret[x + y * outWidth];
            }
        }
        outRect.size.width = static_cast<float>(W);
        outRect.size.height = static_cast<float>(H);
        outWidth = W;
        outHeight = H;
        std::free(outline);
        return merged;
    }
    return ret;
}

unsigned char* FontFreeType::renderOutlineBitmap(unsigned short theChar, long& xMin, long& xMax, long& yMin,
                                                 long& yMax, long& outWidth, long& outRows) {
    if (!_stroker || !activeFace() || FT_Load_Char(_fontFace, theChar, FT_LOAD_NO_BITMAP)) return nullptr;
    if (_fontFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(_fontFace->glyph, &glyph)) return nullptr;
    unsigned char* result = nullptr;
    FT_Glyph_StrokeBorder(&glyph, _stroker, 0, 1);
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        FT_BBox bbox;
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &bbox);
        const long width = (bbox.xMax - bbox.xMin) >> 6;
        const long rows = (bbox.yMax - bbox.yMin) >> 6;
        if (width > 0 && rows > 0) {
            result = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width * rows), 1));
            if (result) {
                FT_Bitmap target;
                std::memset(&target, 0, sizeof target);
                target.buffer = result;
                target.width = static_cast<unsigned>(width);
                target.rows = static_cast<unsigned>(rows);
                target.pitch = static_cast<int>(width);
                target.pixel_mode = FT_PIXEL_MODE_GRAY;
                target.num_grays = 256;
                FT_Raster_Params params;
                std::memset(&params, 0, sizeof params);
                params.source = outline;
                params.target = &target;
                params.flags = FT_RASTER_FLAG_AA;
                FT_Outline_Translate(outline, -bbox.xMin, -bbox.yMin);
                FT_Outline_Render(getFTLibrary(), outline, &params);
                xMin = bbox.xMin >> 6;
                xMax = bbox.xMax >> 6;
                yMin = bbox.yMin >> 6;
                yMax = bbox.yMax >> 6;
                outWidth = width;
                outRows = rows;
            }
        }
    }
    FT_Done_Glyph(glyph);
    return result;
}

void FontFreeType::renderCharAt(unsigned char* dest, int posX, int posY, unsigned char* bitmap, long bitmapWidth,
                                long bitmapHeight) {
    constexpr long kPage = FontAtlas::kPageSize;
    auto inPage = [&](long x, long y) { return x >= 0 && y >= 0 && x < kPage && y < kPage; };
    if (_distanceFieldEnabled) {
        unsigned char* map = DistanceField::makeDistanceMap(bitmap, bitmapWidth, bitmapHeight);
        if (!map) return;
        const long w = bitmapWidth + 2 * DistanceMapSpread, h = bitmapHeight + 2 * DistanceMapSpread;
        for (long y = 0; y < h; ++y) {
            for (long x = 0; x < w; ++x) {
                if (inPage(posX + x, posY + y)) dest[(posX + x) + (posY + y) * kPage] = map[y * w + x];
            }
        }
        std::free(map);
    } else if (_outlineSize > 0) {
        for (long y = 0; y < bitmapHeight; ++y) {
            for (long x = 0; x < bitmapWidth; ++x) {
                if (!inPage(posX + x, posY + y)) continue;
                const long index = posX + x + (posY + y) * kPage;
                const long source = 2 * (x + y * bitmapWidth);
                dest[2 * index] = bitmap[source];
                dest[2 * index + 1] = bitmap[source + 1];
            }
        }
        std::free(bitmap);
    } else {
        // Row by row, each cut to the page.
        const long x0 = std::max(0L, -static_cast<long>(posX));
        const long x1 = std::min(bitmapWidth, kPage - posX);
        const long y0 = std::max(0L, -static_cast<long>(posY));
        const long y1 = std::min(bitmapHeight, kPage - posY);
        if (x1 <= x0) return;
        for (long y = y0; y < y1; ++y) {
            std::memcpy(dest + posX + x0 + (posY + y) * kPage, bitmap + x0 + y * bitmapWidth,
                        static_cast<size_t>(x1 - x0));
        }
    }
}

NS_QL_END
