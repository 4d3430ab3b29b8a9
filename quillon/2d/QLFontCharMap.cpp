/*
 * Makes fonts out of grid images: the create overloads settle on a texture and the cell measures,
 * and createFontAtlas later turns these into one letter definition per whole cell. The plist and
 * image file variants obtain their texture from the director's texture cache, the third takes it
 * from the caller. Fonts come back autoreleased, so whoever keeps one must retain it.
 */
#include "quillon/2d/QLFontCharMap.h"

#include <new>

#include "quillon/2d/QLFontAtlas.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLUtils.h"
#include "quillon/base/QLValue.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

namespace {

// Takes null as well, so the result of a nothrow new can be passed straight in.
FontCharMap* fontCharMapAutoreleased(FontCharMap* font) {
    if (font) font->autorelease();
    return font;
}

// A missing key reads as 0, which create refuses for the version and the cell size; for
// "firstChar" it means that the grid starts at code 0.
int fontCharMapInt(const ValueMap& dict, const char* key) {
    auto it = dict.find(key);
    return it == dict.end() ? 0 : it->second.asInt();
}

}  // namespace

FontCharMap* FontCharMap::create(const std::string& plistFile) {
    const std::string pathStr = FileUtils::getInstance()->fullPathForFilename(plistFile);
    // "fonts/num.plist" gives "fonts/", to which the image name is added.
    const std::string relPathStr = pathStr.substr(0, pathStr.find_last_of('/')) + "/";
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(pathStr);
    if (fontCharMapInt(dict, "version") != 1) {
        QLREPORT(false, "Unsupported version. Upgrade quillon version");
        return nullptr;
    }
    auto textureName = dict.find("textureFilename");
    const std::string name = textureName == dict.end() ? std::string() : textureName->second.asString();
    // Tested before it is joined to the folder, since the name comes from the plist's content.
    if (!utils::isSafeRelativePath(name)) {
        log("quillon: FontCharMap: image \"%s\" is outside the folder of %s", name.c_str(), plistFile.c_str());
        return nullptr;
    }
    const int width = fontCharMapInt(dict, "itemWidth");
    const int height = fontCharMapInt(dict, "itemHeight");
    const int startChar = fontCharMapInt(dict, "firstChar");
    if (width <= 0 || height <= 0) return nullptr;
    Texture2D* tempTexture = Director::getInstance()->getTextureCache()->addImage(relPathStr + name);
    if (!tempTexture) return nullptr;
    return fontCharMapAutoreleased(new (std::nothrow) FontCharMap(tempTexture, width, height, startChar));
}

FontCharMap* FontCharMap::create(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Texture2D* tempTexture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!tempTexture) return nullptr;
    return fontCharMapAutoreleased(new (std::nothrow) FontCharMap(tempTexture, itemWidth, itemHeight, startCharMap));
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture) return nullptr;
    return fontCharMapAutoreleased(new (std::nothrow) FontCharMap(texture, itemWidth, itemHeight, startCharMap));
}

int* FontCharMap::getHorizontalKerningForTextUTF16(const std::u16string&, int&) const { return nullptr; }

FontAtlas* FontCharMap::createFontAtlas() {
    // Cells of no size would give an unbounded grid.
    if (_itemWidth <= 0 || _itemHeight <= 0) return nullptr;
    auto* tempAtlas = new (std::nothrow) FontAtlas(*this);
    if (!tempAtlas) return nullptr;

    const Size& s = _texture->getContentSizeInPixels();
    // The cast drops a cut-off cell at the edge: 100 pixels hold three cells of 32.
    const int itemsPerColumn = static_cast<int>(s.height / _itemHeight);
    const int itemsPerRow = static_cast<int>(s.width / _itemWidth);
    tempAtlas->setLineHeight(static_cast<float>(_itemHeight));

    const float contentScaleFactor = Director::getInstance()->getContentScaleFactor();
    FontLetterDefinition tempDefinition;
    tempDefinition.textureId = 0;
    tempDefinition.offsetX = 0.0f;
    tempDefinition.offsetY = 0.0f;
    tempDefinition.valid = true;
    // The cell is stored in points but xAdvance stays in pixels: at a scale of 2, a 32-pixel cell
    // is 16 wide and advances 32.
    tempDefinition.width = _itemWidth / contentScaleFactor;
    tempDefinition.height = _itemHeight / contentScaleFactor;
    tempDefinition.xAdvance = _itemWidth;

    int charId = _mapStartChar;
    for (int row = 0; row < itemsPerColumn; ++row) {
        for (int col = 0; col < itemsPerRow; ++col) {
            tempDefinition.u = static_cast<float>(_itemWidth * col) / contentScaleFactor;
            tempDefinition.v = static_cast<float>(_itemHeight * row) / contentScaleFactor;
            // With first code 48 and ten cells in a row, row 1, column 2 gets 48 + 10 + 2 = 60.
            tempAtlas->addLetterDefinition(static_cast<char16_t>(charId), tempDefinition);
            charId++;
        }
    }
    // The slot must match the textureId of 0 given to the definitions above.
    tempAtlas->addTexture(_texture, 0);
    return tempAtlas;
}

NS_QL_END
