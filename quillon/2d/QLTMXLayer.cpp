/*
 * Turns a layer's grid of GIDs into textured quads once, then queues draw commands for them each
 * frame. Creation takes the GID array and sizes from the reader's layer info, and buildTiles must
 * follow, walking the grid and passing each non-empty GID to appendTile. That method shapes one
 * shared sprite, writes its quad into the current atlas and records the tile's linear position in
 * _atlasIndexArray. The recorded positions rise with the quad index, which lets draw find the
 * visible rows by binary search and split that range over the atlases.
 */
#include "quillon/2d/QLTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLTMXXMLParser.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLString.h"
#include "quillon/base/qlCArray.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return createAutoreleased<TMXLayer>(
        [&](TMXLayer* layer) { return layer->initWithLayerInfo(tilesetInfo, layerInfo, mapInfo); });
}

TMXLayer::TMXLayer() = default;

// The tile array is released with std::free, so whoever fills layerInfo->_tiles must allocate it
// with malloc or a relative. When initialisation stopped early these members are still null, and
// each step here accepts that.
TMXLayer::~TMXLayer() {
    for (TextureAtlas* atlas : _overflowAtlases) atlas->release();
    QL_SAFE_RELEASE(_tileSet);
    QL_SAFE_RELEASE(_reusedTile);
    if (_atlasIndexArray) {
        qlCArrayFree(_atlasIndexArray);
        _atlasIndexArray = nullptr;
    }
    std::free(_tiles);
    _tiles = nullptr;
}

bool TMXLayer::initWithLayerInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    const Size size = layerInfo->_layerSize;
    const float totalNumberOfTiles = size.width * size.height;
    // Room for about a third of the cells is requested at first, since many layers are sparse: 100
    // x 100 tiles give 10000 * 0.35 + 1 = 3501 quads. The added 1 keeps the capacity above zero
    // for a tiny layer.
    const float capacity =
        std::min(totalNumberOfTiles * 0.35f + 1, static_cast<float>(TextureAtlas::MAX_QUADS));
    Texture2D* texture = nullptr;
    if (tilesetInfo && !tilesetInfo->_sourceImage.empty()) {
        texture = Director::getInstance()->getTextureCache()->addImage(tilesetInfo->_sourceImage);
    }
    // Both failure returns come before _tiles is assigned. A layer that fails here therefore never
    // frees an array that still belongs to the layer info.
    if (!texture) return false;
    if (!SpriteBatchNode::initWithTexture(texture, static_cast<ssize_t>(capacity))) return false;

    _layerName = layerInfo->_name;
    _layerSize = size;
    // Only the pointer is taken, not a copy. From here the destructor will free the array, so the
    // caller must stop the layer info from doing the same, as TMXTiledMap does by clearing
    // _ownTiles.
    _tiles = layerInfo->_tiles;
    _opacity = layerInfo->_opacity;
    setProperties(layerInfo->getProperties());
    _contentScaleFactor = Director::getInstance()->getContentScaleFactor();
    _tileSet = tilesetInfo;
    QL_SAFE_RETAIN(_tileSet);
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();

    // The offset is computed from the tile size and orientation, so both members must be set
    // before this call. The result is in pixels and is divided by the content scale for the node
    // position.
    const Vec2 offset = calculateLayerOffset(layerInfo->_offset);
    setPosition(offset.x / _contentScaleFactor, offset.y / _contentScaleFactor);
    // One slot per cell is enough for the whole layer, because each cell yields at most one quad.
    _atlasIndexArray = qlCArrayNew(static_cast<ssize_t>(totalNumberOfTiles));
    setContentSize(Size(_layerSize.width * _mapTileSize.width / _contentScaleFactor,
                        _layerSize.height * _mapTileSize.height / _contentScaleFactor));
    _useAutomaticVertexZ = false;
    _vertexZvalue = 0;
    return true;
}

// Needs a successful initWithLayerInfo first, as the tileset and atlas are used without a null
// check.
void TMXLayer::buildTiles() {
    _tileSet->_imageSize = _textureAtlas->getTexture()->getContentSizeInPixels();
    // Nearest-texel sampling keeps the edges of neighbouring tiles in the image from bleeding into
    // each other.
    _textureAtlas->getTexture()->setAliasTexParameters();
    // The depth settings must be known before the first tile is placed, since prepareTileSprite
    // reads them for each one.
    parseInternalProperties();
    if (!_tiles) return;
    const int width = static_cast<int>(_layerSize.width), height = static_cast<int>(_layerSize.height);
    // Rows are the outer loop so that linear positions are appended in ascending order. Swapping
    // the loops would break the binary search in tmxLayerVisibleQuads.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t gid = _tiles[x + width * y];
            if (gid != 0) appendTile(gid, Vec2(static_cast<float>(x), static_cast<float>(y)));
        }
    }
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

