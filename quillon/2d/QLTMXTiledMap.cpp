#include "quillon/2d/QLTMXTiledMap.h"

#include <algorithm>

#include "quillon/2d/QLTMXLayer.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLString.h"

NS_QL_BEGIN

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
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (!mapInfo) return false;
    QLREPORT(!mapInfo->getTilesets().empty(), "TMXTiledMap: Map not found. Please check the filename.");
    buildFromMapInfo(mapInfo);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    _tmxFile = tmxString;
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!mapInfo) return false;
    QLREPORT(!mapInfo->getTilesets().empty(), "TMXTiledMap: Map not found. Please check the filename.");
    buildFromMapInfo(mapInfo);
    return true;
}

TMXTilesetInfo* TMXTiledMap::chooseTilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    const Size size = layerInfo->_layerSize;
    const Vector<TMXTilesetInfo*>& tilesets = mapInfo->getTilesets();
    if (layerInfo->_tiles) {
        // The last tileset that owns one of the layer's GIDs is the last one whose first GID is
        // at most the layer's highest: one pass over the tiles, however many tilesets there are.
        const int64_t count = static_cast<int64_t>(size.width) * static_cast<int64_t>(size.height);
        bool any = false;
        uint32_t highest = 0;
        for (int64_t i = 0; i < count; ++i) {
            const uint32_t gid = layerInfo->_tiles[i];
            if (gid == 0) continue;
            any = true;
            highest = std::max(highest, gid & kTMXFlippedMask);
        }
        for (ssize_t i = tilesets.size() - 1; any && i >= 0; --i) {
            TMXTilesetInfo* tileset = tilesets.at(i);
            if (tileset && highest >= tileset->_firstGid) return tileset;
        }
    }
    log("quillon: Warning: TMX Layer '%s' has no tiles", layerInfo->_name.c_str());
    return nullptr;
}

TMXLayer* TMXTiledMap::createLayerForInfo(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    TMXTilesetInfo* tileset = chooseTilesetForLayer(layerInfo, mapInfo);
    if (!tileset) return nullptr;
    TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo);
    if (layer) {
        layerInfo->_ownTiles = false;
        layer->buildTiles();
    }
    return layer;
}

void TMXTiledMap::buildFromMapInfo(TMXMapInfo* mapInfo) {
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
    _layerCount = idx;
}

std::string TMXTiledMap::getDescription() const {
    return formatString("<TMXTiledMap | Tag = %d, Layers = %d", _tag, static_cast<int>(_children.size()));
}

NS_QL_END
