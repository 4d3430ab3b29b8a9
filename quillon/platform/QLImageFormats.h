#pragma once
// Internal helpers of the image readers: the renderer's pixel-format table and header tests.
#include <cstdint>

#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

namespace imageformats {

// True when the renderer's pixel-format table holds the format (on this platform the thirteen
// formats BGRA8888 to PVRTC2A, no ETC, S3TC or ATC formats).
bool inRendererTable(Texture2D::PixelFormat format);
// That table's bits per pixel, alpha and compressed flags; 0 / false for a format it lacks.
int bitsPerPixel(Texture2D::PixelFormat format);
bool hasAlpha(Texture2D::PixelFormat format);
bool isCompressed(Texture2D::PixelFormat format);

// What the device can sample, from the engine configuration's GPU information.
bool supportsPVRTC();
bool supportsETC();
bool supportsS3TC();
bool supportsATITC();
bool supportsBGRA8888();
bool supportsNPOT();

// The 16-byte PKM header: magic "PKM 10", format 0, encoded sizes at most 3 above the sizes.
bool isValidPkmHeader(const unsigned char* header);

inline uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32); }
inline uint16_t be16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }

}  // namespace imageformats

NS_QL_END
