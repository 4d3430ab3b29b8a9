#pragma once
// quillon::TMXTiledMap: the node of a TMX map. It keeps the map-wide data (sizes, orientation,
// object groups, properties, tile properties) and makes one TMXLayer child per visible layer
// that has tiles; the layers draw, the map itself draws nothing. Engine thread only.
#include <cstdint>
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLTMXObjectGroup.h"
#include "quillon/base/QLValue.h"
#include "quillon/base/QLVector.h"

NS_QL_BEGIN

class TMXLayer;
class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

class TMXTiledMap : public Node {
public:
    // The most tiles that are not empty in a map's visible layers together: each becomes a quad
    // of its layer (about a hundred bytes), so a small file of large full layers would cost
    // gigabytes and seconds. A map past it is refused before any layer is built.
    static constexpr int64_t kMaxDrawnTiles = int64_t(1) << 21;

    // Null when the file cannot be read or parsed.
    static TMXTiledMap* create(const std::string& tmxFile);
    // `resourcePath` is the folder the text's image and tileset names are relative to.
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    const ValueMap& getProperties() const { return _properties; }
    const ValueMapIntKey& getTileProperties() const { return _tileProperties; }
    int getLayerCount() const { return _layerCount; }
    const std::string& getTMXFile() const { return _tmxFile; }

    std::string getDescription() const override;

    TMXTiledMap();
    ~TMXTiledMap() override;

protected:
    friend struct CreateAccess;

    // False, with one line, when the map's layers draw more than kMaxDrawnTiles.
    bool buildFromMapInfo(TMXMapInfo* mapInfo);
    TMXLayer* createLayerForInfo(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    TMXTilesetInfo* chooseTilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = 0;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    std::string _tmxFile;
    int _layerCount = 0;
};

NS_QL_END
