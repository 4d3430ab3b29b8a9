/*
 * Builds a node tree from a parsed TMX map. Both init methods reset the content size, obtain a
 * TMXMapInfo from a file or a string and hand it to buildFromMapInfo. That method first counts the
 * tiles to be drawn, then copies the map-wide data and adds a child for each visible layer that
 * can be built, growing the map to the largest one. For each layer a single tileset is chosen from
 * its highest GID, and its tile array passes from the layer info to the new child.
 */
#include "quillon/2d/QLTMXTiledMap.h"

#include <algorithm>

#include "quillon/2d/QLTMXLayer.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLString.h"

NS_QL_BEGIN

namespace {

// The GIDs of a layer that are not empty, and the highest of them without its flag bits.
struct LayerGids {
    int64_t used = 0;
    uint32_t highest = 0;
};

// The cell count is 64-bit, so a large width times height does not overflow. A layer without a
// tile array counts as empty.
LayerGids layerGids(const TMXLayerInfo* layerInfo) {
    LayerGids gids;
    if (!layerInfo->_tiles) return gids;
    const Size size = layerInfo->_layerSize;
    const int64_t count = static_cast<int64_t>(size.width) * static_cast<int64_t>(size.height);
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t gid = layerInfo->_tiles[i];
        if (gid == 0) continue;
        ++gids.used;
        gids.highest = std::max(gids.highest, gid & TMXGidMask);
    }
    return gids;
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return createAutoreleased<TMXTiledMap>([&](TMXTiledMap* map) { return map->initWithTMXFile(tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return createAutoreleased<TMXTiledMap>(
        [&](TMXTiledMap* map) { return map->initWithXML(tmxString, resourcePath); });
}

TMXTiledMap::TMXTiledMap() {
    _properties.max_load_factor(1.0f);
    _tileProperties.max_load_factor(1.0f);
}

TMXTiledMap::~TMXTiledMap() {
    _objectGroups.clear();
    _properties.clear();
    _tileProperties.clear();
    _tmxFile.clear();
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (tmxFile.empty()) {
        QLREPORT(false, "TMXTiledMap: tmx file should not be empty");
        return false;
    }
    _tmxFile = tmxFile;
    // buildFromMapInfo only ever enlarges the content size, so it has to start from zero.
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (!mapInfo) return false;
    QLREPORT(!mapInfo->getTilesets().empty(), "TMXTiledMap: Map not found. Please check the filename.");
    return buildFromMapInfo(mapInfo);
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    // For a map made from text, _tmxFile holds the XML itself, and getTMXFile returns that.
    _tmxFile = tmxString;
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!mapInfo) return false;
    QLREPORT(!mapInfo->getTilesets().empty(), "TMXTiledMap: Map not found. Please check the filename.");
    return buildFromMapInfo(mapInfo);
}

TMXTilesetInfo* TMXTiledMap::chooseTilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    const Vector<TMXTilesetInfo*>& tilesets = mapInfo->getTilesets();
    // The last tileset that owns one of the layer's GIDs is the last one whose first GID is at
    // most the layer's highest: one pass over the tiles, however many tilesets there are.
    const LayerGids gids = layerGids(layerInfo);
    // The search runs from the end and relies on tilesets being in ascending order of first GID.
    // With first GIDs 1, 101 and 201 and a highest GID of 150, the second is chosen.
    for (ssize_t i = tilesets.size() - 1; gids.used > 0 && i >= 0; --i) {
        TMXTilesetInfo* tileset = tilesets.at(i);
        if (tileset && gids.highest >= tileset->_firstGid) return tileset;
    }
    log("quillon: Warning: TMX Layer '%s' has no tiles", layerInfo->_name.c_str());
    return nullptr;
}

TMXLayer* TMXTiledMap::createLayerForInfo(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    TMXTilesetInfo* tileset = chooseTilesetForLayer(layerInfo, mapInfo);
    if (!tileset) return nullptr;
    TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo);
    if (layer) {
        // The layer now owns the tile array and frees it in its destructor, so the info must give
        // up its claim. If creation failed, the info keeps it.
        layerInfo->_ownTiles = false;
        layer->buildTiles();
    }
    return layer;
}

bool TMXTiledMap::buildFromMapInfo(TMXMapInfo* mapInfo) {
    int64_t drawn = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (layerInfo->_visible) drawn += layerGids(layerInfo).used;
    }
    // Exactly 2097152 tiles are still accepted. The check precedes the copying of map data and the
    // creation of children, so a refused map gets neither.
    if (drawn > kMaxDrawnTiles) {
        log("quillon: TMX: the map's visible layers have %lld tiles that are not empty, more than %lld; the map is "
            "refused",
            static_cast<long long>(drawn), static_cast<long long>(kMaxDrawnTiles));
        return false;
    }
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();

    int idx = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (!layerInfo->_visible) continue;
        TMXLayer* child = createLayerForInfo(layerInfo, mapInfo);
        if (!child) {
            // The index advances even when no layer was made, so tags follow the order of visible
            // layers. With three of them and the middle one empty, the children have tags 0 and 2.
            idx++;
            continue;
        }
        addChild(child, idx, idx);
        const Size& childSize = child->getContentSize();
        Size currentSize = getContentSize();
        currentSize.width = std::max(currentSize.width, childSize.width);
        currentSize.height = std::max(currentSize.height, childSize.height);
        setContentSize(currentSize);
        idx++;
    }
    // This counts visible layers, including those that produced no child, so it can exceed the
    // number of children.
    _layerCount = idx;
    return true;
}

std::string TMXTiledMap::getDescription() const {
    return formatString("<TMXTiledMap | Tag = %d, Layers = %d", _tag, static_cast<int>(_children.size()));
}

NS_QL_END
