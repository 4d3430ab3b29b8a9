/*
 * Turns TMX XML into layer, tileset, object group and property records through SAX callbacks. No
 * tree is kept: startElement writes into the record pushed last, or the one _parentElement stands
 * for, so the order of elements decides where a tile, image or property lands. Base64 tile data is
 * gathered by textHandler and decoded by finishLayerData when the data element closes, while plain
 * tile elements go straight into the layer's array. A tileset in its own file is parsed by a
 * second parser that reports to the same object in the middle of the map's parse. Once a map is
 * refused, the callbacks do nothing more and the init call returns false.
 */
#include "quillon/2d/QLTMXXMLParser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "quillon/base/QLBase64.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLUtils.h"
#include "quillon/base/QLZipUtils.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace {

const Value& tmxAttribute(const ValueMap& attributes, const char* name) {
    // The shared null value lets a missing attribute be returned by reference without dangling; a
    // found one is valid only as long as the caller's map.
    static const Value none;
    auto it = attributes.find(name);
    return it == attributes.end() ? none : it->second;
}

std::string tmxText(const ValueMap& attributes, const char* name) {
    const Value& v = tmxAttribute(attributes, name);
    return v.isNull() ? std::string() : v.asString();
}

float tmxFloat(const ValueMap& attributes, const char* name) {
    const Value& v = tmxAttribute(attributes, name);
    return v.isNull() ? 0.0f : v.asFloat();
}

int tmxInt(const ValueMap& attributes, const char* name) {
    const Value& v = tmxAttribute(attributes, name);
    return v.isNull() ? 0 : v.asInt();
}

// A decimal attribute as a 32-bit pattern: GIDs above 2^31 keep their flag bits.
uint32_t tmxUnsigned(const ValueMap& attributes, const char* name) {
    const std::string text = tmxText(attributes, name);
    if (text.empty()) return 0;
    // Parsed in 64 bits and cut to the low 32. For example "2147483650" becomes 0x80000002, the
    // horizontal flip bit together with GID 2.
    return static_cast<uint32_t>(std::strtoull(text.c_str(), nullptr, 10));
}

// Used for firstgid, so that a negative number stays visible as negative and the caller can raise
// it to 0.
int64_t tmxSigned(const ValueMap& attributes, const char* name) {
    const std::string text = tmxText(attributes, name);
    return text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
}

// Asks only for a director that already exists, so reading a map does not create one; without it
// the scale is 1.
float tmxContentScale() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getContentScaleFactor() : 1.0f;
}

// Tiles of a layer, or -1 when its size is not positive or beyond the bound.
int64_t tmxTileCount(const Size& layerSize) {
    const double w = layerSize.width, h = layerSize.height;
    const double bound = static_cast<double>(TMXLayerInfo::kMaxTiles);
    // Written as !(w >= 1) so that NaN fails too. Bounding each side first keeps the casts defined
    // and the product within 2^48. 4096 x 4096 is just accepted, 4097 x 4096 gives -1.
    if (!(w >= 1) || !(h >= 1) || w > bound || h > bound) return -1;
    const int64_t count = static_cast<int64_t>(w) * static_cast<int64_t>(h);
    return count > TMXLayerInfo::kMaxTiles ? -1 : count;
}

// A number from the file as an int, clamped; NaN reads as 0.
int tmxTruncated(float v) {
    if (!(v == v)) return 0;
    // Casting a float outside int's range is undefined, so both ends are caught first.
    // 2147483647.0f is really 2^31, the first value that no longer fits.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(v);
}

// A polygon point's coordinate: the whole number its text starts with, moved by the object
// group's offset (tile counts times the tile size, which may be any float), clamped to an int.
int tmxPointCoordinate(const std::string& text, float offset) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Both terms fit in an int, so their sum in long long cannot overflow. With text "12.7" and
    // offset 32.5 the result is 12 + 32 = 44.
    const long long moved = std::clamp<long long>(value, INT32_MIN, INT32_MAX) + tmxTruncated(offset);
    return static_cast<int>(std::clamp<long long>(moved, INT32_MIN, INT32_MAX));
}