// Fractions are cut off, so (3.7, 2.2) reads tile (3, 2), which is entry 23 in a layer 10 tiles
// wide.
uint32_t TMXLayer::getTileGIDAt(const Vec2& pos) const {
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (!_tiles || x < 0 || y < 0 || x >= static_cast<int>(_layerSize.width) || y >= static_cast<int>(_layerSize.height)) {
        return 0;
    }
    return _tiles[x + static_cast<int>(_layerSize.width) * y];
}

// Without "ql_vertexz" the layer stays at depth 0. The value "automatic" gives each tile a depth
// from its position and switches to the alpha-test shader; any other value is read as one integer
// depth for the whole layer.
void TMXLayer::parseInternalProperties() {
    const Value vertexz = getProperty("ql_vertexz");
    if (vertexz.isNull()) return;
    if (vertexz.asString() == "automatic") {
        _useAutomaticVertexZ = true;
        const Value alphaFuncVal = getProperty("ql_alpha_func");
        const float alphaFuncValue = alphaFuncVal.isNull() ? 0.0f : alphaFuncVal.asFloat();
        setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST));
        if (GLProgram* program = getGLProgram()) {
            const GLint alphaValueLocation = glGetUniformLocation(program->getProgram(), "QL_alpha_value");
            // A uniform is written to the program in use, so the program is made current before
            // the alpha threshold is set. The threshold is 0 when "ql_alpha_func" is absent.
            program->use();
            program->setUniformLocationWith1f(alphaValueLocation, alphaFuncValue);
            QL_CHECK_GL_ERROR();
        }
    } else {
        _vertexZvalue = vertexz.asInt();
    }
}

// The same sprite is returned each time, so its state holds only until the next call; the quad
// must be written to an atlas before another tile is prepared. The layer keeps its own reference,
// dropped in the destructor.
Sprite* TMXLayer::reuseTileSprite(const Rect& rect) {
    if (!_reusedTile) {
        _reusedTile = Sprite::createWithTexture(_textureAtlas->getTexture(), rect);
        if (!_reusedTile) return nullptr;
        _reusedTile->setBatchNode(this);
        _reusedTile->retain();
    } else {
        _reusedTile->setBatchNode(nullptr);
        _reusedTile->setTextureRect(rect, false, rect.size);
        _reusedTile->setBatchNode(this);
    }
    return _reusedTile;
}

// The sprite still carries the previous tile's state, so flips, rotation and anchor are reset
// before the flag bits are applied. Without that, one turned tile would turn the plain ones after
// it.
void TMXLayer::prepareTileSprite(Sprite* sprite, const Vec2& pos, uint32_t gid) {
    sprite->setPosition(positionForTile(pos));
    sprite->setPositionZ(static_cast<float>(getVertexZForPos(pos)));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setOpacity(_opacity);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setRotation(0.0f);
    sprite->setAnchorPoint(Vec2::ZERO);
    // The diagonal flag swaps the tile's axes, done here as a quarter turn about the centre, with
    // a horizontal flip in two of the four cases. Half the height is added to x and half the width
    // to y because the turned tile has its sides exchanged: a 32 x 64 tile at (0, 0) is centred at
    // (32, 16) and covers 64 x 32 from that corner.
    if (gid & TMXFlipDiagonal) {
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Vec2 position = positionForTile(pos);
        sprite->setPosition(position.x + sprite->getContentSize().height / 2,
                            position.y + sprite->getContentSize().width / 2);
        const uint32_t flag = gid & (TMXFlipHorizontal | TMXFlipVertical);
        if (flag == TMXFlipHorizontal) {
            sprite->setRotation(90.0f);
        } else if (flag == TMXFlipVertical) {
            sprite->setRotation(270.0f);
        } else if (flag == (TMXFlipVertical | TMXFlipHorizontal)) {
            sprite->setRotation(90.0f);
            sprite->setFlippedX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlippedX(true);
        }
    } else {
        if (gid & TMXFlipHorizontal) sprite->setFlippedX(true);
        if (gid & TMXFlipVertical) sprite->setFlippedY(true);
    }
}

