#pragma once
// The TMX reader: a TMX document (file, string, and the external tileset files it names) read
// through the SAX parser into plain description records: the map, its tile layers with their
// GIDs, its tilesets and object groups, the map's properties and those of single tiles. The
// tiled map node builds its layers from these. A TMX file is outside input: layer sizes are
// bounded, decoded tile data must be exactly width x height GIDs, names from the file are
// resolved only below the map's folder, and nothing in a file stops the engine.
// Engine thread only.
#include <cstdint>
#include <string>

#include "quillon/2d/QLTMXObjectGroup.h"
#include "quillon/base/QLRef.h"
#include "quillon/base/QLValue.h"
#include "quillon/base/QLVector.h"
#include "quillon/math/QLGeometry.h"
#include "quillon/platform/QLSAXParser.h"

NS_QL_BEGIN

enum { TMXLayerAttribNone = 1 << 0, TMXLayerAttribBase64 = 1 << 1, TMXLayerAttribGzip = 1 << 2, TMXLayerAttribZlib = 1 << 3 };

enum {
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

enum TMXTileFlags : uint32_t {
    TMXFlipHorizontal = 0x80000000,
    TMXFlipVertical = 0x40000000,
    TMXFlipDiagonal = 0x20000000,
    TMXGidMask = 0x1FFFFFFF,
};

enum TMXOrientation { TMXOrientationOrtho = 0, TMXOrientationHex = 1, TMXOrientationIso = 2, TMXOrientationStaggered = 3 };

class TMXLayerInfo : public Ref {
public:
    // The most tiles one layer may hold (4096 x 4096).
    static constexpr int64_t kMaxTiles = int64_t(1) << 24;

    TMXLayerInfo();
    ~TMXLayerInfo() override;

    void setProperties(const ValueMap& properties) { _properties = properties; }
    ValueMap& getProperties() { return _properties; }

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    uint32_t* _tiles = nullptr;  // malloc'd, width x height GIDs, top row first
    bool _visible = true;
    unsigned char _opacity = 255;
    bool _ownTiles = true;
    Vec2 _offset;
};

class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;
    ~TMXTilesetInfo() override = default;

    // The tile's rectangle in the image, in pixels; flag bits are ignored.
    Rect getRectForGID(uint32_t gid) const;

    std::string _name;
    uint32_t _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    std::string _sourceImage;
    Size _imageSize;
    std::string _originSourceImage;
};

class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // The most tiles all of a map's layers may hold together: one layer's bound.
    static constexpr int64_t kMaxMapTiles = TMXLayerInfo::kMaxTiles;

    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    TMXMapInfo();
    ~TMXMapInfo() override;

    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    int getParentElement() const { return _parentElement; }
    void setParentElement(int element) { _parentElement = element; }
    uint32_t getParentGID() const { return _parentGID; }
    void setParentGID(uint32_t gid) { _parentGID = gid; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int layerAttribs) { _layerAttribs = layerAttribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storingCharacters) { _storingCharacters = storingCharacters; }
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    const ValueMapIntKey& getTileProperties() const { return _tileProperties; }
    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& currentString) { _currentString = currentString; }
    const std::string& getTMXFileName() const { return _TMXFileName; }
    const std::string& getExternalTilesetFileName() const { return _externalTilesetFilename; }

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

protected:
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);
    // The folder that names in the document are relative to, with its "/" (or empty).
    std::string documentFolder() const;
    void finishLayerData();
    // Layer data in chunks (an infinite map) is not read: the map fails to load, said once.
    void refuseInfiniteMap();
    // A layer that takes the map's tiles past kMaxMapTiles refuses the whole map, said once.
    void refuseMapTiles(const std::string& layerName);
    bool isRefused() const { return _infiniteRefused || _tilesRefused; }

    int _orientation = 0;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    int _parentElement = 0;
    uint32_t _parentGID = 0;
    int _layerAttribs = 0;
    bool _storingCharacters = false;
    ValueMap _properties;
    int _xmlTileIndex = 0;
    std::string _TMXFileName;
    std::string _resources;
    std::string _currentString;
    ValueMapIntKey _tileProperties;
    int _currentFirstGID = -1;
    bool _recordFirstGID = true;
    std::string _externalTilesetFilename;
    // An external tileset file is read inside the map's parse; a tileset reference within it
    // is not followed, so a file naming itself cannot recurse.
    int _externalTilesetDepth = 0;
    // The folder of the external tileset file being read, with its "/".
    std::string _externalTilesetFolder;
    bool _infiniteRefused = false;
    // The tiles of the layers read so far.
    int64_t _mapTiles = 0;
    bool _tilesRefused = false;
};

NS_QL_END