// Joins a name read from a map or tileset file to the folder it is relative to ("" or ending in
// "/"). Map editor projects keep shared tilesets and images beside the map's folder, so "../" may
// climb out of that folder, but the result must stay inside the resource root or a search path
// (for a relative folder: inside the lookup, never above it). Empty when it does not, or when
// the name is absolute.
std::string tmxConfinedPath(const std::string& folder, const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return std::string();
    // A name that passes this check is joined as it is; the others go through the folding of ".."
    // and the root check below.
    if (utils::isSafeRelativePath(name)) return folder + name;
    const std::string joined = folder + name;
    const bool absolute = joined[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    // Folds the path part by part. "/res/maps/" with "../tiles/a.png" becomes "/res/tiles/a.png";
    // "maps/" with "../../a.png" runs out of parts to drop and gives an empty result.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::string();
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string path = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) path += (i ? "/" : "") + parts[i];
    if (!absolute) return path;
    for (const std::string& root : FileUtils::getInstance()->getResourceFolders()) {
        // The root has to end in "/" for the prefix test to respect folder borders: "/res/" must
        // not match "/resources/a.png". A root of just "/" is passed over, since it would match
        // every absolute path.
        if (root.size() > 1 && root.back() == '/' && path.compare(0, root.size(), root) == 0) return path;
    }
    return std::string();
}

}  // namespace

// --- records ---

TMXLayerInfo::TMXLayerInfo() { _properties.max_load_factor(1.0f); }

// The array is released with free, so whatever is stored in _tiles must come from malloc or
// calloc. Code that takes the array over has to clear _ownTiles first, or it is left with a
// dangling pointer.
TMXLayerInfo::~TMXLayerInfo() {
    if (_ownTiles && _tiles) {
        std::free(_tiles);
        _tiles = nullptr;
    }
}

// Finds column and row from the number of whole tiles that fit across the image. With 32-pixel
// tiles, spacing 2, margin 1 and an image 137 wide, (137 - 1 + 2) / 34 gives 4 columns; GID 7 with
// _firstGid 1 is local tile 6, so column 2, row 1, at x 69, y 35. The masked gid must not be below
// _firstGid, because the subtraction is unsigned. _imageSize is not filled in by the parser here,
// so it has to be set before rows come out right.
Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    Rect rect;
    rect.size = _tileSize;
    gid &= TMXGidMask;
    const uint32_t localId = gid - _firstGid;
    const float denominator = _tileSize.width + _spacing;
    // A row of no width (no image size yet, or zero-width tiles) puts every tile in row 0.
    int maxColumns = 0;
    if (denominator > 0) {
        const float columns = (_imageSize.width - _margin + _spacing) / denominator;
        if (columns > 0 && columns < 2147483647.0f) maxColumns = static_cast<int>(columns);
    }
    uint32_t column = localId, row = 0;
    if (maxColumns > 0) {
        column = localId % static_cast<uint32_t>(maxColumns);
        row = localId / static_cast<uint32_t>(maxColumns);
    }
    rect.origin.x = static_cast<float>(column) * (_tileSize.width + _spacing) + _margin;
    rect.origin.y = static_cast<float>(row) * (_tileSize.height + _spacing) + _margin;
    return rect;
}

// --- the map record ---

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    return createAutoreleased<TMXMapInfo>([&](TMXMapInfo* info) { return info->initWithTMXFile(tmxFile); });
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return createAutoreleased<TMXMapInfo>(
        [&](TMXMapInfo* info) { return info->initWithXML(tmxString, resourcePath); });
}

TMXMapInfo::TMXMapInfo() { _properties.max_load_factor(1.0f); }

TMXMapInfo::~TMXMapInfo() = default;