Sprite* TMXLayer::appendTile(uint32_t gid, const Vec2& pos) {
    // The flag bits are masked off before the comparison. The signed cast exposes GIDs below the
    // tileset's first one: GID 5 with first GID 10 gives -5 and is skipped.
    if (gid == 0 || static_cast<int32_t>((gid & TMXGidMask) - _tileSet->_firstGid) < 0) return nullptr;
    Rect rect = _tileSet->getRectForGID(gid);
    rect = Rect(rect.origin.x / _contentScaleFactor, rect.origin.y / _contentScaleFactor,
                rect.size.width / _contentScaleFactor, rect.size.height / _contentScaleFactor);
    // The linear position is x + y * width, so tile (3, 2) in a layer 10 wide is 23. It is stored
    // in the pointer-sized slots of the index array as a plain number, not as an address.
    const intptr_t z = static_cast<intptr_t>(pos.x + pos.y * _layerSize.width);
    Sprite* tile = reuseTileSprite(rect);
    if (!tile) return nullptr;
    prepareTileSprite(tile, pos, gid);
    // A full atlas (16384 quads) is followed by another: the layer's tiles all get drawn.
    TextureAtlas* target = _overflowAtlases.empty() ? _textureAtlas : _overflowAtlases.back();
    if (target->getTotalQuads() >= TextureAtlas::MAX_QUADS) {
        // The new atlas is sized for the cells not yet recorded: a full layer of 200 x 100 reaches
        // this point after 16384 quads and asks for 3616.
        const ssize_t remaining = static_cast<ssize_t>(_layerSize.width * _layerSize.height) - _atlasIndexArray->num;
        target = TextureAtlas::createWithTexture(_textureAtlas->getTexture(),
                                                 std::min<ssize_t>(std::max<ssize_t>(remaining, 1), TextureAtlas::MAX_QUADS));
        if (!target) return nullptr;
        target->retain();
        _overflowAtlases.push_back(target);
    }
    TextureAtlas* primary = _textureAtlas;
    // The inherited insertQuadFromSprite has no atlas parameter, so _textureAtlas points at the
    // target just for this call. It must be restored, because the rest of the class treats it as
    // the first atlas.
    _textureAtlas = target;
    insertQuadFromSprite(tile, target->getTotalQuads());
    _textureAtlas = primary;
    const ssize_t indexForZ = _atlasIndexArray->num;
    qlCArrayInsertValueAtIndex(_atlasIndexArray, reinterpret_cast<void*>(z), indexForZ);
    return tile;
}

// The offset is given in tiles and returned in pixels. Map rows count downwards while node y grows
// upwards, hence the negative y: (2, 3) with orthogonal 32 x 32 tiles gives (64, -96).
Vec2 TMXLayer::calculateLayerOffset(const Vec2& pos) {
    Vec2 ret;
    switch (_layerOrientation) {
        case TMXOrientationOrtho: ret = Vec2(pos.x * _mapTileSize.width, -pos.y * _mapTileSize.height); break;
        case TMXOrientationIso:
            ret = Vec2((_mapTileSize.width / 2) * (pos.x - pos.y), (_mapTileSize.height / 2) * (-pos.x - pos.y));
            break;
        case TMXOrientationHex:
            QLREPORT(pos.equals(Vec2::ZERO), "offset for hexagonal map not implemented yet");
            break;
        case TMXOrientationStaggered: {
            float diffX = 0;
            // fabs lets negative odd rows count as odd too, since fmod(-1, 2) is -1 and would fail
            // the test.
            if (std::fmod(std::fabs(pos.y), 2.0f) >= 1.0f) diffX = _mapTileSize.width / 2;  // odd rows
            ret = Vec2(pos.x * _mapTileSize.width + diffX, pos.y * _mapTileSize.height / -2);
            break;
        }
        default: break;
    }
    return ret;
}

Vec2 TMXLayer::positionForTile(const Vec2& pos) const {
    Vec2 ret;
    switch (_layerOrientation) {
        case TMXOrientationOrtho: ret = positionForOrthogonal(pos); break;
        case TMXOrientationIso: ret = positionForIsometric(pos); break;
        case TMXOrientationHex: ret = positionForHexagonal(pos); break;
        case TMXOrientationStaggered: ret = positionForStaggered(pos); break;
        default: break;
    }
    return Vec2(ret.x / _contentScaleFactor, ret.y / _contentScaleFactor);
}

// Row 0 is the top row: with 10 rows of height 32 it sits at y 288, and row 9 at 0.
Vec2 TMXLayer::positionForOrthogonal(const Vec2& pos) const {
    return Vec2(pos.x * _mapTileSize.width, (_layerSize.height - pos.y - 1) * _mapTileSize.height);
}

