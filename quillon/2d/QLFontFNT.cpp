/*
 * Reads BMFont descriptions, text or binary, into a configuration of character records, kerning
 * pairs and one page image, then makes fonts and atlases from it. Parsed configurations stay in
 * one shared map under their file name, so a second font from the same file skips the parsing
 * until the map is purged. A font retains its configuration, answers kerning from it and walks its
 * records to fill an atlas. Both parsers build the set of character codes through a member that is
 * only borrowed while they run; the init methods then take ownership of the finished set.
 */
#include "quillon/2d/QLFontFNT.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "quillon/2d/QLFontAtlas.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLData.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMap.h"
#include "quillon/base/QLString.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

namespace {

// Null until the first load and again after purgeCachedData, so both functions that use it test it
// first.
Map<std::string, BMFontConfiguration*>* s_FontFNTConfigurations = nullptr;

// Longest part of a text line that is parsed; the rest of a longer line is skipped, not taken for
// a new line.
constexpr size_t kFontFNTMaxLine = 511;

// The text right after `key`, searched from `from`; null when the key is missing.
const char* fontFNTValueAfter(const char* from, const char* key) {
    // Passing null on lets lookups be chained: after one missing key, the later ones in the chain
    // give null too.
    if (!from) return nullptr;
    const char* found = std::strstr(from, key);
    return found ? found + std::strlen(key) : nullptr;
}

// Built byte by byte from little-endian data, so neither alignment nor the host's byte order
// matters: 0x2C 0x01 gives 300.
uint16_t fontFNTRead16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t fontFNTRead32(const unsigned char* p) {
    // Each byte is made unsigned 32-bit before its shift; a top byte of 128 or more would not fit
    // a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

float fontFNTContentScale() {
    // Without a director to ask, points and pixels count as equal.
    Director* director = Director::getInstanceIfExists();
    return director ? director->getContentScaleFactor() : 1.0f;
}

bool fontFNTPageFits(int size) {
    const int maxSize = Configuration::getInstance()->getMaxTextureSize();
    // A limit of 0 or less is treated as not known and lets any size pass.
    return maxSize <= 0 || size <= maxSize;
}

}  // namespace

BMFontConfiguration* loadCachedConfiguration(const std::string& fntFile) {
    if (!s_FontFNTConfigurations) s_FontFNTConfigurations = new Map<std::string, BMFontConfiguration*>();
    BMFontConfiguration* ret = s_FontFNTConfigurations->at(fntFile);
    if (!ret) {
        ret = BMFontConfiguration::create(fntFile);
        // Only a configuration that parsed is stored, so a file that failed is read again at the
        // next request.
        if (ret) s_FontFNTConfigurations->insert(fntFile, ret);
    }
    return ret;
}

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    return createAutoreleased<BMFontConfiguration>([&](BMFontConfiguration* c) { return c->initWithFile(fntFile); });
}

BMFontConfiguration* BMFontConfiguration::createWithData(const unsigned char* data, size_t size,
                                                         const std::string& fntFile) {
    return createAutoreleased<BMFontConfiguration>(
        [&](BMFontConfiguration* c) { return c->initWithData(data, size, fntFile); });
}

bool BMFontConfiguration::initWithFile(const std::string& fntFile) {
    purgeKerningDictionary();
    purgeFontDefDictionary();
    // The parser uses _characterSet while it runs and leaves it null, so the object owns the set
    // only from this assignment on. A null result marks the failure.
    _characterSet = parseConfigFile(fntFile);
    return _characterSet != nullptr;
}

bool BMFontConfiguration::initWithData(const unsigned char* data, size_t size, const std::string& fntFile) {
    purgeKerningDictionary();
    purgeFontDefDictionary();
    _characterSet = parseData(data, size, fntFile);
    return _characterSet != nullptr;
}

BMFontConfiguration::~BMFontConfiguration() {
    purgeFontDefDictionary();
    purgeKerningDictionary();
    _pageImagePath.clear();
    // May be null after a failed parse, which delete accepts.
    delete _characterSet;
}

std::string BMFontConfiguration::getDescription() const {
    return formatString("<BMFontConfiguration = %p | Glphys:%d Kernings:%d | Image = %s>", static_cast<const void*>(this),
                        static_cast<int>(_characterDefinitions.byId.size()), static_cast<int>(_kernings.size()),
                        _pageImagePath.c_str());
}

