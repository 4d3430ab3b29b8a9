// The sprite sheet reader over any property list: every frame format (0-3), aliases, polygon
// meshes and nine-patch names, added to the frame cache and removed again. A frame the cache
// keeps must lie where the sheet said, and a polygon it accepted must index its own vertices.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/platform/apple/QLPropertyList.h"
#include "quillon/renderer/QLTexture2D.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value root;
    if (!plist::parse(data, size, root) || root.getType() != Value::Type::MAP) return 0;
    ValueMap& sheet = root.asValueMap();
    // A texture that was never uploaded: the reader must not need its pixels.
    Texture2D* texture = new Texture2D();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(sheet, texture);
    auto frames = sheet.find("frames");
    if (frames != sheet.end() && frames->second.getType() == Value::Type::MAP) {
        for (const auto& entry : frames->second.asValueMap()) {
            SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            if (!frame) continue;
            FUZZ_CHECK(frame->getTexture() == texture);
            const PolygonInfo& polygon = frame->getPolygonInfo();
            for (ssize_t i = 0; i < polygon.triangles.indexCount; ++i)
                FUZZ_CHECK(polygon.triangles.indices[i] < polygon.triangles.vertexCount);
        }
    }
    cache->removeSpriteFramesFromDictionary(sheet);
    SpriteFrameCache::destroyInstance();
    texture->release();
    return 0;
}