// Moving along x goes right and down, along y left and down. In a 10 x 10 map of 64 x 32 tiles,
// (0, 0) lands at (288, 288) and (9, 9) at (288, 0).
Vec2 TMXLayer::positionForIsometric(const Vec2& pos) const {
    return Vec2(_mapTileSize.width / 2 * (_layerSize.width + pos.x - pos.y - 1),
                _mapTileSize.height / 2 * ((_layerSize.height * 2 - pos.x - pos.y) - 2));
}

// Columns overlap by a quarter of their width, and odd columns sit half a tile lower. With 40 x 40
// tiles, column 1 starts at x 30 and is 20 lower than column 0.
Vec2 TMXLayer::positionForHexagonal(const Vec2& pos) const {
    const float diffY = static_cast<int>(pos.x) % 2 == 1 ? -_mapTileSize.height / 2 : 0;
    return Vec2(pos.x * _mapTileSize.width * 3 / 4, (_layerSize.height - pos.y - 1) * _mapTileSize.height + diffY);
}

// Rows are half a tile height apart and odd rows move right by half a width. With 10 rows of 64 x
// 32 tiles, (0, 0) is at (0, 144) and (0, 1) at (32, 128).
Vec2 TMXLayer::positionForStaggered(const Vec2& pos) const {
    const float diffX = static_cast<int>(pos.y) % 2 == 1 ? _mapTileSize.width / 2 : 0;
    return Vec2(pos.x * _mapTileSize.width + diffX, (_layerSize.height - pos.y - 1) * _mapTileSize.height / 2);
}

// Automatic depths are negative inside the layer and rise towards the bottom of the map. With 10
// orthogonal rows, row 0 gets -10 and row 9 gets -1; in a 10 x 10 isometric map, (0, 0) gets -20
// and (9, 9) gets -2.
int TMXLayer::getVertexZForPos(const Vec2& pos) const {
    if (!_useAutomaticVertexZ) return _vertexZvalue;
    switch (_layerOrientation) {
        case TMXOrientationIso: {
            const float maxVal = static_cast<float>(static_cast<int>(_layerSize.width + _layerSize.height));
            return static_cast<int>(-(maxVal - (pos.x + pos.y)));
        }
        case TMXOrientationOrtho:
        case TMXOrientationStaggered: return static_cast<int>(-(_layerSize.height - pos.y));
        case TMXOrientationHex: QLREPORT(false, "TMX Hexa zOrder not supported"); return 0;
        default: QLREPORT(false, "TMX invalid value"); return 0;
    }
}

void TMXLayer::addChild(Node*, int, int) {
    QLREPORT(false, "addChild: is not supported on TMXLayer. Instead use setTileGID:at:/tileAt:");
}

void TMXLayer::removeChild(Node* node, bool cleanup) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) return;
    if (!_children.contains(sprite)) {
        QLREPORT(false, "Tile does not belong to TMXLayer");
        return;
    }
    // The atlas index is read before the base class removes the sprite, as it leads to the tile's
    // cell. Clearing that cell makes getTileGIDAt return 0, and dropping the array entry shifts
    // later ones down with their quads.
    const ssize_t atlasIndex = sprite->getAtlasIndex();
    if (atlasIndex >= 0 && atlasIndex < _atlasIndexArray->num) {
        const auto z = reinterpret_cast<intptr_t>(_atlasIndexArray->arr[atlasIndex]);
        if (_tiles && z >= 0 && z < static_cast<intptr_t>(_layerSize.width * _layerSize.height)) _tiles[z] = 0;
        qlCArrayRemoveValueAtIndex(_atlasIndexArray, atlasIndex);
    }
    SpriteBatchNode::removeChild(sprite, cleanup);
}

ssize_t TMXLayer::getTotalQuads() const {
    ssize_t total = _textureAtlas ? _textureAtlas->getTotalQuads() : 0;
    for (TextureAtlas* atlas : _overflowAtlases) total += atlas->getTotalQuads();
    return total;
}

