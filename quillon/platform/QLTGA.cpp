/*
 * Decodes a TGA file held in memory into a heap record with a status and a malloc'd pixel buffer.
 * loadTgaFromBuffer reads the header, refuses unsupported types and sizes, allocates, runs the raw
 * or run-length decoder and finally puts the rows top first. The decoders trust the header fields
 * and the buffer size, so they must run after those checks. On failure the record still comes
 * back, and the caller has to look at status and release it.
 */
#include "quillon/platform/QLTGA.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "quillon/platform/QLImage.h"

namespace quillon {

bool readTgaHeader(const uint8_t* buffer, unsigned long size, TgaImage* info) {
    if (size < 18) return false;
    info->type = buffer[2];
    // Sizes are little-endian: bytes 0x40 0x01 give 320. They are kept signed, so a stored 40000
    // turns negative and the loader refuses it.
    info->width = int16_t(buffer[12] | (buffer[13] << 8));
    info->height = int16_t(buffer[14] | (buffer[15] << 8));
    info->pixelDepth = buffer[16];
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;
    return true;
}

bool readTgaRawPixels(const uint8_t* buffer, unsigned long size, TgaImage* info) {
    const size_t b = info->pixelDepth / 8;
    const size_t n = size_t(info->width) * size_t(info->height) * b;
    // The first test keeps the unsigned subtraction from wrapping.
    if (size < 18 || size - 18 < n) return false;
    std::memcpy(info->imageData, buffer + 18, n);
    // Pixels of 3 or 4 bytes are stored blue first, so bytes 0 and 2 trade places; 1 and 2 byte
    // pixels stay as stored.
    if (info->pixelDepth >= 24) {
        for (size_t i = 0; i < n; i += b) {
            const uint8_t t = info->imageData[i];
            info->imageData[i] = info->imageData[i + 2];
            info->imageData[i + 2] = t;
        }
    }
    return true;
}

bool readTgaRlePixels(const uint8_t* buffer, unsigned long size, TgaImage* info) {
    const size_t b = info->pixelDepth / 8;
    const size_t total = size_t(info->width) * size_t(info->height);
    size_t pos = 18;
    uint8_t pixel[4] = {};
    // Pixels still owed by the current packet after the one being written. Packets are counted
    // over the whole picture, so one may continue from one row into the next.
    size_t left = 0;
    bool run = false;
    auto readPixel = [&]() {
        if (pos > size || size - pos < b) return false;
        std::memcpy(pixel, buffer + pos, b);
        pos += b;
        if (b > 2) {
            const uint8_t t = pixel[0];
            pixel[0] = pixel[2];
            pixel[2] = t;
        }
        return true;
    };
    for (size_t i = 0; i < total; ++i) {
        if (left > 0) {
            --left;
            if (!run && !readPixel()) return false;
        } else {
            if (pos >= size) return false;
            const uint8_t header = buffer[pos++];
            // The low seven bits hold the count minus one. Header 0x82 reads one pixel and writes
            // it three times; header 0x02 reads three pixels.
            left = header & 0x7F;
            run = (header & 0x80) != 0;
            if (!readPixel()) return false;
        }
        std::memcpy(info->imageData + i * b, pixel, b);
    }
    return true;
}

void flipTgaRows(TgaImage* info) {
    const size_t row = size_t(info->width) * (info->pixelDepth / 8);
    const int h = info->height;
    // malloc(0) may return null, which would look like a lack of memory.
    uint8_t* tmp = static_cast<uint8_t*>(std::malloc(row ? row : 1));
    if (!tmp) {
        info->status = TGA_ERROR_MEMORY;
        return;
    }
    // Swaps from both ends inwards: with 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
    // stays.
    for (int i = 0; i < h / 2; ++i) {
        uint8_t* a = info->imageData + size_t(i) * row;
        uint8_t* c = info->imageData + size_t(h - 1 - i) * row;
        std::memcpy(tmp, a, row);
        std::memcpy(a, c, row);
        std::memcpy(c, tmp, row);
    }
    std::free(tmp);
    info->flipped = info->flipped ? 0 : 1;
}

TgaImage* loadTgaFromBuffer(const uint8_t* buffer, long size) {
    if (!buffer) return nullptr;
    TgaImage* info = new (std::nothrow) TgaImage();
    if (!info) return nullptr;
    const unsigned long usize = size > 0 ? static_cast<unsigned long>(size) : 0;
    if (!readTgaHeader(buffer, usize, info)) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    if (info->type == 1) {
        info->status = TGA_ERROR_INDEXED_COLOR;
        return info;
    }
    if (info->type != 2 && info->type != 3 && info->type != 10) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return info;
    }
    // Positive sizes and at most 4 bytes per pixel; anything else is refused with the header.
    if (info->width <= 0 || info->height <= 0 || info->pixelDepth > 32 || info->pixelDepth < 8) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return info;
    }
    // A run-length file of 8 MB can claim 32,767 x 32,767 pixels: the decoders' size limits hold.
    if (!Image::decodedSizeAllowed(unsigned(info->width), unsigned(info->height), "TGA")) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    const size_t n = size_t(info->width) * size_t(info->height) * (info->pixelDepth / 8);
    // The data can only be short when it cannot hold the pixels (raw) or even one packet header
    // per 128 pixels (run-length): such a file fails before a buffer for its claimed size is made.
    const size_t payload = usize - 18;
    const size_t pixels = size_t(info->width) * size_t(info->height);
    if ((info->type == 10 && payload < (pixels + 127) / 128) || (info->type != 10 && payload < n)) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    info->imageData = static_cast<uint8_t*>(std::malloc(n));
    if (!info->imageData) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    const bool ok = info->type == 10 ? readTgaRlePixels(buffer, usize, info) : readTgaRawPixels(buffer, usize, info);
    if (!ok) {
        // The partly filled buffer stays in the record, and tgaDestroy frees it.
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    // Set before the flip, because flipTgaRows may replace it with a memory error.
    info->status = TGA_OK;
    // Deliver the picture top row first like every other format: a file stored bottom row first
    // (descriptor bit 0x20 clear, the usual case) is reversed.
    if (!info->flipped) flipTgaRows(info);
    return info;
}

void tgaDestroy(TgaImage* info) {
    if (!info) return;
    // Code that takes over the pixels must null imageData first, or they are freed here.
    std::free(info->imageData);
    delete info;
}

}  // namespace quillon
