/*
 * Packs the glyphs of a string left to right, row by row, into one square page of white pixels
 * whose alpha is the glyph bitmap, noting each cell as it is placed. The glyph list and the
 * kerning pairs gathered from the same string then feed either the text or the binary description,
 * so both forms carry the same cells and pairs. The font is needed only while these are collected.
 */
#pragma once
// A small bitmap-font maker for tests and the demo: rasterises glyphs with the engine's FreeType
// font into a page PNG and writes the font's description as .fnt text or binary.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"
#include "quillon/2d/QLFontFreeType.h"
#include "quillon/base/QLUTF.h"

namespace quillon::testing {

inline const std::string kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct BitmapFontGlyph {
    uint32_t id;
    int x, y, width, height, xoffset, yoffset, xadvance;
};

// Rasterises `text` (UTF-8) at `pixelSize` from `fontFile` into `<dir>/<name>.png` and writes
// `<dir>/<name>.fnt`, as text or in the binary format. Returns the glyphs written.
inline std::vector<BitmapFontGlyph> writeBitmapFont(const std::string& dir, const std::string& name,
                                                    const std::string& text, float pixelSize, bool binary,
                                                    const std::string& fontFile = kLatinFont) {
    std::vector<BitmapFontGlyph> glyphs;
    FontFreeType* font = FontFreeType::create(fontFile, pixelSize, GlyphCollection::Dynamic, nullptr);
    // Without a font neither file is written and the list comes back empty.
    if (!font) return glyphs;
    const int page = 256;
    std::vector<uint8_t> rgba(static_cast<size_t>(page * page * 4), 0);
    std::u16string units;
    StringUtils::convertUTF8ToUTF16(text, units);
    // Starting at 1 and stepping one extra pixel after each cell keeps a clear gap around the
    // glyphs.
    int penX = 1, penY = 1, rowHeight = 0;
    const int ascender = font->getFontAscender();
    for (char16_t unit : units) {
        long w = 0, h = 0;
        Rect rect;
        int advance = 0;
        unsigned char* bitmap = font->getGlyphBitmap(unit, w, h, rect, advance);
        // With w = 10, a pen at 245 still fits (245 + 10 + 1 = 256) and leaves column 255 clear;
        // at 246 the glyph starts a new row.
        if (penX + w + 1 > page) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        // A null bitmap copies nothing, yet the glyph is still recorded below, so its advance is
        // kept.
        for (long row = 0; row < h && bitmap; ++row) {
            for (long col = 0; col < w; ++col) {
                uint8_t* px = &rgba[static_cast<size_t>(((penY + row) * page + penX + col) * 4)];
                px[0] = px[1] = px[2] = 255;
                px[3] = bitmap[row * w + col];
            }
        }
        // Adding the ascender turns an offset from the baseline into one from the line's top:
        // ascender 30 and origin y -22 give 8.
        glyphs.push_back({unit, penX, penY, static_cast<int>(w), static_cast<int>(h),
                          static_cast<int>(rect.origin.x), ascender + static_cast<int>(rect.origin.y), advance});
        penX += static_cast<int>(w) + 1;
        rowHeight = std::max(rowHeight, static_cast<int>(h));
    }
    struct Pair { uint32_t first, second; int amount; };
    std::vector<Pair> kernings;
    // Only neighbours in the text are asked for; writing i + 1 on the left keeps an empty text
    // from wrapping size() - 1.
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        const int amount = font->getHorizontalKerningForChars(units[i], units[i + 1]);
        if (amount != 0) kernings.push_back({units[i], units[i + 1], amount});
    }
    const int lineHeight = font->getFontMaxHeight();
    font->release();
    phone::Image::fromRGBA(page, page, rgba.data())->writeToFile(dir + "/" + name + ".png");

    std::ofstream out(dir + "/" + name + ".fnt", std::ios::binary | std::ios::trunc);
    if (!binary) {
        out << "info face=\"Test\" size=" << static_cast<int>(pixelSize) << " bold=0 italic=0 padding=0,0,0,0\n";
        out << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << page << " scaleH=" << page
            << " pages=1 packed=0\n";
        out << "page id=0 file=\"" << name << ".png\"\n";
        out << "chars count=" << glyphs.size() << "\n";
        for (const auto& g : glyphs) {
            out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
                << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
                << " page=0 chnl=15\n";
        }
        out << "kernings count=" << kernings.size() << "\n";
        for (const auto& k : kernings) {
            out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << "\n";
        }
    } else {
        std::string b = "BMF";
        b += static_cast<char>(3);
        auto u8 = [&](int v) { b += static_cast<char>(v & 0xFF); };
        // Low byte first: 300 becomes 2C 01, and a negative offset such as -2 becomes FE FF.
        auto u16 = [&](int v) { u8(v); u8(v >> 8); };
        auto u32 = [&](uint32_t v) { u16(static_cast<int>(v & 0xFFFF)); u16(static_cast<int>(v >> 16)); };
        auto block = [&](int type, const std::string& content) {
            u8(type);
            u32(static_cast<uint32_t>(content.size()));
            b += content;
        };
        std::string info(14, '\0');
        block(1, info);
        std::string common;
        // The writers append to b by reference, so swapping in an empty string makes them build
        // the block's body apart. The second swap restores the output so far; the body must be
        // complete first because block() writes its size ahead of it.
        std::swap(b, common);
        u16(lineHeight); u16(ascender); u16(page); u16(page); u16(1); u8(0); u8(0); u8(0); u8(0); u8(0);
        std::swap(b, common);
        block(2, common);
        block(3, name + ".png" + std::string(1, '\0'));
        std::string chars;
        std::swap(b, chars);
        for (const auto& g : glyphs) {
            // Each glyph takes 20 bytes: 4 for the id, 14 for seven 16-bit values and 2 single
            // bytes.
            u32(g.id); u16(g.x); u16(g.y); u16(g.width); u16(g.height); u16(g.xoffset); u16(g.yoffset);
            u16(g.xadvance); u8(0); u8(15);
        }
        std::swap(b, chars);
        block(4, chars);
        std::string pairs;
        std::swap(b, pairs);
        for (const auto& k : kernings) { u32(k.first); u32(k.second); u16(k.amount); }
        std::swap(b, pairs);
        // Without pairs the block is left out, while the text form still writes a count of 0.
        if (!pairs.empty()) block(5, pairs);
        out << b;
    }
    return glyphs;
}

}  // namespace quillon::testing
