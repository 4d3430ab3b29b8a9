#pragma once
// quillon::SpriteFrame: one picture inside a texture: its rectangle, whether it is stored turned
// by a quarter, how it was trimmed (offset and untrimmed size), and the texture itself or the
// file it comes from, with an optional triangle mesh. Every value is kept in pixels, as given,
// and in points (pixels / the content scale factor at initialisation). Immutable but for the
// texture and the mesh.
#include <string>

#include "quillon/2d/QLPolygonInfo.h"
#include "quillon/base/QLRef.h"
#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

class Texture2D;

class SpriteFrame : public Ref, public Clonable {
public:
    // All geometry in pixels.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    // All arguments in pixels; both return true.
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    // A frame of the same file name, geometry and texture, without the mesh.
    SpriteFrame* clone() const override;

    // The held texture; else, for a frame made from a file name, the texture cache's texture of
    // that file (loaded on first use, not stored in the frame); else null.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }

    const Rect& getRect() const { return _rect; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }
    // A deep copy, owned by the frame.
    void setPolygonInfo(const PolygonInfo& info) { _polygonInfo = info; }
    bool hasPolygonInfo() const { return _polygonInfo.triangles.vertexCount > 0; }

protected:
    Vec2 _offset;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
    PolygonInfo _polygonInfo;

private:
    void setGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
};

NS_QL_END