// Runs before any parsing, with either a file name or a resource folder; documentFolder later
// relies on which of the two was set.
void TMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath) {
    if (!tmxFileName.empty()) _TMXFileName = FileUtils::getInstance()->fullPathForFilename(tmxFileName);
    if (!resourcePath.empty()) _resources = resourcePath;
    _objectGroups.reserve(4);
    _currentString = "";
    _storingCharacters = false;
    _layerAttribs = TMXLayerAttribNone;
    _parentElement = TMXPropertyNone;
    _currentFirstGID = -1;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, "");
    // A refusal does not stop the SAX parser, which may still report success, so both results are
    // needed.
    return parseXMLFile(_TMXFileName) && !isRefused();
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit("", resourcePath);
    return parseXMLString(tmxString) && !isRefused();
}

// Switching off character storage keeps the rest of the document's text from piling up in
// _currentString.
void TMXMapInfo::refuseMapTiles(const std::string& layerName) {
    log("quillon: TMX: with layer '%s' the map's layers hold more than %lld tiles together; the map is refused",
        layerName.c_str(), static_cast<long long>(kMaxMapTiles));
    _tilesRefused = true;
    _storingCharacters = false;
}

void TMXMapInfo::refuseInfiniteMap() {
    if (_infiniteRefused) return;
    log("quillon: TMX: infinite maps (layer data in chunks) are not supported");
    _infiniteRefused = true;
    _storingCharacters = false;
}

// Each call uses a parser of its own, which lets startElement call this again for an external
// tileset while the map's parser is still running.
bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(FileUtils::getInstance()->fullPathForFilename(xmlFilename));
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) {
    if (xmlString.empty()) return false;
    SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(xmlString.c_str(), xmlString.size());
}

// "/res/maps/town.tmx" gives "/res/maps/". For a map parsed from a string, a resource path "maps"
// gives "maps/"; with neither, names stay bare and are looked up through the search paths.
std::string TMXMapInfo::documentFolder() const {
    const size_t slash = _TMXFileName.find_last_of('/');
    if (slash == std::string::npos) return _resources.empty() ? std::string() : _resources + "/";
    return _TMXFileName.substr(0, slash + 1);
}

