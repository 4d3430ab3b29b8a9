// The TMX reader over any text: the map, its layers, tilesets, objects and properties. Every
// tile array it keeps must hold exactly width x height GIDs (the address sanitizer sees each
// one read), and no layer may be larger than the reader's bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/base/QLAutoreleasePool.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setAssertionHook([](const AssertionInfo& info) { FUZZ_CHECK(!info.fatal); });
    const std::string text(reinterpret_cast<const char*>(data), size);
    TMXMapInfo* info = TMXMapInfo::createWithXML(text, "");
    if (info) {
        for (TMXLayerInfo* layer : info->getLayers()) {
            if (!layer->_tiles) continue;
            const int64_t w = static_cast<int64_t>(layer->_layerSize.width);
            const int64_t h = static_cast<int64_t>(layer->_layerSize.height);
            FUZZ_CHECK(w > 0 && h > 0 && w * h <= TMXLayerInfo::kMaxTiles);
            touchBytes(reinterpret_cast<const unsigned char*>(layer->_tiles), static_cast<long>(w * h * 4));
        }
        for (TMXTilesetInfo* tileset : info->getTilesets()) {
            tileset->_imageSize = Size(100, 100);
            tileset->getRectForGID(0xFFFFFFFFu);
            FUZZ_CHECK(tileset->_sourceImage.find("/../") == std::string::npos);
        }
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
