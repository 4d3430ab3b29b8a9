#include "quillon/platform/QLImageFormats.h"

#if __has_include("quillon/base/QLConfiguration.h")
#include "quillon/base/QLConfiguration.h"
#define QL_HAVE_CONFIGURATION 1
#endif

NS_QL_BEGIN

namespace imageformats {

namespace {

struct FormatInfo {
    Texture2D::PixelFormat format;
    int bpp;
    bool compressed;
    bool alpha;
};

// The renderer's table of the formats it can upload on this platform.
const FormatInfo kFormats[] = {
    {Texture2D::PixelFormat::BGRA8888, 32, false, true},
    {Texture2D::PixelFormat::RGBA8888, 32, false, true},
    {Texture2D::PixelFormat::RGB888, 24, false, false},
    {Texture2D::PixelFormat::RGB565, 16, false, false},
    {Texture2D::PixelFormat::A8, 8, false, false},
    {Texture2D::PixelFormat::I8, 8, false, false},
    {Texture2D::PixelFormat::AI88, 16, false, true},
    {Texture2D::PixelFormat::RGBA4444, 16, false, true},
    {Texture2D::PixelFormat::RGB5A1, 16, false, true},
    {Texture2D::PixelFormat::PVRTC4, 4, true, false},
    {Texture2D::PixelFormat::PVRTC4A, 4, true, true},
    {Texture2D::PixelFormat::PVRTC2, 2, true, false},
    {Texture2D::PixelFormat::PVRTC2A, 2, true, true},
};

const FormatInfo* find(Texture2D::PixelFormat format) {
    for (const auto& info : kFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

}  // namespace

bool inRendererTable(Texture2D::PixelFormat format) { return find(format) != nullptr; }
int bitsPerPixel(Texture2D::PixelFormat format) {
    const FormatInfo* info = find(format);
    return info ? info->bpp : 0;
}
bool hasAlpha(Texture2D::PixelFormat format) {
    const FormatInfo* info = find(format);
    return info && info->alpha;
}
bool isCompressed(Texture2D::PixelFormat format) {
    const FormatInfo* info = find(format);
    return info && info->compressed;
}

#ifdef QL_HAVE_CONFIGURATION
bool supportsPVRTC() { return Configuration::getInstance()->supportsPVRTC(); }
bool supportsETC() { return Configuration::getInstance()->supportsETC(); }
bool supportsS3TC() { return Configuration::getInstance()->supportsS3TC(); }
bool supportsATITC() { return Configuration::getInstance()->supportsATITC(); }
bool supportsBGRA8888() { return Configuration::getInstance()->supportsBGRA8888(); }
bool supportsNPOT() { return Configuration::getInstance()->supportsNPOT(); }
#else
// Until the configuration gathers the GPU information: the compressed formats this platform's
// GPU (Mesa) cannot sample are reported absent, NPOT present.
bool supportsPVRTC() { return false; }
bool supportsETC() { return false; }
bool supportsS3TC() { return false; }
bool supportsATITC() { return false; }
bool supportsBGRA8888() { return false; }
bool supportsNPOT() { return true; }
#endif

}  // namespace imageformats

NS_QL_END