const BMFontCharacter* BMFontConfiguration::getCharacter(uint32_t charId) const {
    auto it = _characterDefinitions.byId.find(charId);
    // byId holds positions in records, which stay right while the container grows. The returned
    // pointer should not be kept across changes to the records.
    return it == _characterDefinitions.byId.end() ? nullptr : &_characterDefinitions.records[it->second];
}

int BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    // The first code fills the upper 16 bits and the second the lower: 65 and 86 give 0x00410056.
    // A pair that is not listed kerns by 0.
    auto it = _kernings.find((first << 16) | (second & 0xFFFF));
    return it == _kernings.end() ? 0 : it->second;
}

std::set<unsigned int>* BMFontConfiguration::parseConfigFile(const std::string& controlFile) {
    const Data data = FileUtils::getInstance()->getDataFromFile(controlFile);
    if (data.isNull()) {
        QLREPORT(false, "BMFontConfiguration::parseConfigFile | Open file error.");
        return nullptr;
    }
    // The bytes belong to the local Data and go when this returns, so the parser must copy
    // whatever it keeps.
    return parseData(data.getBytes(), static_cast<size_t>(data.getSize()), controlFile);
}

std::set<unsigned int>* BMFontConfiguration::parseData(const unsigned char* data, size_t size,
                                                       const std::string& controlFile) {
    if (!data || size == 0) {
        QLREPORT(false, "BMFontConfiguration::parseConfigFile | Open file error.");
        return nullptr;
    }
    // The mark "BMF" selects the binary reader; other content goes on to the text reader.
    if (size >= 3 && std::memcmp("BMF", data, 3) == 0) return parseBinaryConfigFile(data, size, controlFile);
    if (data[0] == 0) {
        log("quillon: Error parsing FNTfile %s", controlFile.c_str());
        return nullptr;
    }

    auto* validCharsString = new std::set<unsigned int>();
    _characterSet = validCharsString;  // the char lines add to it
    const char* text = reinterpret_cast<const char*>(data);
    size_t consumed = 0;
    const void* next = std::memchr(text, '\n', size);
    while (next) {
        const size_t end = static_cast<size_t>(static_cast<const char*>(next) - text);
        // The copy gives the line a terminating NUL, which strstr and sscanf need and the raw
        // buffer does not promise.
        std::string line(text + consumed, std::min(end - consumed, kFontFNTMaxLine));
        consumed = end + 1;
        // When the newline was the last byte, consumed equals size and the loop ends without
        // another search.
        next = consumed < size ? std::memchr(text + consumed, '\n', size - consumed) : nullptr;

        bool ok = true;
        const char* l = line.c_str();
        // Lines are told apart by their opening text, and the order counts: "chars count" also
        // begins with "char", so it has to be caught before the test for character lines. Lines
        // that match nothing are ignored.
        if (line.compare(0, 9, "info face") == 0) {
            ok = parseInfoLine(l);
        } else if (line.compare(0, 17, "common lineHeight") == 0) {
            ok = parseCommonArguments(l);
        } else if (line.compare(0, 7, "page id") == 0) {
            ok = parseImageFileName(l, controlFile);
        } else if (line.compare(0, 7, "chars c") == 0) {
            // the count of characters is not needed
        } else if (line.compare(0, 4, "char") == 0) {
            parseCharLine(l);
        } else if (line.compare(0, 13, "kerning first") == 0) {
            parseKerningLine(l);
        }
        if (!ok) {
            // The member points to the same set, so it is cleared before the delete and no
            // dangling pointer stays behind.
            _characterSet = nullptr;
            delete validCharsString;
            return nullptr;
        }
    }
    // Ends the loan: the set now belongs to the caller, and addCharacter would no longer reach it.
    _characterSet = nullptr;
    return validCharsString;
}

