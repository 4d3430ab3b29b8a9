/*
 * Keeps, for each UTF-16 unit, where its glyph lies and how to place it, along with the page
 * textures that hold the glyphs. With a FreeType font, prepareLetterDefinitions finds the units
 * not yet known, packs their glyphs into one client-side page buffer at a moving pen and uploads
 * rows to the current page's texture. A full page is uploaded, the buffer cleared and the next
 * page begun. Pen, row height and current page persist between calls, so a later text continues
 * where the last one stopped. With other fonts, definitions and textures come in through
 * addLetterDefinition and addTexture.
 */
#include "quillon/2d/QLFontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "quillon/2d/QLFontFreeType.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

namespace {

constexpr int kFontAtlasPageBytes = FontAtlas::kPageSize * FontAtlas::kPageSize;
// The value iconv_open returns on failure, kept as the converter so that a failed opening is not
// tried again; null means not tried yet.
void* const kFontAtlasNoConverter = reinterpret_cast<void*>(-1);

float fontAtlasContentScale() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getContentScaleFactor() : 1.0f;
}

}  // namespace

FontAtlas::FontAtlas(Font& font) : _font(&font) {
    _font->retain();
    // Null for other kinds of font, whose atlas gets no page buffer and no texture here. It is the
    // same object as _font and holds no reference of its own.
    _freeTypeFont = dynamic_cast<FontFreeType*>(&font);
    if (!_freeTypeFont) return;

    _lineHeight = static_cast<float>(_font->getFontMaxHeight());
    _fontAscender = _freeTypeFont->getFontAscender();
    _edgeExtension = 2;
    _glyphPadding = _freeTypeFont->isDistanceFieldEnabled() ? 2 * FontFreeType::DistanceMapSpread : 0;
    _pageBufferSize = kFontAtlasPageBytes;
    const bool outlined = _freeTypeFont->getOutlineSize() > 0;
    if (outlined) {
        _lineHeight += 2 * _freeTypeFont->getOutlineSize();
        // An outlined font stores two bytes a texel, in AI88 pages instead of A8 ones.
        _pageBufferSize *= 2;
    }
    _pageBuffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(_pageBufferSize), 1));
    if (!_pageBuffer) return;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return;
    texture->initWithData(_pageBuffer, _pageBufferSize,
                          outlined ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8, kPageSize, kPageSize,
                          Size(kPageSize, kPageSize));
    // addTexture takes its own reference, so the one from new is dropped right after.
    addTexture(texture, 0);
    texture->release();
}

FontAtlas::~FontAtlas() {
    _font->release();
    releasePageTextures();
    std::free(_pageBuffer);
    if (_gb2312Converter && _gb2312Converter != kFontAtlasNoConverter) iconv_close(static_cast<iconv_t>(_gb2312Converter));
}

void FontAtlas::releasePageTextures() {
    for (auto& item : _pageTextures) item.second->release();
    _pageTextures.clear();
}

void FontAtlas::addLetterDefinition(char16_t utf16Char, const FontLetterDefinition& letterDefinition) {
    _letterDefinitions[utf16Char] = letterDefinition;
}

// False both for an unknown unit and for a known one without a usable glyph; in the second case
// letterDefinition is filled all the same.
bool FontAtlas::getLetterDefinition(char16_t utf16Char, FontLetterDefinition& letterDefinition) const {
    auto it = _letterDefinitions.find(utf16Char);
    if (it == _letterDefinitions.end()) return false;
    letterDefinition = it->second;
    return letterDefinition.valid;
}

void FontAtlas::addTexture(Texture2D* texture, int slot) {
    // Retained before the old one is released, so putting a texture into the slot it already holds
    // cannot destroy it.
    texture->retain();
    auto it = _pageTextures.find(slot);
    if (it != _pageTextures.end()) it->second->release();
    _pageTextures[slot] = texture;
}

Texture2D* FontAtlas::getTexture(int slot) const {
    auto it = _pageTextures.find(slot);
    return it == _pageTextures.end() ? nullptr : it->second;
}

