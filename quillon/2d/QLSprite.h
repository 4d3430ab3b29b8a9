#pragma once
// quillon::Sprite: a node that draws a rectangle (or a triangle mesh) of a texture. It keeps one
// quad of four coloured, textured vertices. Drawn alone, it hands the renderer a triangles
// command over that quad (or its mesh), culled against the default camera; inside a
// SpriteBatchNode it writes its quad, already in the batch node's space, into the batch node's
// atlas instead, rewriting it only when it changed (batch mode). There a moved sprite's corners
// are written into its atlas slot alone and read back from it when the quad is asked for, so the
// sprite reports the quad its batch last drew without keeping a second copy up to date.
//
// Sizes and positions are in points; texture rectangles of frames are converted with the
// content scale factor. Texture coordinates are plain ratios, v growing downwards.
#include <cstddef>
#include <string>
#include <typeinfo>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLPolygonInfo.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/renderer/QLRenderTypes.h"
#include "quillon/renderer/QLTrianglesCommand.h"

NS_QL_BEGIN

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

class Sprite : public Node, public TextureProtocol {
public:
    // The texture-cache key of the shared 2 x 2 white texture of sprites without one.
    static const char* const WHITE_TEXTURE_KEY;

    // A sprite of the white texture and zero size.
    static Sprite* create();
    // The whole image; null when it cannot be loaded or the name is empty.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    // Contract: the sprite frame cache knows the name.
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    Sprite();
    ~Sprite() override;

    // --- batch mode ---
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    // Null leaves batch mode: no atlas, atlas index -1, the quad rebuilt in the sprite's space.
    virtual void setBatchNode(SpriteBatchNode* batchNode);
    // Contract: batched. Recomputes a dirty quad in batch space and writes it into the atlas,
    // then does the same for the children.
    void updateTransform() override;
    ssize_t getAtlasIndex() const { return _atlasIndex; }
    // A new slot or atlas takes the whole quad at the next update; the corners are read back
    // from the old slot first.
    void setAtlasIndex(ssize_t atlasIndex) {
        if (atlasIndex == _atlasIndex) return;
        readQuadCornersBack();
        _atlasIndex = atlasIndex;
        _atlasQuadStale = true;
    }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) {
        readQuadCornersBack();
        _textureAtlas = textureAtlas;
        _atlasQuadStale = true;
    }
    const Mat4& getTransformToBatch() const {
        joinTransformToBatch();
        return _transformToBatch;
    }
    // The batch node's update of its children in one pass: the common case of updateTransform()
    // (a moved, unturned, childless plain Sprite whose slot holds the rest of its quad) done in
    // the pass, with the same results; any other child through its own updateTransform(). The
    // atlas is marked for upload when the pass wrote into it.
    static void updateChildrenOfBatch(const SpriteBatchNode* batch, TextureAtlas* atlas, const Vector<Node*>& children);
    // For a batch node about to move this sprite's quad within the atlas without giving it the
    // new index: the corners are read back, and the next update writes the whole quad.
    void releaseAtlasSlot() {
        readQuadCornersBack();
        _atlasQuadStale = true;
    }

    // --- texture and rectangle ---
    // The image as texture and its whole rectangle; a missing image gives the white texture
    // and a zero rectangle.
    virtual void setTexture(const std::string& filename);
    // Null means the shared white texture. Batched: only checks that it is the batch's texture.
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }
    virtual void setTextureRect(const Rect& rect);
    // The rectangle in points, whether it is stored turned by a quarter, and the untrimmed
    // size that becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) {
        _rect = rect;
        _rectSize = rect.size;
    }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // --- frames ---
    // Contract: the sprite frame cache knows the name.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame);
    virtual void setDisplayFrame(SpriteFrame* spriteFrame) { setSpriteFrame(spriteFrame); }
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame last set; without one, a new frame describing the sprite's rectangle each call.
    virtual SpriteFrame* getSpriteFrame() const;
    virtual SpriteFrame* getDisplayFrame() const { return getSpriteFrame(); }
    // Contracts: the animation cache has the animation, and it has a frame at the index.
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    // --- batch mode: the dirty marks ---
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }

    // --- blending and colour ---
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // --- flips, mesh and quad ---
    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }
    const PolygonInfo& getPolygonInfo() const {
        readQuadCornersBack();
        return _polyInfo;
    }
    // A deep copy becomes the drawn mesh.
    void setPolygonInfo(const PolygonInfo& info);
    ColoredTexturedQuad getQuad() const {
        readQuadCornersBack();
        return _quad;
    }
    // The result of the last culling test.
    bool isInsideBounds() const { return _insideBounds; }

    // --- node ---
    std::string getDescription() const override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setPosition(const Vec2& position) override;
    // Inline: moving many sprites a frame is one call each.
    void setPosition(float x, float y) override {
        Node::setPosition(x, y);
        markDirtyAfterGeometryChange();
    }
    void setPositionZ(float positionZ) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;
    void setLocalZOrder(int localZOrder) override;
    // Contract: not batched.
    void ignoreAnchorPointForPosition(bool ignore) override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // --- initialisers ---
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    // The mesh's file name is the texture; the content size is the mesh rectangle in points.
    virtual bool initWithPolygon(const PolygonInfo& info);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    // False for an empty name (logged) or an image that cannot be loaded.
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