std::set<unsigned int>* BMFontConfiguration::parseBinaryConfigFile(const unsigned char* data, size_t size,
                                                                   const std::string& controlFile) {
    // The byte after the mark "BMF" is the format version, and the offsets below hold for version
    // 3.
    if (size < 4 || data[3] != 3) {
        QLREPORT(false, "Only version 3 is supported");
        return nullptr;
    }
    auto* validCharsString = new std::set<unsigned int>();
    _characterSet = validCharsString;
    // Way out for errors met once the set exists; the earlier returns have nothing to free.
    auto fail = [&]() -> std::set<unsigned int>* {
        _characterSet = nullptr;
        delete validCharsString;
        return nullptr;
    };
    size_t remains = size - 4;
    const unsigned char* p = data + 4;
    // A block is one type byte, four length bytes and its content. p and remains have to move
    // together, so that remains is the number of bytes from p to the end.
    while (remains > 0) {
        if (remains < 5) {
            log("quillon: Error parsing FNTfile %s", controlFile.c_str());
            return fail();
        }
        const unsigned char blockId = p[0];
        const uint32_t blockSize = fontFNTRead32(p + 1);
        p += 5;
        remains -= 5;
        // Comparing with remains avoids forming p + blockSize, which a huge length could overflow.
        // After this test a branch need only check that the block is long enough for its own
        // fields.
        if (blockSize > remains) {
            // A block that runs past the end: the file is cut short or corrupt.
            log("quillon: Error parsing FNTfile %s", controlFile.c_str());
            return fail();
        }
        if (blockId == 1) {
            // The padding sits at offsets 7 to 10, so 11 bytes are the least that hold it; a
            // shorter block leaves it unchanged.
            if (blockSize >= 11) {
                _padding.top = p[7];
                _padding.right = p[8];
                _padding.bottom = p[9];
                _padding.left = p[10];
            }
        } else if (blockId == 2) {
            // The page count at offsets 8 and 9 is the last field read, hence at least 10 bytes.
            if (blockSize >= 10) {
                _commonHeight = fontFNTRead16(p);
                if (!fontFNTPageFits(fontFNTRead16(p + 4)) || !fontFNTPageFits(fontFNTRead16(p + 6))) {
                    QLREPORT(false, "QLLabelBMFont: page can't be larger than supported");
                    return fail();
                }
                if (fontFNTRead16(p + 8) != 1) {
                    QLREPORT(false, "QLBitfontAtlas: only supports 1 page");
                    return fail();
                }
            }
        } else if (blockId == 3) {
            // The string below is built up to the first NUL, so one must lie inside the block or
            // the read would run on past it.
            const void* nul = std::memchr(p, 0, blockSize);
            if (!nul) {
                QLREPORT(false, "Block size should be less then string");
                return fail();
            }
            const std::string name(reinterpret_cast<const char*>(p));
            if (!setPageImage(name, controlFile)) return fail();
        } else if (blockId == 4) {
            // A record takes 20 bytes, and the division drops an incomplete one at the end: 50
            // bytes give two records.
            for (uint32_t i = 0; i < blockSize / 20; ++i) {
                const unsigned char* r = p + i * 20;
                BMFontCharacter c;
                c.charId = fontFNTRead32(r);
                c.rect.origin.x = fontFNTRead16(r + 4);
                c.rect.origin.y = fontFNTRead16(r + 6);
                c.rect.size.width = fontFNTRead16(r + 8);
                c.rect.size.height = fontFNTRead16(r + 10);
                // Offsets and advance are signed: the stored value 0xFFFE has to become -2, not
                // 65534.
                c.xOffset = static_cast<int16_t>(fontFNTRead16(r + 12));
                c.yOffset = static_cast<int16_t>(fontFNTRead16(r + 14));
                c.xAdvance = static_cast<int16_t>(fontFNTRead16(r + 16));
                addCharacter(c);
            }
        } else if (blockId == 5) {
            for (uint32_t i = 0; i < blockSize / 10; ++i) {
                const unsigned char* r = p + i * 10;
                const uint32_t first = fontFNTRead32(r), second = fontFNTRead32(r + 4);
                // Packed as getKerning looks it up. A pair listed twice keeps its last amount.
                _kernings[(first << 16) | (second & 0xFFFF)] = static_cast<int16_t>(fontFNTRead16(r + 8));
            }
        }
        // Moves on by the declared size, not by the bytes used, which skips unknown block types
        // and trailing fields.
        p += blockSize;
        remains -= blockSize;
    }
    _characterSet = nullptr;
    return validCharsString;
}

// A missing size or padding is no error and keeps the former value. "padding=1,2,3,4" sets top 1,
// right 2, bottom 3 and left 4.
bool BMFontConfiguration::parseInfoLine(const char* line) {
    if (const char* size = fontFNTValueAfter(line, "size=")) std::sscanf(size, "%d", &_fontSize);
    if (const char* padding = fontFNTValueAfter(line, "padding=")) {
        std::sscanf(padding, "%d,%d,%d,%d", &_padding.top, &_padding.right, &_padding.bottom, &_padding.left);
    }
    return true;
}

