/*
 * Answers what the image code asks about pixel formats, from two sources: Texture2D's format table
 * for bit depth, alpha and compression, and the Configuration singleton for what the device
 * supports. Nothing is cached here, so each call reflects the current state of its source.
 */
#include "quillon/platform/QLImageFormats.h"

#include "quillon/base/QLConfiguration.h"

NS_QL_BEGIN

namespace imageformats {

bool inRendererTable(Texture2D::PixelFormat format) {
    const auto& table = Texture2D::getPixelFormatInfoMap();
    return table.find(format) != table.end();
}
int bitsPerPixel(Texture2D::PixelFormat format) {
    const auto& table = Texture2D::getPixelFormatInfoMap();
    auto it = table.find(format);
    // A format missing from the table gives 0 here and false in the queries below, so 0 means
    // unknown and must not be used as a divisor.
    return it == table.end() ? 0 : it->second.bpp;
}
bool hasAlpha(Texture2D::PixelFormat format) {
    const auto& table = Texture2D::getPixelFormatInfoMap();
    auto it = table.find(format);
    return it != table.end() && it->second.alpha;
}
bool isCompressed(Texture2D::PixelFormat format) {
    const auto& table = Texture2D::getPixelFormatInfoMap();
    auto it = table.find(format);
    return it != table.end() && it->second.compressed;
}

bool supportsPVRTC() { return Configuration::getInstance()->supportsPVRTC(); }
bool supportsETC() { return Configuration::getInstance()->supportsETC(); }
bool supportsS3TC() { return Configuration::getInstance()->supportsS3TC(); }
bool supportsATITC() { return Configuration::getInstance()->supportsATITC(); }
bool supportsBGRA8888() { return Configuration::getInstance()->supportsBGRA8888(); }
bool supportsNPOT() { return Configuration::getInstance()->supportsNPOT(); }

}  // namespace imageformats

NS_QL_END
