#pragma once
// quillon::FontAtlasCache: one shared atlas per font and settings, so a glyph is rendered and
// stored once however many labels use it. The map holds no reference of its own: each getter
// hands its caller one reference, which must come back through releaseFontAtlas.
// Engine thread only.
#include <string>

#include "quillon/2d/QLFontFreeType.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class FontAtlas;
class Texture2D;

// The TrueType settings of a label; the cache keys atlases by them.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize;
    GlyphCollection glyphs;
    const char* customGlyphs;  // NUL-terminated UTF-8, not owned
    bool distanceFieldEnabled;
    int outlineSize;

    // An outline rules out a distance field.
    TTFConfig(const std::string& filePath = "", float size = 12, GlyphCollection glyphCollection = GlyphCollection::Dynamic,
              const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0)
        : fontFilePath(filePath), fontSize(size), glyphs(glyphCollection), customGlyphs(customGlyphCollection),
          distanceFieldEnabled(outline > 0 ? false : useDistanceField), outlineSize(outline) {}
};

class FontAtlasCache {
public:
    static FontAtlas* getFontAtlasTTF(const TTFConfig* config);
    static FontAtlas* getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset = Vec2::ZERO);
    static FontAtlas* getFontAtlasCharMapFromFile(const std::string& charMapFile, int itemWidth, int itemHeight,
                                                  int startCharMap);
    static FontAtlas* getFontAtlasCharMapFromTexture(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    static FontAtlas* getFontAtlasCharMapFromPlist(const std::string& plistFile);

    // Gives one reference back; the entry goes with the last. False for null or an atlas the
    // cache does not hold.
    static bool releaseFontAtlas(FontAtlas* atlas);

    // name, "df" for distance fields, the size with two decimals.
    static std::string generateFontName(const std::string& fontFileName, float size, bool useDistanceField);

    // Atlases in the cache (for tests and the console).
    static size_t count();

private:
    static FontAtlas* storeFontAtlas(const std::string& key, FontAtlas* atlas);
};

NS_QL_END
