/*
 * Turns a sheet's property list into named SpriteFrame objects and finds them again by name or
 * alias. The overloads that take a file settle the texture and the loaded mark, and the parsed map
 * goes to addSpriteFramesWithDictionary, which picks how to read the entries by the sheet's format
 * number. Meshes pass through readIntegerList and buildPolygonInfo on their way to the frame.
 * Frames, aliases and the set of loaded sheet names are the shared state: lookup reads the first
 * two, while removal reads the sheet again to learn which frames to drop.
 */
#include "quillon/2d/QLSpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "quillon/2d/QLPolygonInfo.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLNinePatchImageParser.h"
#include "quillon/base/QLUtils.h"
#include "quillon/math/QLGeometryText.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

SpriteFrameCache* SpriteFrameCache::s_sharedSpriteFrameCache = nullptr;

namespace {

// A missing key yields one shared empty Value, so callers can chain a conversion without testing
// first. The result is a reference into the map and holds only as long as the map does.
const Value& field(const ValueMap& map, const char* key) {
    static const Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

bool hasKey(const ValueMap& map, const char* key) { return map.find(key) != map.end(); }

// The result can be null, which callers test before they ask for a texture.
TextureCache* sheetTextureCache() { return Director::getInstance()->getTextureCache(); }

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedSpriteFrameCache) {
        // If the allocation fails the pointer stays null, the caller gets null, and the next call
        // tries again. init must follow construction, because the set of loaded names does not
        // exist before it and the loading methods use that set without a test.
        s_sharedSpriteFrameCache = new (std::nothrow) SpriteFrameCache();
        if (s_sharedSpriteFrameCache) s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

// Clearing the pointer lets a later getInstance build a new cache, which starts with no frames and
// no loaded sheets.
void SpriteFrameCache::destroyInstance() { QL_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache); }

SpriteFrameCache::~SpriteFrameCache() { delete _loadedFileNames; }

bool SpriteFrameCache::init() {
    _spriteFrames.reserve(20);
    _spriteFramesAliases.reserve(20);
    _spriteFramesAliases.max_load_factor(1.0f);
    // A repeated init forgets which sheets were loaded but keeps the frames; deleting first avoids
    // leaking the old set.
    delete _loadedFileNames;
    _loadedFileNames = new std::set<std::string>();
    return true;
}

// --- sheets ---

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    QLASSERT(!plist.empty(), "plist filename should not be nullptr");
    if (plist.empty()) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("quillon: SpriteFrameCache: can not find %s", plist.c_str());
        return;
    }
    // The mark is the name as the caller spelled it, not the full path, so removal must use the
    // same spelling to clear it.
    if (_loadedFileNames->count(plist)) return;

    ValueMap dict = files->getValueMapFromFile(fullPath);
    std::string texturePath;
    if (hasKey(dict, "metadata")) {
        const ValueMap& metadata = field(dict, "metadata").asValueMap();
        texturePath = field(metadata, "textureFileName").asString();
    }
    if (!texturePath.empty()) {
        // The name comes from the sheet's own data, so it is tested before it is joined to a
        // folder. Refusing it returns before the sheet is marked, and a later call reads the file
        // again.
        if (!utils::isSafeRelativePath(texturePath)) {
            log("quillon: SpriteFrameCache: texture file name %s of %s refused: it must stay below the sheet's folder",
                texturePath.c_str(), plist.c_str());
            return;
        }
        texturePath = files->fullPathFromRelativeFile(texturePath, plist);
    } else {
        texturePath = plist;
        // The extension is replaced, so "ui/hero.plist" gives "ui/hero.png"; a name without a dot
        // just gains ".png".
        const size_t dot = texturePath.find_last_of('.');
        if (dot != std::string::npos) texturePath.erase(dot);
        texturePath += ".png";
        log("quillon: SpriteFrameCache: Trying to use file %s as texture", texturePath.c_str());
    }

    TextureCache* cache = sheetTextureCache();
    Texture2D* texture = cache ? cache->addImage(texturePath) : nullptr;
    if (!texture) {
        log("quillon: SpriteFrameCache: Couldn't load texture");
        return;
    }
    addSpriteFramesWithDictionary(dict, texture);
    _loadedFileNames->insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    QLASSERT(!textureFileName.empty(), "texture name should not be null");
    if (textureFileName.empty()) return;
    // Whether the sheet is already loaded is tested in the overload called at the end, so the
    // texture is requested even for a sheet that was loaded before.
    TextureCache* cache = sheetTextureCache();
    Texture2D* texture = cache ? cache->addImage(textureFileName) : nullptr;
    if (!texture) {
        log("quillon: SpriteFrameCache: couldn't load texture file. File not found %s", textureFileName.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (_loadedFileNames->count(plist)) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    ValueMap dict = fullPath.empty() ? ValueMap() : files->getValueMapFromFile(fullPath);
    // A sheet that is missing or unreadable now may appear later: only a sheet that was read
    // counts as loaded.
    if (dict.empty()) return;
    addSpriteFramesWithDictionary(dict, texture);
    _loadedFileNames->insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture) {
    auto framesIt = dictionary.find("frames");
    // A dictionary without a map of frames adds nothing and logs nothing.
    if (framesIt == dictionary.end() || framesIt->second.getType() != Value::Type::MAP) return;
    const ValueMap& frames = framesIt->second.asValueMap();

    int format = 0;
    Size textureSize;
    if (hasKey(dictionary, "metadata")) {
        const ValueMap& metadata = field(dictionary, "metadata").asValueMap();
        format = field(metadata, "format").asInt();
        if (hasKey(metadata, "size")) textureSize = SizeFromString(field(metadata, "size").asString());
    }
    // The layout comes from the file: one this reader does not know is reported, not fatal.
    QLREPORT(format >= 0 && format <= 3,
             "format is not supported for SpriteFrameCache addSpriteFramesWithDictionary:textureFilename:");
    // Execution goes on after the report, so this return is what keeps unknown numbers out; the
    // last branch of the loop would otherwise read a format of 7 as layout 3.
    if (format < 0 || format > 3) return;

    TextureCache* cache = sheetTextureCache();
    // The key serves below as the file name from which the nine-patch pixels are read. It stays
    // empty without a texture, and no image is then opened.
    const std::string textureKey = cache && texture ? cache->getKeyForTexture(texture) : std::string();
    Image* image = nullptr;
    bool imageTried = false;
    NinePatchImageParser parser;

    for (const auto& entry : frames) {
        const std::string& name = entry.first;
        const ValueMap& frameDict = entry.second.asValueMap();
        if (entry.second.getType() != Value::Type::MAP) continue;
        // The skip comes before the entry's layout is read, so aliases listed by an entry whose
        // name is already cached are not registered either.
        if (_spriteFrames.find(name) != _spriteFrames.end()) continue;

        SpriteFrame* frame = nullptr;
        if (format == 0) {
            const float x = field(frameDict, "x").asFloat();
            const float y = field(frameDict, "y").asFloat();
            const float w = field(frameDict, "width").asFloat();
            const float h = field(frameDict, "height").asFloat();
            const float ox = field(frameDict, "offsetX").asFloat();
            const float oy = field(frameDict, "offsetY").asFloat();
            int ow = field(frameDict, "originalWidth").asInt();
            int oh = field(frameDict, "originalHeight").asInt();
            // A missing size is only warned about; the frame is still built, with zero in that
            // dimension.
            if (ow == 0 || oh == 0) {
                log("%s : %s", "addSpriteFramesWithDictionary",
                    "quillon: WARNING: originalWidth/Height not found on the SpriteFrame. AnchorPoint won't work as "
                    "expected. Regenerate the .plist");
            }
            // Negative sizes lose their sign: -64 counts as 64.
            ow = std::abs(ow);
            oh = std::abs(oh);
            frame = SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), false, Vec2(ox, oy),
                                                   Size(static_cast<float>(ow), static_cast<float>(oh)));
        } else if (format == 1 || format == 2) {
            const Rect rect = RectFromString(field(frameDict, "frame").asString());
            // Layouts 1 and 2 share their keys, but rotation counts in layout 2 alone; a "rotated"
            // entry in a layout 1 sheet is ignored.
            const bool rotated = format == 2 && field(frameDict, "rotated").asBool();
            const Vec2 offset = PointFromString(field(frameDict, "offset").asString());
            const Size sourceSize = SizeFromString(field(frameDict, "sourceSize").asString());
            frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize);
        } else {
            const Size spriteSize = SizeFromString(field(frameDict, "spriteSize").asString());
            const Vec2 spriteOffset = PointFromString(field(frameDict, "spriteOffset").asString());
            const Size spriteSourceSize = SizeFromString(field(frameDict, "spriteSourceSize").asString());
            const Rect textureRect = RectFromString(field(frameDict, "textureRect").asString());
            const bool rotated = field(frameDict, "textureRotated").asBool();

            for (const Value& aliasValue : field(frameDict, "aliases").asValueVector()) {
                const std::string alias = aliasValue.asString();
                if (_spriteFramesAliases.find(alias) != _spriteFramesAliases.end()) {
                    log("%s : %s", "addSpriteFramesWithDictionary",
                        ("quillon: WARNING: an alias with name " + alias + " already exists").c_str());
                }
                // The newer sheet wins here, after the warning, whereas a frame name keeps its
                // first owner. The alias stores the frame's name and not the frame, so it is
                // resolved anew at each lookup.
                _spriteFramesAliases[alias] = Value(name);
            }
            // Only the origin of textureRect is used; the size comes from spriteSize. A
            // textureRect of (2, 4, 60, 40) with a spriteSize of 40 by 60 gives the rect (2, 4,
            // 40, 60).
            frame = SpriteFrame::createWithTexture(
                texture, Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height),
                rotated, spriteOffset, spriteSourceSize);

            if (frame && hasKey(frameDict, "vertices")) {
                std::vector<int> vertices, verticesUV, indices;
                readIntegerList(field(frameDict, "vertices").asString(), vertices);
                if (hasKey(frameDict, "verticesUV")) readIntegerList(field(frameDict, "verticesUV").asString(), verticesUV);
                if (hasKey(frameDict, "triangles")) readIntegerList(field(frameDict, "triangles").asString(), indices);
                PolygonInfo info;
                // Lists absent from the sheet stay empty and make this fail. The frame is then
                // kept as a plain rectangle, without a mesh.
                if (buildPolygonInfo(textureSize, spriteSourceSize, vertices, verticesUV, indices, info)) {
                    frame->setPolygonInfo(info);
                } else {
                    log("quillon: SpriteFrameCache: the polygon of frame %s does not fit together and is skipped",
                        name.c_str());
                }
            }
        }
        if (!frame) continue;

        if (NinePatchImageParser::isNinePatchImage(name) && texture) {
            // The image is opened at the first nine-patch frame and reused for the rest of the
            // sheet. The flag is separate from the pointer so that a failed load is not repeated
            // for every later frame.
            if (!imageTried) {
                imageTried = true;
                image = new (std::nothrow) Image();
                if (image && (textureKey.empty() || !image->initWithImageFile(textureKey))) QL_SAFE_RELEASE_NULL(image);
            }
            // The parser reads only unpacked RGBA pixels; other images keep no insets.
            if (image && image->getRenderFormat() == Texture2D::PixelFormat::RGBA8888) {
                parser.setSpriteFrameInfo(image, frame->getRectInPixels(), frame->isRotated());
                // The insets are stored on the texture under the frame, which is why this block
                // needs a texture.
                texture->setSpriteFrameCapInset(frame, parser.parseCapInset());
            }
        }
        _spriteFrames.insert(name, frame);
    }
    // Balances the allocation made in the loop; the pointer is null when no nine-patch frame came
    // up or the load failed.
    QL_SAFE_RELEASE(image);
}

