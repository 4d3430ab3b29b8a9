#pragma once
// Bitmap fonts: a BMFont description (".fnt", text or binary) and its one page image.
// quillon::BMFontConfiguration is the parsed description, cached by file name;
// quillon::FontFNT fills a font atlas from it and answers kerning. A description is outside
// input: every read is bounded, and a bad file yields no configuration (reported) instead of
// stopping the engine. Engine thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "quillon/2d/QLFont.h"
#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

struct BMFontCharacter {
    uint32_t charId = 0;
    Rect rect;  // page-image pixels, y downwards
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct BMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class BMFontConfiguration : public Ref {
public:
    // Null when the file cannot be read or is not a valid description.
    static BMFontConfiguration* create(const std::string& fntFile);
    // The parse of bytes already read; `fntFile` only names the folder of the page image.
    static BMFontConfiguration* createWithData(const unsigned char* data, size_t size, const std::string& fntFile);

    bool initWithFile(const std::string& fntFile);
    bool initWithData(const unsigned char* data, size_t size, const std::string& fntFile);

    int getCommonHeight() const { return _commonHeight; }
    const std::string& getPageImagePath() const { return _pageImagePath; }
    const std::set<unsigned int>* getCharacterSet() const { return _characterSet; }
    int getFontSize() const { return _fontSize; }
    const BMFontPadding& getPadding() const { return _padding; }
    // Characters in file order; a repeated id appears again with its later values.
    const std::vector<BMFontCharacter>& getCharacters() const { return _characterDefinitions.records; }
    const BMFontCharacter* getCharacter(uint32_t charId) const;
    // The amount of a pair (first << 16 | second & 0xFFFF); 0 when none.
    int getKerning(uint32_t first, uint32_t second) const;
    bool hasKernings() const { return !_kernings.empty(); }

    std::string getDescription() const;
    ~BMFontConfiguration() override;

protected:
    friend struct CreateAccess;
    BMFontConfiguration() = default;

    std::set<unsigned int>* parseConfigFile(const std::string& controlFile);
    std::set<unsigned int>* parseData(const unsigned char* data, size_t size, const std::string& controlFile);
    std::set<unsigned int>* parseBinaryConfigFile(const unsigned char* data, size_t size,
                                                 const std::string& controlFile);
    bool parseInfoLine(const char* line);
    bool parseCommonArguments(const char* line);
    bool parseImageFileName(const char* line, const std::string& fntFile);
    void parseCharLine(const char* line);
    void parseKerningLine(const char* line);
    void addCharacter(const BMFontCharacter& character);
    bool setPageImage(const std::string& name, const std::string& fntFile);
    void purgeKerningDictionary() { _kernings.clear(); }
    void purgeFontDefDictionary() {
        _characterDefinitions.byId.clear();
        _characterDefinitions.records.clear();
    }

    // The records in the order read, and each id's last record found by hash.
    struct CharacterDefinitions {
        std::unordered_map<uint32_t, size_t> byId;  // id -> index of its last record
        std::vector<BMFontCharacter> records;
    };
    CharacterDefinitions _characterDefinitions;
    int _commonHeight = 0;
    BMFontPadding _padding;
    std::string _pageImagePath;
    std::unordered_map<uint32_t, int> _kernings;
    std::set<unsigned int>* _characterSet = nullptr;
    int _fontSize = 0;
};

// The cached configuration of the file, made on first use; null when it cannot be read.
BMFontConfiguration* loadCachedConfiguration(const std::string& fntFile);

class FontFNT : public Font {
public:
    static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);
    // Empties the configuration cache; the Director's reset calls it.
    static void purgeCachedData();

    FontAtlas* createFontAtlas() override;
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;
    int getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const;
    int getOriginalFontSize() const;
    BMFontConfiguration* getConfiguration() const { return _configuration; }

protected:
    FontFNT(BMFontConfiguration* theContfig, const Vec2& imageOffset);
    ~FontFNT() override;

    BMFontConfiguration* _configuration;
    Vec2 _imageOffset;
};

NS_QL_END