// Handles one opening tag. Children find their owner through back() of the layer, tileset or group
// list, and each branch returns quietly when that list is still empty.
void TMXMapInfo::startElement(void*, const char* name, const char** atts) {
    ValueMap attributeDict;
    if (atts && atts[0]) {
        // The array alternates names and values and ends in null. emplace keeps the first value if
        // a name is repeated.
        for (int i = 0; atts[i] && atts[i + 1]; i += 2) attributeDict.emplace(atts[i], Value(std::string(atts[i + 1])));
    }
    if (isRefused()) return;  // the map is refused: nothing more of it is read
    const std::string elementName = name ? name : "";
    const float contentScale = tmxContentScale();

    if (elementName == "map") {
        const std::string version = tmxText(attributeDict, "version");
        if (version != "1.0") log("quillon: TMXFormat: Unsupported TMX version: %s", version.c_str());
        const std::string orientation = tmxText(attributeDict, "orientation");
        if (orientation == "orthogonal") {
            _orientation = TMXOrientationOrtho;
        } else if (orientation == "isometric") {
            _orientation = TMXOrientationIso;
        } else if (orientation == "hexagonal") {
            _orientation = TMXOrientationHex;
        } else if (orientation == "staggered") {
            _orientation = TMXOrientationStaggered;
        } else {
            log("quillon: TMXFomat: Unsupported orientation: %d", _orientation);
        }
        if (tmxInt(attributeDict, "infinite") != 0) refuseInfiniteMap();
        // Object groups multiply by the tile size and objects subtract from the map's height, so
        // both sizes must be known before those elements arrive.
        _mapSize = Size(tmxFloat(attributeDict, "width"), tmxFloat(attributeDict, "height"));
        _tileSize = Size(tmxFloat(attributeDict, "tilewidth"), tmxFloat(attributeDict, "tileheight"));
        _parentElement = TMXPropertyMap;
    } else if (elementName == "tileset") {
        const std::string externalTilesetFilename = tmxText(attributeDict, "source");
        if (!externalTilesetFilename.empty()) {
            if (_externalTilesetDepth > 0) return;  // a reference inside a tileset file is not followed
            _externalTilesetFilename = externalTilesetFilename;
            // Without a map file the name is looked up through the search paths, not at "/".
            std::string path = tmxConfinedPath(documentFolder(), externalTilesetFilename);
            if (path.empty()) {
                log("quillon: TMX: tileset \"%s\" is outside the resource folders", externalTilesetFilename.c_str());
                return;
            }
            path = FileUtils::getInstance()->fullPathForFilename(path);
            if (path.empty()) return;
            const int64_t firstGid = tmxSigned(attributeDict, "firstgid");
            // The first GID stands in the map's reference, not in the tileset's own file, so it is
            // carried into the nested parse through this member, clamped to what an int holds.
            _currentFirstGID = firstGid < 0 ? 0 : static_cast<int>(std::min<int64_t>(firstGid, INT32_MAX));
            // Tells the tileset element inside the external file to take the carried number
            // instead of its own attribute. endElement turns this back on when a tileset closes.
            _recordFirstGID = false;
            // The tileset's own names (its image) are relative to its file.
            _externalTilesetFolder = path.substr(0, path.find_last_of('/') + 1);
            // While the depth is above zero, image names resolve against the tileset's folder and
            // further references are ignored. The parse result is not looked at, so a tileset file
            // that cannot be read does not end the map's parse.
            ++_externalTilesetDepth;
            parseXMLFile(path);
            --_externalTilesetDepth;
            _externalTilesetFolder.clear();
        } else {
            auto* tileset = new (std::nothrow) TMXTilesetInfo();
            if (!tileset) return;
            tileset->_name = tmxText(attributeDict, "name");
            if (_recordFirstGID) {
                const int64_t firstGid = tmxSigned(attributeDict, "firstgid");
                tileset->_firstGid = firstGid < 0 ? 0u : static_cast<uint32_t>(firstGid);
            } else {
                tileset->_firstGid = static_cast<uint32_t>(_currentFirstGID);
                _currentFirstGID = 0;
            }
            tileset->_spacing = tmxInt(attributeDict, "spacing");
            tileset->_margin = tmxInt(attributeDict, "margin");
            tileset->_tileSize = Size(tmxFloat(attributeDict, "tilewidth"), tmxFloat(attributeDict, "tileheight"));
            _tilesets.pushBack(tileset);
            // The vector holds a reference of its own after pushBack; this gives up the one that
            // came with new. Layers and object groups follow the same pattern.
            tileset->release();
        }
    } else if (elementName == "tile") {
        if (_parentElement == TMXPropertyLayer) {
            if (_layers.empty()) return;
            TMXLayerInfo* layer = _layers.back();
            const int64_t tilesAmount = tmxTileCount(layer->_layerSize);
            const uint32_t gid = tmxUnsigned(attributeDict, "gid");
            // The index check drops tiles beyond the layer's size. _tiles is null here when no
            // plain data element has allocated it, and the GID is then ignored.
            if (layer->_tiles && _xmlTileIndex < tilesAmount) layer->_tiles[_xmlTileIndex++] = gid;
        } else {
            if (_tilesets.empty()) return;
            TMXTilesetInfo* info = _tilesets.back();
            // Tile ids count from 0 within their tileset. With _firstGid 33, id 4 is stored under
            // GID 37, and the property elements that follow are filed under that key.
            _parentGID = info->_firstGid + tmxUnsigned(attributeDict, "id");
            _tileProperties[static_cast<int>(_parentGID)] = Value(ValueMap());
            _parentElement = TMXPropertyTile;
        }
    } else if (elementName == "layer") {
        auto* layer = new (std::nothrow) TMXLayerInfo();
        if (!layer) return;
        layer->_name = tmxText(attributeDict, "name");
        layer->_layerSize = Size(tmxFloat(attributeDict, "width"), tmxFloat(attributeDict, "height"));
        const Value& visible = tmxAttribute(attributeDict, "visible");
        layer->_visible = visible.isNull() ? true : visible.asBool();
        const Value& opacity = tmxAttribute(attributeDict, "opacity");
        // A missing opacity means fully opaque. 0.5 gives 127.5, which is truncated to 127.
        layer->_opacity = opacity.isNull()
                              ? 255
                              : static_cast<unsigned char>(tmxTruncated(255.0f * opacity.asFloat()) & 0xFF);
        layer->_offset = Vec2(tmxFloat(attributeDict, "x"), tmxFloat(attributeDict, "y"));
        _layers.pushBack(layer);
        layer->release();
        _parentElement = TMXPropertyLayer;
    } else if (elementName == "objectgroup") {
        auto* objectGroup = new (std::nothrow) TMXObjectGroup();
        if (!objectGroup) return;
        objectGroup->setGroupName(tmxText(attributeDict, "name"));
        // The file gives the group's offset in tiles: x="2" with tiles 32 wide is kept as 64.
        objectGroup->setPositionOffset(
            Vec2(tmxFloat(attributeDict, "x") * _tileSize.width, tmxFloat(attributeDict, "y") * _tileSize.height));
        _objectGroups.pushBack(objectGroup);
        objectGroup->release();
        _parentElement = TMXPropertyObjectGroup;
    } else if (elementName == "image") {
        if (_tilesets.empty()) return;
        TMXTilesetInfo* tileset = _tilesets.back();
        const std::string imagename = tmxText(attributeDict, "source");
        // The name is kept as written even when the resolved path below turns out empty.
        tileset->_originSourceImage = imagename;
        tileset->_sourceImage =
            tmxConfinedPath(_externalTilesetDepth > 0 ? _externalTilesetFolder : documentFolder(), imagename);
        if (tileset->_sourceImage.empty()) {
            // The layer then finds no image and is left out.
            log("quillon: TMX: image \"%s\" is outside the resource folders", imagename.c_str());
            return;
        }
    } else if (elementName == "chunk") {
        refuseInfiniteMap();
    } else if (elementName == "data") {
        if (_layers.empty()) return;
        TMXLayerInfo* layer = _layers.back();
        const std::string encoding = tmxText(attributeDict, "encoding");
        const std::string compression = tmxText(attributeDict, "compression");
        // Each data element says its own encoding: a layer never inherits another's.
        _layerAttribs = 0;
        // Plain tile elements carry no position, so each data element starts counting at the first
        // tile again.
        _xmlTileIndex = 0;
        _currentString.clear();
        const int64_t tilesAmount = tmxTileCount(layer->_layerSize);
        if (tilesAmount < 0) {
            log("quillon: TiledMap: layer '%s' has no usable size", layer->_name.c_str());
            return;
        }
        // Every layer's tiles are held at once: their sum is bounded as one layer's is.
        if (tilesAmount > kMaxMapTiles - _mapTiles) {
            refuseMapTiles(layer->_name);
            return;
        }
        _mapTiles += tilesAmount;
        if (encoding.empty()) {
            // Tile elements fill this zeroed array one by one, so a layer with too few of them
            // ends in GID 0 tiles. An array from an earlier data element of the same layer is
            // freed first.
            _layerAttribs = TMXLayerAttribNone;
            if (layer->_ownTiles && layer->_tiles) std::free(layer->_tiles);
            layer->_tiles = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(tilesAmount), sizeof(uint32_t)));
        } else if (encoding == "base64") {
            int layerAttribs = TMXLayerAttribBase64;
            if (compression == "gzip") {
                layerAttribs |= TMXLayerAttribGzip;
            } else if (compression == "zlib") {
                layerAttribs |= TMXLayerAttribZlib;
            } else if (!compression.empty()) {
                // Returning here leaves _layerAttribs at 0 and character storage off, so the
                // closing tag finds nothing to decode.
                QLREPORT(false, "TMX: unsupported compression method");
                return;
            }
            _layerAttribs = layerAttribs;
            _storingCharacters = true;
        }
    } else if (elementName == "object") {
        if (_objectGroups.empty()) return;
        TMXObjectGroup* objectGroup = _objectGroups.back();
        ValueMap dict;
        // Attributes the object lacks are stored as null values, so these keys exist on every
        // object. Width and height are replaced with scaled numbers further down.
        for (const char* key : {"name", "type", "width", "height", "gid"}) dict[key] = tmxAttribute(attributeDict, key);
        const int x = tmxInt(attributeDict, "x");
        const int y = tmxInt(attributeDict, "y");
        // TMX measures y downwards from the map's top, while the result is the object's lower edge
        // measured from the bottom. In a map 10 tiles of 32 high, y 64 and height 32 give 320 - 64
        // - 32 = 224, or 112 at a content scale of 2.
        Vec2 p(x + objectGroup->getPositionOffset().x,
               _mapSize.height * _tileSize.height - y - objectGroup->getPositionOffset().y -
                   tmxInt(attributeDict, "height"));
        p.x /= contentScale;
        p.y /= contentScale;
        dict["x"] = Value(p.x);
        dict["y"] = Value(p.y);
        dict["width"] = Value(tmxInt(attributeDict, "width") / contentScale);
        dict["height"] = Value(tmxInt(attributeDict, "height") / contentScale);
        objectGroup->getObjects().push_back(Value(std::move(dict)));
        _parentElement = TMXPropertyObject;
    } else if (elementName == "property") {
        const std::string propertyName = tmxText(attributeDict, "name");
        const Value value = tmxAttribute(attributeDict, "value");
        // The map, layers and groups keep the first value of a repeated property name because of
        // emplace; objects and tiles keep the last.
        switch (_parentElement) {
            case TMXPropertyNone:
                log("TMX tile map: Parent element is unsupported. Cannot add property named '%s' with value '%s'",
                    propertyName.c_str(), value.isNull() ? "" : value.asString().c_str());
                break;
            case TMXPropertyMap: _properties.emplace(propertyName, value); break;
            case TMXPropertyLayer:
                if (!_layers.empty()) _layers.back()->getProperties().emplace(propertyName, value);
                break;
            case TMXPropertyObjectGroup:
                if (!_objectGroups.empty()) _objectGroups.back()->getProperties().emplace(propertyName, value);
                break;
            case TMXPropertyObject:
                if (!_objectGroups.empty() && !_objectGroups.back()->getObjects().empty()) {
                    _objectGroups.back()->getObjects().back().asValueMap()[propertyName] = value;
                }
                break;
            case TMXPropertyTile: {
                Value& tile = _tileProperties[static_cast<int>(_parentGID)];
                // operator[] creates a null entry for an unknown GID, and setParentGID can name
                // one, so the type is checked before the value is used as a map.
                if (tile.getType() == Value::Type::MAP) tile.asValueMap()[propertyName] = value;
                break;
            }
            default: break;
        }
    } else if (elementName == "polygon" || elementName == "polyline") {
        if (_objectGroups.empty() || _objectGroups.back()->getObjects().empty()) return;
        TMXObjectGroup* objectGroup = _objectGroups.back();
        const std::string value = tmxText(attributeDict, "points");
        if (value.empty()) return;
        ValueVector pointsArray;
        pointsArray.reserve(10);
        size_t start = 0;
        // Splits the list at spaces and each piece at its comma: "0,0 32,16" gives two points, the
        // second with x 32 and y 16. A third number in a piece is ignored. Unlike the object's own
        // position, y is not flipped and the content scale is not applied.
        while (start <= value.size()) {
            size_t end = value.find(' ', start);
            if (end == std::string::npos) end = value.size();
            const std::string piece = value.substr(start, end - start);
            ValueMap pointDict;
            const size_t comma = piece.find(',');
            const std::string first = piece.substr(0, comma);
            if (!piece.empty()) {
                pointDict["x"] = Value(tmxPointCoordinate(first, objectGroup->getPositionOffset().x));
            }
            if (comma != std::string::npos) {
                const std::string rest = piece.substr(comma + 1);
                const std::string second = rest.substr(0, rest.find(','));
                pointDict["y"] = Value(tmxPointCoordinate(second, objectGroup->getPositionOffset().y));
            }
            pointsArray.push_back(Value(std::move(pointDict)));
            if (end == value.size()) break;
            start = end + 1;
        }
        ValueMap& dict = objectGroup->getObjects().back().asValueMap();
        // Different keys let a reader tell a closed polygon from an open polyline.
        dict[elementName == "polygon" ? "points" : "polylinePoints"] = Value(std::move(pointsArray));
    }
}