// Each search starts at the previous match, so the keys are expected in the order lineHeight,
// scaleW, scaleH, pages; a missing one ends the chain.
bool BMFontConfiguration::parseCommonArguments(const char* line) {
    const char* p = fontFNTValueAfter(line, "lineHeight=");
    if (p) std::sscanf(p, "%d", &_commonHeight);
    int value = 0;
    if ((p = fontFNTValueAfter(p, "scaleW=")) != nullptr) {
        std::sscanf(p, "%d", &value);
        if (!fontFNTPageFits(value)) {
            QLREPORT(false, "QLLabelBMFont: page can't be larger than supported");
            return false;
        }
    }
    if ((p = fontFNTValueAfter(p, "scaleH=")) != nullptr) {
        // Cleared so that a height without a readable number counts as 0 and not as the width read
        // before.
        value = 0;
        std::sscanf(p, "%d", &value);
        if (!fontFNTPageFits(value)) {
            QLREPORT(false, "QLLabelBMFont: page can't be larger than supported");
            return false;
        }
    }
    if ((p = fontFNTValueAfter(p, "pages=")) != nullptr) {
        value = 0;
        std::sscanf(p, "%d", &value);
        if (value != 1) {
            QLREPORT(false, "QLBitfontAtlas: only supports 1 page");
            return false;
        }
    }
    return true;
}

bool BMFontConfiguration::parseImageFileName(const char* line, const std::string& fntFile) {
    int pageId = -1;
    // Without a number pageId stays -1 and is refused like any page but 0, in step with the limit
    // of one page.
    std::sscanf(line, "page id=%d", &pageId);
    if (pageId != 0) {
        QLREPORT(false, "LabelBMFont file could not be found");
        return false;
    }
    // Takes the text between the first two quotation marks, so a name may hold spaces: file="my
    // font.png" gives my font.png.
    const char* open = std::strchr(line, '"');
    const char* close = open ? std::strchr(open + 1, '"') : nullptr;
    if (!close) return true;  // no name: the font then has no page and cannot be made
    return setPageImage(std::string(open + 1, close), fntFile);
}

bool BMFontConfiguration::setPageImage(const std::string& name, const std::string& fntFile) {
    if (!utils::isSafeRelativePath(name)) {
        // A page outside the font's own folder is not read.
        log("quillon: Error parsing FNTfile %s: page \"%s\" is outside the font's folder", fntFile.c_str(),
            name.c_str());
        return false;
    }
    _pageImagePath = FileUtils::getInstance()->fullPathFromRelativeFile(name, fntFile);
    return true;
}

void BMFontConfiguration::parseCharLine(const char* line) {
    BMFontCharacter c;
    const char* p = fontFNTValueAfter(line, "id=");
    // Without a code there is nothing to file the record under, so the line is passed over.
    if (!p) return;
    std::sscanf(p, "%u", &c.charId);
    // The fields are searched from left to right, each from the last match. A missing one ends the
    // chain, and it and those after it keep the values c began with.
    if ((p = fontFNTValueAfter(p, "x=")) != nullptr) std::sscanf(p, "%f", &c.rect.origin.x);
    if ((p = fontFNTValueAfter(p, "y=")) != nullptr) std::sscanf(p, "%f", &c.rect.origin.y);
    if ((p = fontFNTValueAfter(p, "width=")) != nullptr) std::sscanf(p, "%f", &c.rect.size.width);
    if ((p = fontFNTValueAfter(p, "height=")) != nullptr) std::sscanf(p, "%f", &c.rect.size.height);
    // %hd writes a short, so the type of these three fields and the format must change together.
    if ((p = fontFNTValueAfter(p, "xoffset=")) != nullptr) std::sscanf(p, "%hd", &c.xOffset);
    if ((p = fontFNTValueAfter(p, "yoffset=")) != nullptr) std::sscanf(p, "%hd", &c.yOffset);
    if ((p = fontFNTValueAfter(p, "xadvance=")) != nullptr) std::sscanf(p, "%hd", &c.xAdvance);
    addCharacter(c);
}

void BMFontConfiguration::addCharacter(const BMFontCharacter& character) {
    _characterDefinitions.records.push_back(character);
    // Taken after the push, so the first record gets position 0. A code met twice keeps both
    // records, and byId then points to the newer.
    _characterDefinitions.byId[character.charId] = _characterDefinitions.records.size() - 1;
    // The set is there only while a parser has lent it.
    if (_characterSet) _characterSet->insert(character.charId);
}

void BMFontConfiguration::parseKerningLine(const char* line) {
    int first = 0, second = 0, amount = 0;
    const char* p = fontFNTValueAfter(line, "first=");
    if (p) std::sscanf(p, "%d", &first);
    if ((p = fontFNTValueAfter(p, "second=")) != nullptr) std::sscanf(p, "%d", &second);
    if ((p = fontFNTValueAfter(p, "amount=")) != nullptr) std::sscanf(p, "%d", &amount);
    // The cast comes before the shift so that a negative number is shifted as unsigned. The mask
    // keeps the second code out of the first one's bits.
    const uint32_t key = (static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(second) & 0xFFFF);
    _kernings[key] = amount;
}

