#pragma once
// quillon::TMXLayer: one tile layer of a TMX map, drawn as one sprite batch over its tileset's
// image. Every tile is one quad, in row order, built through a single reusable sprite that is
// placed, flipped and turned as the tile's flag bits say; positions and depths follow the map's
// orientation (orthogonal, isometric, hexagonal, staggered). A layer of more tiles than one
// atlas holds (16-bit indices: 16384 quads) goes on in further atlases, drawn after the first
// in the same order. Under the default camera an orthogonal layer draws only the rows in view.
// Engine thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/base/QLValue.h"

NS_QL_BEGIN

class CustomCommand;
class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;
struct qlCArray;

class TMXLayer : public SpriteBatchNode {
public:
    // Null when there is no tileset or its image does not load.
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    bool initWithLayerInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    // Builds every tile quad; the map calls it once after creation.
    void buildTiles();

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& layerName) { _layerName = layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    const uint32_t* getTiles() const { return _tiles; }
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    int getLayerOrientation() const { return _layerOrientation; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    Value getProperty(const std::string& propertyName) const;
    // The GID at a tile coordinate, flags included; 0 outside the layer.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    // For quad i of the atlas, the linear position of the tile it draws.
    const qlCArray* getAtlasIndexArray() const { return _atlasIndexArray; }
    int getVertexZValue() const { return _vertexZvalue; }
    bool isUseAutomaticVertexZ() const { return _useAutomaticVertexZ; }

    Vec2 positionForTile(const Vec2& tileCoordinate) const;
    int getVertexZForPos(const Vec2& tileCoordinate) const;

    // Tiles are not child nodes: refused, reported.
    using SpriteBatchNode::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    // Removes a tile sprite the caller got from the layer, and its tile.
    void removeChild(Node* child, bool cleanup) override;
    std::string getDescription() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Quads in every atlas of the layer.
    ssize_t getTotalQuads() const;

    TMXLayer();
    ~TMXLayer() override;

protected:
    friend struct CreateAccess;

    Vec2 positionForOrthogonal(const Vec2& tileCoordinate) const;
    Vec2 positionForIsometric(const Vec2& tileCoordinate) const;
    Vec2 positionForHexagonal(const Vec2& tileCoordinate) const;
    Vec2 positionForStaggered(const Vec2& tileCoordinate) const;
    Vec2 calculateLayerOffset(const Vec2& offset);
    void parseInternalProperties();
    Sprite* appendTile(uint32_t gid, const Vec2& tileCoordinate);
    Sprite* reuseTileSprite(const Rect& rect);
    void prepareTileSprite(Sprite* sprite, const Vec2& tileCoordinate, uint32_t gid);

    std::string _layerName;
    unsigned char _opacity = 0;
    int _vertexZvalue = 0;
    bool _useAutomaticVertexZ = false;
    Sprite* _reusedTile = nullptr;
    qlCArray* _atlasIndexArray = nullptr;
    float _contentScaleFactor = 1.0f;
    Size _layerSize;
    Size _mapTileSize;
    uint32_t* _tiles = nullptr;
    TMXTilesetInfo* _tileSet = nullptr;
    int _layerOrientation = 0;
    ValueMap _properties;
    std::vector<TextureAtlas*> _overflowAtlases;  // retained
    std::vector<std::unique_ptr<CustomCommand>> _chunkCommands;
};

NS_QL_END