// Decodes the collected base64 text, inflates it if needed and hands the bytes to the last layer.
// The temporary buffers are freed on each failing path, and the layer's _tiles then stays as it
// was.
void TMXMapInfo::finishLayerData() {
    if (_layers.empty()) return;
    TMXLayerInfo* layer = _layers.back();
    const int64_t tilesAmount = tmxTileCount(layer->_layerSize);
    if (tilesAmount < 0) return;
    const std::string text = _currentString;
    unsigned char* buffer = nullptr;
    const int len = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<unsigned int>(text.size()), &buffer);
    if (!buffer) {
        log("quillon: TiledMap: decode data error");
        return;
    }
    // Four bytes per GID: a 10 x 10 layer must yield exactly 400. The tile bound keeps this at
    // 2^26 or less, so it also fits an int.
    const ssize_t sizeHint = static_cast<ssize_t>(tilesAmount * 4);
    unsigned char* tiles = nullptr;
    ssize_t tilesLength = 0;
    if (_layerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        unsigned char* deflated = nullptr;
        tilesLength = ZipUtils::inflateMemoryWithHint(buffer, len, &deflated, sizeHint);
        // The compressed bytes are no longer needed whether or not inflating worked, so they are
        // freed before the result is checked.
        std::free(buffer);
        if (!deflated) {
            log("quillon: TiledMap: inflate data error");
            return;
        }
        if (tilesLength != sizeHint) {
            QLREPORT(false, "inflatedLen should be equal to sizeHint!");
            std::free(deflated);
            return;
        }
        tiles = deflated;
    } else {
        tiles = buffer;
        tilesLength = len;
        if (tilesLength != sizeHint) {
            // Fewer bytes than the layer's GIDs would be read past their end; more are not GIDs.
            log("quillon: TiledMap: layer '%s' data holds %d bytes, not %d", layer->_name.c_str(),
                static_cast<int>(tilesLength), static_cast<int>(sizeHint));
            std::free(tiles);
            return;
        }
    }
    if (layer->_ownTiles && layer->_tiles) std::free(layer->_tiles);
    // The buffer itself becomes the array, without a copy, and from here the layer frees it. The
    // bytes are not swapped; TMX stores GIDs in little-endian order.
    layer->_tiles = reinterpret_cast<uint32_t*>(tiles);
}

