#pragma once
// quillon::FontAtlas: the glyph pages of one font and, per UTF-16 unit, where a glyph lies and
// how it sits on the line. A FreeType font's atlas grows on demand: new glyphs are drawn into
// a CPU copy of the current 512 x 512 page, row by row, a new page opens when one is full, and
// only the rows touched are uploaded. Bitmap fonts and character maps fill theirs once.
// Engine thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Font;
class FontFreeType;
class Texture2D;

struct FontLetterDefinition {
    float u = 0;  // cell of the glyph in its page, in points
    float v = 0;
    float width = 0;
    float height = 0;
    float offsetX = 0;  // from the pen to the cell's left edge, pixels
    float offsetY = 0;  // from the line's top to the cell's top, pixels
    int textureId = 0;
    bool valid = false;
    int xAdvance = 0;  // pixels
};

class FontAtlas : public Ref {
public:
    static constexpr int kPageSize = 512;

    // Retains the font; the creator owns the first reference.
    explicit FontAtlas(Font& font);
    ~FontAtlas() override;

    void addLetterDefinition(char16_t utf16Char, const FontLetterDefinition& letterDefinition);
    // False for an unknown unit (out untouched); otherwise copies it and answers its valid flag.
    bool getLetterDefinition(char16_t utf16Char, FontLetterDefinition& letterDefinition) const;

    void addTexture(Texture2D* texture, int slot);
    Texture2D* getTexture(int slot) const;
    size_t getPageCount() const { return _pageTextures.size(); }

    void setLineHeight(float newHeight) { _lineHeight = newHeight; }
    float getLineHeight() const { return _lineHeight; }
    Font* getFont() const { return _font; }

    // Renders the glyphs of the text not known yet. False when the atlas cannot grow (not a
    // FreeType font) or nothing was new.
    bool prepareLetterDefinitions(const std::u16string& utf16String);
    // The units of the text without a definition, each mapped to the code the font is asked
    // for; `ordered` lists them in text order (each once).
    void findNewCharacters(const std::u16string& u16Text, std::unordered_map<unsigned short, unsigned short>& codes,
                           std::u16string* ordered = nullptr);

    bool isAntialiased() const { return _antialiasEnabled; }

protected:
    void releasePageTextures();
    void mapToGB2312(const std::u16string& newChars, std::unordered_map<unsigned short, unsigned short>& codes);
    Texture2D* newPageTexture();
    void uploadRows(float startY, float endY);

    std::unordered_map<ssize_t, Texture2D*> _pageTextures;
    std::unordered_map<char16_t, FontLetterDefinition> _letterDefinitions;
    float _lineHeight = 0;
    Font* _font = nullptr;
    FontFreeType* _freeTypeFont = nullptr;
    void* _gb2312Converter = nullptr;  // iconv_t once opened; (void*)-1 when it could not be
    int _currentPage = 0;
    unsigned char* _pageBuffer = nullptr;
    int _pageBufferSize = 0;
    float _penX = 0;
    float _penY = 0;
    int _glyphPadding = 0;
    int _edgeExtension = 0;
    int _fontAscender = 0;
    bool _antialiasEnabled = true;
    int _rowHeight = 0;
};

NS_QL_END
