#pragma once
// TGA reader: uncompressed true colour and grey, run-length encoded true colour. The reader
// never logs; it reports through `status`. Pixels come out top row first, R, G, B(, A) order.
#include <cstdint>

namespace quillon {

enum {
    TGA_OK = 0,
    TGA_ERROR_READING_FILE = 2,  // pixel data too short (raw or run-length)
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,        // header too short, or no memory
    TGA_ERROR_COMPRESSED_FILE = 5,  // any other unsupported type or depth
};

struct TgaImage {
    int32_t status = TGA_OK;
    uint8_t type = 0;
    uint8_t pixelDepth = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint8_t* imageData = nullptr;  // malloc'd; owned until the image takes it over
    int32_t flipped = 0;           // 1 while the rows are stored top row first
};

// A new record (free with tgaDestroy), or nullptr for a null buffer.
TgaImage* loadTgaFromBuffer(const uint8_t* buffer, long size);
bool readTgaHeader(const uint8_t* buffer, unsigned long size, TgaImage* info);
bool readTgaRawPixels(const uint8_t* buffer, unsigned long size, TgaImage* info);
// False when the stream ends before every pixel was filled.
bool readTgaRlePixels(const uint8_t* buffer, unsigned long size, TgaImage* info);
// Reverses the row order and toggles `flipped`.
void flipTgaRows(TgaImage* info);
// Frees the record and the pixels it still owns.
void tgaDestroy(TgaImage* info);

}  // namespace quillon
