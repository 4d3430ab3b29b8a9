#pragma once
// Picture files that cost a decoder more than their size suggests, made in the test: a PNG whose
// chunk claims gigabytes, a PNG header claiming a huge picture, a progressive JPEG with thousands
// of empty scans, a grey JPEG of 8000 x 8000 in a few hundred kilobytes. The same bytes go to
// the engine's decoders and the phone layer's.
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace zestrel::testing {

inline std::string bigEndian32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline uint32_t pngCrc(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A chunk whose length field says `claimedLength` (its data's size unless given), with the CRC of
// what it holds.
inline std::string pngChunk(const std::string& type, const std::string& data, int64_t claimedLength = -1) {
    const uint32_t length = claimedLength < 0 ? uint32_t(data.size()) : uint32_t(claimedLength);
    return bigEndian32(length) + type + data + bigEndian32(pngCrc(type + data));
}

// The signature and the header of a w x h picture, 8-bit RGB.
inline std::string pngHeader(uint32_t w, uint32_t h) {
    const std::string ihdr = bigEndian32(w) + bigEndian32(h) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}

// A header claiming a w x h picture, then one tiny IDAT (the header is read up to it) and the end.
inline std::string pngClaimingSize(uint32_t w, uint32_t h) {
    return pngHeader(w, h) + pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           pngChunk("IEND", "");
}

// The fuzz finding's shape: a 2 x 2 header, cHRM and bKGD, then a chunk of `type` whose length
// claims 1.98 GB while the file ends there (196 bytes in all).
inline std::string pngWithChunkClaimingGigabytes(const std::string& type) {
    const std::string chrm = pngChunk("cHRM", std::string(32, '\x01'));
    const std::string bkgd = pngChunk("bKGD", std::string(6, '\x00'));
    const std::string data = std::string("Comment\0", 8) + std::string(81, 'x');
    return pngHeader(2, 2) + chrm + bkgd + pngChunk(type, data, 0x76000000);
}

// A progressive JPEG of w x h (libjpeg's own progression, ten scans), then `extraScans` copies
// of its last scan's header, each with no data, before the end marker.
inline std::string progressiveJpeg(int w, int h, int extraScans = 0) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 3] = (unsigned char)(x * 255 / w);
            row[size_t(x) * 3 + 1] = (unsigned char)(cinfo.next_scanline * 255 / cinfo.image_height);
            row[size_t(x) * 3 + 2] = 90;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    const size_t sos = bytes.rfind("\xff\xda");
    if (extraScans <= 0 || sos == std::string::npos) return bytes;
    const size_t headerLength = 2 + ((size_t(uint8_t(bytes[sos + 2])) << 8) | uint8_t(bytes[sos + 3]));
    const std::string emptyScan = bytes.substr(sos, headerLength);
    std::string scans;
    scans.reserve(emptyScan.size() * size_t(extraScans));
    for (int i = 0; i < extraScans; ++i) scans += emptyScan;
    bytes.insert(bytes.size() - 2, scans);  // before the end marker
    return bytes;
}

// A grey w x h JPEG of one row over and over, with a light band down its left quarter: a few
// hundred kilobytes for 8000 x 8000, which decode whole to 256 MB.
inline std::string plainGreyJpeg(int w, int h) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(w), 96);
    for (int x = 0; x < w / 4; ++x) row[size_t(x)] = 224;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace zestrel::testing
