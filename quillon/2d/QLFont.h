#pragma once
// quillon::Font: where a font atlas gets its glyphs and a label its kerning. FreeType fonts,
// bitmap fonts and character maps derive from it.
#include <string>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class FontAtlas;

class Font : public Ref {
public:
    // A new atlas for this font that the caller owns (not autoreleased), or null.
    virtual FontAtlas* createFontAtlas() = 0;
    // One kerning value in pixels per UTF-16 unit of the text (array new; the caller deletes
    // it with delete[]), or null when the font has no kerning. outNumLetters gets the count.
    virtual int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const = 0;
    virtual int getFontMaxHeight() const { return 0; }
};

NS_QL_END