// Fills codes with the font's character code for each unit that has no definition; ordered gets
// the same units once each, in text order. The two halves of a surrogate pair count as separate
// units. An unsupported encoding leaves both outputs untouched.
void FontAtlas::findNewCharacters(const std::u16string& u16Text,
                                  std::unordered_map<unsigned short, unsigned short>& codes, std::u16string* ordered) {
    if (!_freeTypeFont) return;  // only a FreeType font's atlas learns new characters
    std::u16string newChars;
    if (_letterDefinitions.empty()) {
        newChars = u16Text;
    } else {
        for (char16_t c : u16Text) {
            if (_letterDefinitions.find(c) == _letterDefinitions.end()) newChars.push_back(c);
        }
    }
    if (newChars.empty()) return;

    switch (_freeTypeFont->getEncoding()) {
        case FT_ENCODING_UNICODE:
            for (char16_t c : newChars) codes[c] = c;
            break;
        case FT_ENCODING_GB2312: mapToGB2312(newChars, codes); break;
        default:
            log("FontAtlas::findNewCharacters: Unsupported encoding:%d", _freeTypeFont->getEncoding());
            return;
    }
    if (ordered) {
        std::unordered_set<char16_t> seen;
        for (char16_t c : newChars) {
            if (seen.insert(c).second) ordered->push_back(c);
        }
    }
}

void FontAtlas::mapToGB2312(const std::u16string& newChars,
                            std::unordered_map<unsigned short, unsigned short>& codes) {
    const size_t count = newChars.size();
    // A unit takes at most two bytes in GB2312; bytes that the conversion does not reach stay
    // zero.
    std::vector<unsigned char> gb(2 * count, 0);
    if (!_gb2312Converter) {
        iconv_t converter = iconv_open("gb2312", "utf-16le");
        _gb2312Converter = converter == reinterpret_cast<iconv_t>(-1) ? kFontAtlasNoConverter : static_cast<void*>(converter);
    }
    if (_gb2312Converter == kFontAtlasNoConverter) {
        log("conversion from utf16 to gb2312 not available");
    } else {
        std::vector<char> in(2 * count);
        for (size_t i = 0; i < count; ++i) {
            // Low byte first, to match utf-16le whatever the host's byte order.
            in[2 * i] = static_cast<char>(newChars[i] & 0xFF);
            in[2 * i + 1] = static_cast<char>(newChars[i] >> 8);
        }
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = reinterpret_cast<char*>(gb.data());
        size_t outLeft = gb.size();
        iconv(static_cast<iconv_t>(_gb2312Converter), &inPtr, &inLeft, &outPtr, &outLeft);
    }
    // Walks the converted bytes in step with the units. For U+0041 U+4E2D they are 41 D6 D0: the
    // first unit takes one byte and keeps its value, the second takes two and becomes 0xD6D0.
    // Without a converter the bytes are all zero, and each unit from 256 up gets code 0.
    size_t p = 0;
    for (char16_t unit : newChars) {
        if (unit < 256) {
            codes[unit] = unit;
            p += 1;
        } else {
            const unsigned short code =
                p + 1 < gb.size() ? static_cast<unsigned short>(gb[p] * 256 + gb[p + 1]) : static_cast<unsigned short>(0);
            codes[unit] = code;
            p += 2;
        }
    }
}

// The caller owns one reference. The texture starts with the contents of the page buffer, which
// prepareLetterDefinitions clears just before the call.
Texture2D* FontAtlas::newPageTexture() {
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (_antialiasEnabled) {
        texture->setAntiAliasTexParameters();
    } else {
        texture->setAliasTexParameters();
    }
    const bool outlined = _freeTypeFont->getOutlineSize() > 0;
    texture->initWithData(_pageBuffer, _pageBufferSize,
                          outlined ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8, kPageSize, kPageSize,
                          Size(kPageSize, kPageSize));
    return texture;
}

// Uploads the page rows from startY up to (not including) endY, within the page.
void FontAtlas::uploadRows(float startY, float endY) {
    Texture2D* page = getTexture(_currentPage);
    const int first = std::clamp(static_cast<int>(startY), 0, kPageSize);
    const int last = std::clamp(static_cast<int>(endY), 0, kPageSize);
    if (!page || last <= first) return;
    const int bytesPerTexel = _freeTypeFont->getOutlineSize() > 0 ? 2 : 1;
    page->updateSubImage(_pageBuffer + static_cast<size_t>(first) * kPageSize * bytesPerTexel, 0, first,
                         kPageSize, last - first);
}

