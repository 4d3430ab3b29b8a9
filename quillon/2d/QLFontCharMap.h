#pragma once
// quillon::FontCharMap: a font whose characters are the equal cells of a grid in one image,
// consecutive codes filling it row by row from a first code in the top-left cell. No kerning,
// maximum height 0; the metrics come from the atlas it builds. Engine thread only.
#include <string>

#include "quillon/2d/QLFont.h"

NS_QL_BEGIN

class Texture2D;

class FontCharMap : public Font {
public:
    // From a description plist ("version" 1, "textureFilename", "itemWidth", "itemHeight",
    // "firstChar"). Null for another version, an image name that leaves the plist's folder, a
    // cell size of 0 or an image that does not load.
    static FontCharMap* create(const std::string& plistFile);
    static FontCharMap* create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // Null when the cells are empty (width or height not above 0).
    FontAtlas* createFontAtlas() override;
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;

protected:
    FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
        : _texture(texture), _mapStartChar(startCharMap), _itemWidth(itemWidth), _itemHeight(itemHeight) {}

    Texture2D* _texture;
    int _mapStartChar;
    int _itemWidth;
    int _itemHeight;
};

NS_QL_END
