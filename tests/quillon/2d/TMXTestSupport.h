/*
 * Builds TMX text from the inside out: GIDs become bytes, are compressed if asked, turned into
 * base64 and put in a layer, and layers and tilesets are joined into the body of a map. Nothing is
 * checked or escaped, so a test can just as well produce a layer whose data does not fit its size.
 */
#pragma once
// TMX fixtures written as text: maps of any orientation with layers whose GIDs are given as
// numbers and written as XML tiles or base64 (plain, zlib or gzip), and tileset images drawn
// with ImageMagick.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/quillon/base/DeflateTestSupport.h"

namespace quillon::testing {

// Four bytes a GID, lowest first, whatever the host's byte order: 0x80000001 becomes 01 00 00 80.
inline std::string tmxBytes(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t g : gids) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((g >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Three bytes become four characters, and a rest of one or two is padded with '='. The casts to
// uint8_t keep bytes from 0x80 up from being sign-extended into their neighbours. GID 1, bytes 01
// 00 00 00, gives "AQAAAA==".
inline std::string tmxBase64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += alphabet[(n >> (6 * k)) & 63];
    }
    if (i + 1 == bytes.size()) {
        const uint32_t n = uint8_t(bytes[i]) << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

enum class TMXData { XML, Base64, Zlib, Gzip };

// The count of gids is not compared with w x h. The extra text goes inside the opening tag and
// needs its own leading space.
inline std::string tmxLayer(const std::string& name, int w, int h, const std::vector<uint32_t>& gids,
                            TMXData data = TMXData::Base64, const std::string& extra = "") {
    std::string s = "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\"" + extra + ">";
    switch (data) {
        case TMXData::XML:
            s += "<data>";
            for (uint32_t g : gids) s += "<tile gid=\"" + std::to_string(g) + "\"/>";
            break;
        // The line breaks and spaces around the text are deliberate input: the reader has to skip
        // them.
        case TMXData::Base64: s += "<data encoding=\"base64\">\n   " + tmxBase64(tmxBytes(gids)) + "\n  "; break;
        case TMXData::Zlib:
            // 15 asks for a zlib wrapper and 31 for a gzip one, to match the compression named in
            // the tag.
            s += "<data encoding=\"base64\" compression=\"zlib\">" + tmxBase64(deflated(tmxBytes(gids), 15));
            break;
        case TMXData::Gzip:
            s += "<data encoding=\"base64\" compression=\"gzip\">" + tmxBase64(deflated(tmxBytes(gids), 31));
            break;
    }
    return s + "</data></layer>";
}

inline std::string tmxTileset(const std::string& image, int firstGid, int tw, int th, const std::string& extra = "") {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"ts\" tilewidth=\"" + std::to_string(tw) +
           "\" tileheight=\"" + std::to_string(th) + "\"" + extra + "><image source=\"" + image + "\"/></tileset>";
}

// The body is placed directly under the map element, so loose properties and hand-written layers
// can be passed in too.
inline std::string tmxMap(const std::string& orientation, int w, int h, int tw, int th, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
           std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) + "\">\n" + body + "\n</map>\n";
}

}  // namespace quillon::testing