void SpriteFrameCache::readIntegerList(const std::string& text, std::vector<int>& list) {
    // The pieces number one more than the spaces: "3 0 12" has two spaces and gives 3, 0, 12. An
    // empty text gives a single 0, and two spaces in a row give a 0 between their neighbours.
    size_t spaces = 0;
    for (char c : text) spaces += c == ' ';
    list.resize(spaces + 1);
    size_t start = 0;
    for (size_t i = 0; i <= spaces; ++i) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        list[i] = std::atoi(text.substr(start, end - start).c_str());
        // A trailing space leaves start equal to the text's length, which substr accepts and
        // answers with an empty piece.
        start = end + 1;
    }
}

bool SpriteFrameCache::buildPolygonInfo(const Size& textureSize, const Size& untrimmedSize,
                                        const std::vector<int>& vertices, const std::vector<int>& verticesUV,
                                        const std::vector<int>& triangles, PolygonInfo& info) {
    const size_t vertexCount = vertices.size() / 2;
    const size_t indexCount = triangles.size();
    // 16-bit indices address at most 65536 vertices.
    if (vertexCount == 0 || vertexCount > 65536 || indexCount == 0 || indexCount % 3 != 0) return false;
    if (verticesUV.size() < vertexCount * 2) return false;
    if (textureSize.width <= 0 || textureSize.height <= 0) return false;
    // Checking every index here is what makes the narrowing to 16 bits below lossless: with at
    // most 65536 vertices the highest index is 65535.
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) return false;
    }

    const float scale = Director::getInstance()->getContentScaleFactor();
    auto* verts = new (std::nothrow) ColoredTexturedVertex[vertexCount];
    auto* indices = new (std::nothrow) unsigned short[indexCount];
    // Either allocation may have failed alone, so both are deleted; delete[] on null does nothing.
    if (!verts || !indices) {
        delete[] verts;
        delete[] indices;
        return false;
    }
    for (size_t i = 0; i < vertexCount; ++i) {
        ColoredTexturedVertex& v = verts[i];
        // The y axis is flipped and pixels become points. With an untrimmed height of 100 and a
        // scale of 2, the vertex (10, 30) lands at (5, 35).
        v.position = Vec3(static_cast<float>(vertices[i * 2]) / scale,
                          (untrimmedSize.height - static_cast<float>(vertices[i * 2 + 1])) / scale, 0);
        v.color = Color4B(255, 255, 255, 255);
        // Texture pixels become fractions of the texture: (64, 32) in a 256 by 128 texture gives
        // (0.25, 0.25). No flip and no content scale apply here.
        v.uv = {static_cast<float>(verticesUV[i * 2]) / textureSize.width,
                static_cast<float>(verticesUV[i * 2 + 1]) / textureSize.height};
    }
    for (size_t j = 0; j < indexCount; ++j) indices[j] = static_cast<unsigned short>(triangles[j]);

    // The info is first touched here, after every check and allocation has passed. Its old arrays
    // must go before the pointers are overwritten, and the ownership flag hands the new ones to
    // it.
    info.releaseOwnedArrays();
    info.ownsArrays = true;
    info.triangles.vertices = verts;
    info.triangles.vertexCount = static_cast<ssize_t>(vertexCount);
    info.triangles.indices = indices;
    info.triangles.indexCount = static_cast<ssize_t>(indexCount);
    info.rect = Rect(0, 0, untrimmedSize.width, untrimmedSize.height);
    return true;
}

