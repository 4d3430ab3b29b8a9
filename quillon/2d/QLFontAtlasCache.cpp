/*
 * Finds or builds shared atlases: each getter turns its arguments into a text key, looks the key
 * up in one process-wide map and, on a miss, creates a font, lets it build an atlas and stores
 * that. The entries are bare pointers, so the callers' references are what keep an atlas alive,
 * and an entry has to leave the map before the last of them goes. An atlas obtained here is
 * therefore handed back through releaseFontAtlas, not released directly.
 */
#include "quillon/2d/QLFontAtlasCache.h"

#include <cstdio>
#include <unordered_map>

#include "quillon/2d/QLFontAtlas.h"
#include "quillon/2d/QLFontCharMap.h"
#include "quillon/2d/QLFontFNT.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

namespace {

// A local static is built on first use, so the map is ready even for a caller that runs while
// globals are still being initialised.
std::unordered_map<std::string, FontAtlas*>& fontAtlasCacheMap() {
    static std::unordered_map<std::string, FontAtlas*> atlasMap;
    return atlasMap;
}

// The atlas cached under the name with one more reference for the caller, or nullptr.
FontAtlas* fontAtlasCacheRetained(const std::string& atlasName) {
    auto& map = fontAtlasCacheMap();
    auto it = map.find(atlasName);
    if (it == map.end()) return nullptr;
    // A found atlas needs this extra reference; a newly built one does not, since its creation
    // reference goes to the caller.
    it->second->retain();
    return it->second;
}

}  // namespace

// "a.ttf" at 24 with a distance field gives "a.ttfdf24.00".
std::string FontAtlasCache::generateFontName(const std::string& fontFileName, float size, bool useDistanceField) {
    std::string tempName(fontFileName);
    if (useDistanceField) tempName.append("df");
    char text[64];
    snprintf(text, sizeof text, "%.2f", size);
    return tempName.append(text);
}

size_t FontAtlasCache::count() { return fontAtlasCacheMap().size(); }

FontAtlas* FontAtlasCache::storeFontAtlas(const std::string& key, FontAtlas* atlas) {
    // A null atlas leaves no entry, so a failed build is tried again at the next request.
    if (atlas) fontAtlasCacheMap()[key] = atlas;
    return atlas;
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig* config) {
    // Repeats the rule of the TTFConfig constructor, because the fields are public and may have
    // been changed since.
    const bool useDistanceField = config->distanceFieldEnabled && config->outlineSize <= 0;
    const std::string atlasName = generateFontName(config->fontFilePath, config->fontSize, useDistanceField) +
                                  "_outline_" + std::to_string(config->outlineSize);
    if (FontAtlas* cached = fontAtlasCacheRetained(atlasName)) return cached;
    FontFreeType* font = FontFreeType::create(config->fontFilePath, config->fontSize, config->glyphs,
                                              config->customGlyphs, useDistanceField, config->outlineSize);
    if (!font) return nullptr;
    FontAtlas* atlas = font->createFontAtlas();  // takes over the font's first reference
    return storeFontAtlas(atlasName, atlas);
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset) {
    const std::string atlasName = generateFontName(fontFileName, 0, false);
    if (FontAtlas* cached = fontAtlasCacheRetained(atlasName)) return cached;
    FontFNT* font = FontFNT::create(fontFileName, imageOffset);
    if (!font) return nullptr;
    return storeFontAtlas(atlasName, font->createFontAtlas());
}

FontAtlas* FontAtlasCache::getFontAtlasCharMapFromPlist(const std::string& plistFile) {
    const std::string atlasName = generateFontName(plistFile, 0, false);
    if (FontAtlas* cached = fontAtlasCacheRetained(atlasName)) return cached;
    FontCharMap* font = FontCharMap::create(plistFile);
    if (!font) return nullptr;
    return storeFontAtlas(atlasName, font->createFontAtlas());
}

FontAtlas* FontAtlasCache::getFontAtlasCharMapFromTexture(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture) return nullptr;
    char key[255];
    // Texture name 7 with 16 x 16 cells from code 32 gives "name:7_16_16_32", to which
    // generateFontName adds "0.00".
    snprintf(key, sizeof key, "name:%u_%d_%d_%d", texture->getName(), itemWidth, itemHeight, startCharMap);
    const std::string atlasName = generateFontName(key, 0, false);
    if (FontAtlas* cached = fontAtlasCacheRetained(atlasName)) return cached;
    FontCharMap* font = FontCharMap::create(texture, itemWidth, itemHeight, startCharMap);
    if (!font) return nullptr;
    return storeFontAtlas(atlasName, font->createFontAtlas());
}

FontAtlas* FontAtlasCache::getFontAtlasCharMapFromFile(const std::string& charMapFile, int itemWidth, int itemHeight,
                                                   int startCharMap) {
    char key[250];
    snprintf(key, sizeof key, "name:%s_%d_%d_%d", charMapFile.c_str(), itemWidth, itemHeight, startCharMap);
    const std::string atlasName = generateFontName(key, 0, false);
    if (FontAtlas* cached = fontAtlasCacheRetained(atlasName)) return cached;
    FontCharMap* font = FontCharMap::create(charMapFile, itemWidth, itemHeight, startCharMap);
    if (!font) return nullptr;
    return storeFontAtlas(atlasName, font->createFontAtlas());
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas) {
    if (!atlas) return false;
    auto& map = fontAtlasCacheMap();
    // Callers hold the atlas and not its key, hence a search by value.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second == atlas) {
            // A count of 1 means the release below destroys the atlas, so the entry goes first and
            // no later lookup meets a dangling pointer.
            if (atlas->getReferenceCount() == 1) map.erase(it);
            atlas->release();
            return true;
        }
    }
    return false;
}

NS_QL_END