// The quads [first, last) to draw: under the running scene's default camera, an orthogonal layer
// at depth 0 keeps to the rows that meet the visible rectangle (its quads are in row order);
// otherwise all.
static void tmxLayerVisibleQuads(const TMXLayer& layer, const Mat4& transform, const qlCArray* atlasIndex,
                                 ssize_t total, ssize_t& first, ssize_t& last) {
    first = 0;
    last = total;
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    const Camera* camera = Camera::getVisitingCamera();
    if (!scene || !camera || camera != scene->getDefaultCamera()) return;
    // The search needs exactly one recorded position per quad, so a mismatch in the counts falls
    // back to drawing everything.
    if (layer.getLayerOrientation() != TMXOrientationOrtho || layer.isUseAutomaticVertexZ() ||
        layer.getVertexZValue() != 0 || total != atlasIndex->num) {
        return;
    }
    const Mat4 toNode = transform.getInversed();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    float minY = 0, maxY = 0;
    // All four corners are taken into the layer's space, because under a rotated layer any of them
    // can be the lowest or highest.
    for (int corner = 0; corner < 4; ++corner) {
        Vec3 p(origin.x + ((corner & 1) ? visible.width : 0), origin.y + ((corner & 2) ? visible.height : 0), 0);
        toNode.transformPoint(&p);
        minY = corner == 0 ? p.y : std::min(minY, p.y);
        maxY = corner == 0 ? p.y : std::max(maxY, p.y);
    }
    const float tileHeight = layer.getMapTileSize().height / director->getContentScaleFactor();
    const int rows = static_cast<int>(layer.getLayerSize().height);
    const int width = static_cast<int>(layer.getLayerSize().width);
    // The negated test also catches a NaN height. Bounds that are not finite, as a transform
    // without an inverse can give, leave the full range in place.
    if (!(tileHeight > 0) || rows <= 0 || width <= 0 || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    // Row r spans y from (rows - r - 1) to (rows - r) tiles; one row more each way for turned tiles.
    const float rowsF = static_cast<float>(rows);
    // topRow is included and bottomRow is not. With 100 rows of height 32 and y from 320 to 960 in
    // view, they are 69 and 91. Clamping comes before the cast, so far-off views cannot overflow
    // the int.
    const int topRow = static_cast<int>(std::clamp(std::floor(rowsF - maxY / tileHeight) - 1, 0.0f, rowsF));
    const int bottomRow = static_cast<int>(std::clamp(std::ceil(rowsF - minY / tileHeight) + 1, 0.0f, rowsF));
    // Finds the first quad whose position is at least linear. Empty cells have no quad, so the
    // index cannot be computed directly: for positions 3, 12, 15, 27 and width 10, row 1 starts at
    // quad 1 and row 2 at quad 3.
    auto firstQuadAt = [&](intptr_t linear) {
        ssize_t lo = 0, hi = atlasIndex->num;
        while (lo < hi) {
            const ssize_t mid = lo + (hi - lo) / 2;
            if (reinterpret_cast<intptr_t>(atlasIndex->arr[mid]) < linear) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    };
    first = firstQuadAt(static_cast<intptr_t>(topRow) * width);
    last = firstQuadAt(static_cast<intptr_t>(bottomRow) * width);
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const ssize_t total = getTotalQuads();
    if (!renderer || total == 0) return;
    ssize_t first = 0, last = total;
    tmxLayerVisibleQuads(*this, transform, _atlasIndexArray, total, first, last);
    const size_t chunks = 1 + _overflowAtlases.size();
    while (_chunkCommands.size() < chunks) _chunkCommands.push_back(std::make_unique<CustomCommand>());
    for (size_t k = 0; k < chunks; ++k) {
        TextureAtlas* atlas = k == 0 ? _textureAtlas : _overflowAtlases[k - 1];
        const ssize_t chunkStart = static_cast<ssize_t>(k) * TextureAtlas::MAX_QUADS;
        // The layer-wide range is cut to this atlas and made relative to it. For quads 16000 to
        // 20000, the first atlas draws 16000 to 16384 and the second 0 to 3616.
        const ssize_t start = std::max(first, chunkStart) - chunkStart;
        const ssize_t end = std::min(last, chunkStart + atlas->getTotalQuads()) - chunkStart;
        if (end <= start) continue;
        CustomCommand* command = _chunkCommands[k].get();
        command->init(_globalZOrder, transform, flags);
        GLProgram* program = getGLProgram();
        const BlendFunc blend = _blendFunc;
        // The values are captured by copy because the function runs after draw has returned. The
        // atlas is a bare pointer, kept alive by the layer's own reference.
        command->_func = [program, blend, atlas, transform, start, end]() {
            if (!program) return;
            program->use();
            program->setUniformsForBuiltins(transform);
            GL::blendFunc(blend.src, blend.dst);
            atlas->drawNumberOfQuads(end - start, start);
        };
        renderer->addCommand(command);
    }
}

std::string TMXLayer::getDescription() const {
    return formatString("<TMXLayer | tag = %d, size = %d,%d>", _tag, static_cast<int>(_mapTileSize.width),
                        static_cast<int>(_mapTileSize.height));
}

NS_QL_END