// --- removal and lookup ---

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    ValueMap dict = fullPath.empty() ? ValueMap() : files->getValueMapFromFile(fullPath);
    // The names to remove come from the file as it is now. If it cannot be read, the cached frames
    // stay and the sheet remains marked as loaded.
    if (dict.empty()) {
        log("quillon:SpriteFrameCache:removeSpriteFramesFromFile: create dict by %s fail.", plist.c_str());
        return;
    }
    removeSpriteFramesFromDictionary(dict);
    // Clearing the mark lets the sheet be loaded again under this name.
    _loadedFileNames->erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(ValueMap& dictionary) {
    auto framesIt = dictionary.find("frames");
    if (framesIt == dictionary.end() || framesIt->second.getType() != Value::Type::MAP) return;
    const ValueMap frames = framesIt->second.asValueMap();
    std::vector<std::string> keysToRemove;
    for (const auto& entry : frames) {
        if (_spriteFrames.find(entry.first) != _spriteFrames.end()) keysToRemove.push_back(entry.first);
    }
    for (const std::string& key : keysToRemove) _spriteFrames.erase(key);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // Frame names go first, so a frame hides an alias of the same name.
    if (SpriteFrame* frame = _spriteFrames.at(name)) return frame;
    auto alias = _spriteFramesAliases.find(name);
    const std::string key = alias == _spriteFramesAliases.end() ? std::string() : alias->second.asString();
    if (key.empty()) return nullptr;
    // An alias leads to a frame name only, not to another alias. The log line appears when the
    // alias is known but its frame is not cached; an entirely unknown name returns null silently
    // above.
    SpriteFrame* frame = _spriteFrames.at(key);
    if (!frame) log("quillon: SpriteFrameCache: Frame '%s' not found", name.c_str());
    return frame;
}

NS_QL_END