bool FontAtlas::prepareLetterDefinitions(const std::u16string& utf16Text) {
    if (!_freeTypeFont || !_pageBuffer) return false;
    // The new units in text order, each once, with the slot its definition goes into. A Unicode
    // font asks for each unit itself: one look-up a unit finds and reserves it, where the code map
    // and the set of units seen cost three and a node each for a text of new glyphs.
    std::vector<std::pair<unsigned short, FontLetterDefinition*>> fresh;
    if (_freeTypeFont->getEncoding() == FT_ENCODING_UNICODE) {
        _letterDefinitions.reserve(_letterDefinitions.size() + utf16Text.size());
        for (char16_t unit : utf16Text) {
            auto placed = _letterDefinitions.try_emplace(unit);
            // A unit met before, in an earlier text or in this one, is not inserted again and is
            // left out. The stored pointer stays good because unordered_map keeps its elements in
            // place even when it rehashes.
            if (placed.second) fresh.emplace_back(static_cast<unsigned short>(unit), &placed.first->second);
        }
    } else {
        std::unordered_map<unsigned short, unsigned short> codes;
        std::u16string ordered;
        findNewCharacters(utf16Text, codes, &ordered);
        fresh.reserve(ordered.size());
        for (char16_t unit : ordered) fresh.emplace_back(codes[unit], &_letterDefinitions[unit]);
    }
    if (fresh.empty()) return false;

    const int adjustForDistanceMap = _glyphPadding / 2;
    const int adjustForExtend = _edgeExtension / 2;
    const float scaleFactor = fontAtlasContentScale();
    // Uploading starts at the top of the row the pen is in, which earlier calls may have filled in
    // part.
    float startY = _penY;

    for (const auto& item : fresh) {
        const unsigned short code = item.first;
        long bitmapWidth = 0, bitmapHeight = 0;
        Rect tempRect;
        int xAdvance = 0;
        unsigned char* bitmap = _freeTypeFont->getGlyphBitmap(code, bitmapWidth, bitmapHeight, tempRect, xAdvance);
        FontLetterDefinition def;
        def.xAdvance = xAdvance;
        if (bitmap && bitmapWidth > 0 && bitmapHeight > 0) {
            def.valid = true;
            // The cell is the glyph plus padding and extension: without a distance field, a glyph
            // of 10 x 12 gets a cell of 12 x 14.
            def.width = tempRect.size.width + _glyphPadding + _edgeExtension;
            def.height = tempRect.size.height + _glyphPadding + _edgeExtension;
            def.offsetX = tempRect.origin.x + adjustForDistanceMap + adjustForExtend;
            def.offsetY = _fontAscender + tempRect.origin.y - adjustForDistanceMap - adjustForExtend;

            if (bitmapHeight > _rowHeight) {
                _rowHeight = static_cast<int>(bitmapHeight) + _glyphPadding + _edgeExtension + 1;
            }
            if (_penX + def.width > kPageSize) {
                _penY += _rowHeight;
                _rowHeight = 0;
                _penX = 0;
            }
            // The page is full when a line, or this glyph's cell, would reach past its last row:
            // rows can be taller than the line height, and nothing may be drawn beyond the page.
            if (_penY + _lineHeight >= kPageSize || _penY + def.height > kPageSize) {
                // This has to come first: uploadRows writes to the page that _currentPage names,
                // from the buffer that is cleared below.
                uploadRows(startY, kPageSize);
                startY = 0.0f;
                _penY = 0;
                _penX = 0;
                _rowHeight = static_cast<int>(bitmapHeight) + _glyphPadding + _edgeExtension + 1;
                std::memset(_pageBuffer, 0, static_cast<size_t>(_pageBufferSize));
                _currentPage++;
                Texture2D* texture = newPageTexture();
                if (texture) {
                    addTexture(texture, _currentPage);
                    texture->release();
                }
            }
            // The glyph goes one texel in from the cell's corner, half of _edgeExtension.
            _freeTypeFont->renderCharAt(_pageBuffer, static_cast<int>(_penX + adjustForExtend),
                                        static_cast<int>(_penY + adjustForExtend), bitmap, bitmapWidth,
                                        bitmapHeight);
            def.u = _penX;
            def.v = _penY;
            def.textureId = _currentPage;
            // One more texel stays free before the next cell. The pen moves before the scaling
            // below because it counts texels; with a content scale of 2, a width of 12 texels is
            // stored as 6.
            _penX += def.width + 1;
            def.width /= scaleFactor;
            def.height /= scaleFactor;
            def.u /= scaleFactor;
            def.v /= scaleFactor;
        } else {
            // This branch does not hand the bitmap to renderCharAt, and with an outline it has to
            // be freed here.
            if (bitmap && _freeTypeFont->getOutlineSize() > 0) std::free(bitmap);
            // A space has no pixels but advances the text, so it is valid. A glyph with neither is
            // stored as invalid, and later texts do not ask the font for it again.
            def.valid = xAdvance != 0;
            _penX += 1;
        }
        *item.second = def;
    }
    // At least one line height below the pen is sent; uploadRows cuts the range at the page's end.
    uploadRows(startY, _penY + std::max(_lineHeight, static_cast<float>(_rowHeight)));
    return true;
}

NS_QL_END