void TMXMapInfo::endElement(void*, const char* name) {
    if (isRefused()) return;
    const std::string elementName = name ? name : "";
    if (elementName == "data") {
        // The flag is set only for base64 data that was accepted, so plain or rejected data skips
        // the decoding.
        if (_layerAttribs & TMXLayerAttribBase64) {
            _storingCharacters = false;
            finishLayerData();
        }
        // The text of one data element never reaches the next.
        _currentString.clear();
        _xmlTileIndex = 0;
        _layerAttribs = TMXLayerAttribNone;
    } else if (elementName == "map" || elementName == "layer" || elementName == "objectgroup" ||
               elementName == "object") {
        // The parent becomes none, not the enclosing element, so properties of a group are picked
        // up before its first object closes.
        _parentElement = TMXPropertyNone;
    } else if (elementName == "tileset") {
        _recordFirstGID = true;
    }
}

// A SAX parser may deliver one run of text in several calls, so the pieces are joined here and
// decoded only at the closing tag.
void TMXMapInfo::textHandler(void*, const char* ch, int len) {
    if (!_storingCharacters || isRefused() || !ch || len <= 0) return;
    // Stops at a NUL byte if one comes before len.
    const size_t n = strnlen(ch, static_cast<size_t>(len));
    _currentString.append(ch, n);
}

NS_QL_END
