#pragma once
// quillon::SpriteFrameCache: the process-wide registry of named sprite frames. It loads sprite
// sheets (a property list naming rectangles of one texture, in the layouts 0 to 3, with aliases,
// polygon meshes and nine-patch insets) once each, and answers frames by name or alias. The
// frame first added under a name stays until it is removed. Engine thread only.
#include <set>
#include <string>
#include <vector>

#include "quillon/base/QLMap.h"
#include "quillon/base/QLRef.h"
#include "quillon/base/QLValue.h"
#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

class PolygonInfo;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    // Releases the instance; frames that sprites still hold live on.
    static void destroyInstance();

    ~SpriteFrameCache() override;
    bool init();

    // The sheet, found through the search paths, with the texture its metadata names (relative
    // to the sheet's folder) or, without one, the sheet's name ending in ".png". A sheet is
    // marked loaded (and never read again) only once its texture loaded. Contract: the name is
    // not empty.
    void addSpriteFramesWithFile(const std::string& plist);
    // The sheet with the given texture file. Contract: the texture name is not empty.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    // The sheet with the given texture; a sheet that cannot be read is not marked loaded.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Adds a frame for every entry whose name is not cached yet.
    void addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture);

    // Removes the frames the sheet names (whichever sheet added them) and forgets the sheet.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromDictionary(ValueMap& dictionary);

    // The frame of the name, else of the frame name its alias names; null when neither.
    SpriteFrame* getSpriteFrameByName(const std::string& name);

    // A space-separated list of decimal integers; each piece read as atoi reads it.
    static void readIntegerList(const std::string& text, std::vector<int>& list);
    // A mesh from vertex positions (pixels, y down, in the untrimmed image), texture pixels and
    // triangle indices. False, leaving the info untouched, when the lists do not fit together
    // (odd or mismatched lengths, an index beyond the vertices, a zero texture size).
    static bool buildPolygonInfo(const Size& textureSize, const Size& untrimmedSize, const std::vector<int>& vertices,
                                 const std::vector<int>& verticesUV, const std::vector<int>& triangles,
                                 PolygonInfo& info);

protected:
    SpriteFrameCache() = default;

    Map<std::string, SpriteFrame*> _spriteFrames;
    ValueMap _spriteFramesAliases;
    std::set<std::string>* _loadedFileNames = nullptr;

    static SpriteFrameCache* s_sharedSpriteFrameCache;
};

NS_QL_END
