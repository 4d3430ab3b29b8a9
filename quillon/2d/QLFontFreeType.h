#pragma once
// quillon::FontFreeType: a TrueType/OpenType file as glyph bitmaps for a font atlas: plain
// coverage, coverage plus a stroked outline in a second channel, or distance fields; and the
// pair kerning of a text. One FreeType library serves every font; a font file is mapped (or read)
// once per process and its face shared by every font object of that file, each with a size of its
// own. Engine thread only.
#include <string>
#include <vector>

#include "quillon/2d/QLFont.h"
#include "quillon/math/QLGeometry.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;
typedef struct FT_SizeRec_* FT_Size;

NS_QL_BEGIN

enum class GlyphCollection { Dynamic = 0, PrintableAscii = 1, Latin1 = 2, Custom = 3 };

class FontFreeType : public Font {
public:
    static const int DistanceMapSpread;

    // Not autoreleased: the caller holds the first reference, which createFontAtlas hands to
    // the atlas. Null when the file is missing or empty, the face cannot be loaded, it has no
    // usable character map, or the size is refused.
    static FontFreeType* create(const std::string& fontName, float fontSize, GlyphCollection glyphs,
                                const char* customGlyphs, bool distanceFieldEnabled = false, int outline = 0);

    // Drops the shared library. While font objects still live (their atlases use their faces)
    // the library stays until the last of them goes.
    static void shutdownFreeType();
    static FT_Library getFTLibrary();
    // How many font objects of the file are alive (its bytes stay loaded after the last).
    static int cachedFontDataUsers(const std::string& fontName);

    FontAtlas* createFontAtlas() override;
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;
    int getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const;
    int getFontMaxHeight() const override { return _lineHeight; }
    int getFontAscender() const;

    // The bitmap of a glyph: rows of width bytes (two bytes a texel with an outline), or null
    // for a glyph without one (then rect and advance say what the glyph is). With an outline the
    // buffer belongs to the caller, who hands it to renderCharAt; otherwise to the font, and it
    // lasts until a font of the same file loads its next glyph.
    unsigned char* getGlyphBitmap(unsigned short theChar, long& outWidth, long& outHeight, Rect& outRect,
                                  int& xAdvance);
    // Draws a glyph from getGlyphBitmap into a page buffer (rows 512 texels apart, 512 rows),
    // clipped to the page.
    void renderCharAt(unsigned char* dest, int posX, int posY, unsigned char* bitmap, long bitmapWidth,
                      long bitmapHeight);

    const char* getGlyphCollection() const;
    bool isDistanceFieldEnabled() const { return _distanceFieldEnabled; }
    float getOutlineSize() const { return _outlineSize; }
    int getEncoding() const { return _encoding; }
    const std::string& getFontName() const { return _fontName; }

protected:
    FontFreeType(bool distanceFieldEnabled = false, int outline = 0);
    ~FontFreeType() override;
    bool loadFace(const std::string& fontName, float fontSize);
    void setGlyphCollection(GlyphCollection glyphs, const char* customGlyphs = nullptr);
    unsigned char* renderOutlineBitmap(unsigned short theChar, long& xMin, long& xMax, long& yMin, long& yMax,
                                       long& outWidth, long& outRows);

    static bool initFreeType();
    // The shared face with this font's size made the active one; null without a face.
    FT_Face activeFace() const;

    FT_Face _fontFace = nullptr;  // shared by the fonts of the file
    FT_Size _size = nullptr;     // this font's own
    FT_Stroker _stroker = nullptr;
    int _encoding;
    std::string _fontName;
    bool _distanceFieldEnabled;
    float _outlineSize = 0;
    int _lineHeight = 0;
    FontAtlas* _fontAtlas = nullptr;
    GlyphCollection _usedGlyphs = GlyphCollection::Latin1;
    std::string _customGlyphs;
    std::string _fileKey;  // the file's entry this font counts in; empty until loaded
    std::vector<unsigned char> _glyphScratch;  // the compacted bitmap of the last glyph
};

NS_QL_END