// --- FontFNT ---

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset) {
    BMFontConfiguration* newConf = loadCachedConfiguration(fntFilePath);
    if (!newConf) return nullptr;
    // Loading the image now makes a font without a usable page fail here and not first in
    // createFontAtlas. The pointer serves only as a test; the atlas asks the texture cache again.
    Texture2D* tempTexture = Director::getInstance()->getTextureCache()->addImage(newConf->getPageImagePath());
    if (!tempTexture) return nullptr;
    auto* font = new (std::nothrow) FontFNT(newConf, imageOffset);
    if (!font) return nullptr;
    font->autorelease();
    return font;
}

// Living fonts keep their configuration through their own reference; the next load makes a new map
// and parses the file afresh.
void FontFNT::purgeCachedData() {
    if (s_FontFNTConfigurations) {
        s_FontFNTConfigurations->clear();
        delete s_FontFNTConfigurations;
        s_FontFNTConfigurations = nullptr;
    }
}

FontFNT::FontFNT(BMFontConfiguration* theContfig, const Vec2& imageOffset) : _configuration(theContfig) {
    // Held for the font's whole life, so a purge of the shared map cannot take it away; the
    // destructor gives it back.
    _configuration->retain();
    const float scale = fontFNTContentScale();
    // The offset is turned into points here so it can be added to u and v as it is: 10 pixels at a
    // scale of 2 become 5.
    _imageOffset = Vec2(imageOffset.x / scale, imageOffset.y / scale);
}

FontFNT::~FontFNT() { _configuration->release(); }

int FontFNT::getOriginalFontSize() const { return _configuration->getFontSize(); }

int FontFNT::getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const {
    if (!_configuration->hasKernings()) return 0;
    return _configuration->getKerning(firstChar, secondChar);
}

// The caller owns the array and frees it with delete[]. Entry c is the kerning between unit c and
// the next, so the last is 0. Empty text or a failed allocation gives null, with outNumLetters
// already set.
int* FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const {
    outNumLetters = static_cast<int>(text.length());
    if (!outNumLetters) return nullptr;
    int* sizes = new (std::nothrow) int[static_cast<size_t>(outNumLetters)];
    if (!sizes) return nullptr;
    for (int c = 0; c < outNumLetters; ++c) {
        sizes[c] = c < outNumLetters - 1 ? getHorizontalKerningForChars(text[c], text[c + 1]) : 0;
    }
    return sizes;
}

FontAtlas* FontFNT::createFontAtlas() {
    // Without records, codes and a line height no text could be laid out, so this is refused
    // before anything is allocated.
    if (_configuration->getCharacters().empty() || !_configuration->getCharacterSet() ||
        _configuration->getCharacterSet()->empty() || _configuration->getCommonHeight() == 0) {
        return nullptr;
    }
    auto* atlas = new (std::nothrow) FontAtlas(*this);
    if (!atlas) return nullptr;
    atlas->setLineHeight(static_cast<float>(_configuration->getCommonHeight()));
    const float scale = fontFNTContentScale();
    for (const BMFontCharacter& c : _configuration->getCharacters()) {
        FontLetterDefinition def;
        // The cell goes into points while offsets and advance stay in pixels. At a scale of 2 and
        // no image offset, a glyph at x 64, 20 wide with an advance of 22, gets u 32, width 10 and
        // xAdvance 22.
        def.u = c.rect.origin.x / scale + _imageOffset.x;
        def.v = c.rect.origin.y / scale + _imageOffset.y;
        def.width = c.rect.size.width / scale;
        def.height = c.rect.size.height / scale;
        def.offsetX = c.xOffset;
        def.offsetY = c.yOffset;
        def.textureId = 0;
        def.valid = true;
        def.xAdvance = c.xAdvance;
        atlas->addLetterDefinition(static_cast<char16_t>(c.charId & 0xFFFF), def);
    }
    Texture2D* tempTexture = Director::getInstance()->getTextureCache()->addImage(_configuration->getPageImagePath());
    if (!tempTexture) {
        // Gives up the creation reference, the only one this method holds, so a failed build does
        // not leak the atlas.
        atlas->release();
        return nullptr;
    }
    // Slot 0 is the page that the textureId of the definitions above refers to.
    atlas->addTexture(tempTexture, 0);
    return atlas;
}

NS_QL_END