protected:
    virtual void setTextureCoords(const Rect& rect);
    // Contract: not batched. Premultiplied textures blend (ONE, ONE_MINUS_SRC_ALPHA) with the
    // opacity folded into the colour; others (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    virtual void updateBlendFunc();

public:
    // Batch mode: the marks spread to the children.
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

protected:
    void updateColor() override;
    // Marks the quad for rewriting after a geometry change, spreading the mark down once.
    void markDirtyAfterGeometryChange() {
        if (_recursiveDirty) return;
        _recursiveDirty = true;
        // A plain Sprite's mark is its own field: no call for it.
        if (_plainSprite > 0) {
            _dirty = true;
        } else {
            setDirty(true);
        }
        if (hasChildren()) setDirtyRecursively(true);
    }
    // Places the quad's corners at the offset position, in the sprite's own space.
    void placeQuadVertices();
    // Batch mode: when the last update wrote the corners into the atlas slot alone, copies them
    // into the quad (the slot keeps them too).
    void readQuadCornersBack() const {
        if (_quadCornersInAtlas) copyQuadCornersFromAtlas();
    }
    void copyQuadCornersFromAtlas() const;
    // Puts a translation kept apart into the transform to the batch.
    void joinTransformToBatch() const {
        if (_transformToBatchShape != kBatchTransformTranslationApart) return;
        _transformToBatch.m[12] = _transformToBatchTranslation[0];
        _transformToBatch.m[13] = _transformToBatchTranslation[1];
        _transformToBatchShape = kBatchTransformUnturned;
    }
    // The common case of updateChildrenOfBatch for one child; false, with nothing done, for any
    // other.
    bool updateMovedChildInBatch(const SpriteBatchNode* batch, const TextureAtlas* atlas, ColoredTexturedQuad* quads,
                                 ssize_t total);
    // The general batch update: any parent, shape or mark; the children after.
    __attribute__((noinline)) void updateTransformInBatch();
    // The corners of the rectangle through the transform to the batch (or m, the same
    // matrix), into the quad.
    void placeCornersInBatch(ColoredTexturedQuad* quad) const { placeCornersInBatch(_transformToBatch.m, quad); }
    void placeCornersInBatch(const float* m, ColoredTexturedQuad* quad) const {
        static_assert(offsetof(ColoredTexturedQuad, topLeft) == 0 && offsetof(ColoredTexturedQuad, bottomLeft) == 24 &&
                          offsetof(ColoredTexturedQuad, topRight) == 48 &&
                          offsetof(ColoredTexturedQuad, bottomRight) == 72,
                      "placeQuad2D writes the corners in this order");
        const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
        MathUtil::placeQuad2D(m, x1, y1, x1 + _rectSize.width, y1 + _rectSize.height, _positionZ,
                              &quad->topLeft.position.x, sizeof(ColoredTexturedVertex) / sizeof(float));
    }
    void flipVertices(bool horizontal);
    // The checks and the batch side of addChild: when batched, the child must be a sprite on the
    // atlas texture (else the message is reported) and its quads join the atlas. False when the
    // child must not be added.
    bool joinBatchAsChild(Node* child, const char* textureMismatchMessage);

    // Hot fields first, by cache line (the node is aligned to one, and its size is whole lines):
    // line 0 holds all a batched sprite's common update reads and writes beside the node's first
    // line, where its dirty marks are (batch, atlas, batch marks, offset, the rectangle's size,
    // the translation to the batch); line 1 the rectangle; line 2 the transform to the batch;
    // line 3 what a sprite drawn alone reads (texture, blending, culling result and the triangles
    // it hands over). Then its command and the quad the renderer copies from it.
    // Measured with callgrind's cache simulation (bench_quillon_sprites, 10,000 sprites moved and
    // drawn, batch node and auto-batched): the order before this one, with the whole rectangle on
    // line 0, took 684 k first-level data misses a frame against 722 k for the sprite's and its
    // triangles command's fields in their plain order (batch fields, transform to the batch,
    // blending, texture, frame, command, rectangle, offsets, quad, polygon, flags); this one cuts
    // the batch node's last-level misses by a third again (52.7 k to 32.7 k reads a frame).
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _atlasIndex = -1;
    SpriteBatchNode* _batchNode = nullptr;
    bool _shouldBeHidden = false;
    // Batch mode: the last update wrote the corners into the atlas slot alone, and the quad's
    // corners are to be read back from there. Beside the batch marks a batched sprite's update
    // writes with it.
    mutable bool _quadCornersInAtlas = false;
    // Batch mode: the texture coordinates must be computed again (after a flip, or on entering
    // the batch, since unbatched flips mirror the vertices instead).
    bool _texCoordsStale = true;
    // Batch mode: the atlas slot may differ from the quad in more than its corners (new texture
    // coordinates or colour, a new slot or atlas, just batched), so the next update writes the
    // whole quad; otherwise it writes the corners alone. Set wherever _texCoordsStale is.
    bool _atlasQuadStale = true;
    // Batch mode: the shape of the transform to the batch. Unturned: zero off the diagonal, 1 in
    // the corner, so an unturned update writes its scale and translation alone. Translation apart:
    // unturned, with its translation (x, y) in _transformToBatchTranslation, put into the matrix
    // when the matrix is asked for: the common update then writes this line only.
    enum : int8_t { kBatchTransformGeneral = 0, kBatchTransformUnturned = 1, kBatchTransformTranslationApart = 2 };
    mutable int8_t _transformToBatchShape = kBatchTransformGeneral;
    Vec2 _offsetPosition;
    // The rectangle's size again (setVertexRect keeps both), here where the update reads it.
    Size _rectSize;
    float _transformToBatchTranslation[2] = {0, 0};
    Rect _rect;
    alignas(64) mutable Mat4 _transformToBatch;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _insideBounds = true;
    bool _rectRotated = false;
    bool _opacityModifyRGB = true;
    bool _flippedX = false;
    bool _flippedY = false;
    // Its triangles (which a draw copies) come first, on the line of the fields above.
    PolygonInfo _polyInfo;
    alignas(64) TrianglesCommand _trianglesCommand;
    mutable ColoredTexturedQuad _quad;
    SpriteFrame* _spriteFrame = nullptr;
    Vec2 _unflippedOffsetPositionFromCenter;
    std::string _fileName;
    int _fileType = 0;
};

NS_QL_END
