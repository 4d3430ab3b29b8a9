#pragma once
// quillon::ui::Scale9Sprite: one image drawn at any size with its four corners unscaled. The cap
// insets cut the image into a 3 x 3 grid; corners keep their size, edges stretch along one axis
// and the centre along both. It holds a plain sprite for texture, frame, program and blending;
// sliced, it draws that sprite's texture through a mesh of its own (16 vertices, 54 indices, or
// one stretched quad in the simple rendering type) with one triangles command; with slicing off
// the sprite is drawn as it is, at its natural size. Cap insets are in untrimmed image points,
// y from the image's top. The mesh is rebuilt lazily, once per visit that needs it. Engine
// thread only.
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/renderer/QLRenderTypes.h"
#include "quillon/renderer/QLTrianglesCommand.h"

namespace quillon {
class Sprite;
class SpriteBatchNode;
class SpriteFrame;
}  // namespace quillon

namespace quillon::ui {

class Scale9Sprite : public Node, public BlendProtocol {
public:
    enum class State { NORMAL = 0, GRAY = 1 };
    enum class RenderingType { SIMPLE = 0, SLICE = 1 };

    // An empty nine-slice sprite.
    static Scale9Sprite* create();
    // The image of the file; a file that cannot be loaded gives an empty sprite, not null.
    static Scale9Sprite* create(const std::string& file);
    ~Scale9Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    // False for a name the sprite-frame cache does not hold.
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    virtual bool initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets);

    // Replaces the image (a held image sprite is kept and given the new frame). False for a
    // sprite without a frame (the old image stays) and for no sprite (the image goes).
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // Never changes the node's size.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float insetLeft);
    void setInsetTop(float insetTop);
    void setInsetRight(float insetRight);
    void setInsetBottom(float insetBottom);
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return _preferredSize; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setContentSize(const Size& size) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }
    void setState(State state);
    State getState() const { return _brightState; }
    // Drops the image and the mesh: the node draws nothing afterwards.
    void resetRender();
    Sprite* getSprite() const { return _scale9Image; }

    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    // Reports "Scale9Sprite#scale. ScaleX != ScaleY. Don't know which one to return" when they
    // differ and answers the X scale.
    float getScale() const override;
    void setScale(float scaleX, float scaleY) override;

    void setGlobalZOrder(float globalZOrder) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    friend struct quillon::CreateAccess;
    Scale9Sprite();

    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    void updateCapInset();
    void adjustNoneScale9ImagePosition();
    void updateSliceMesh();
    void freeSliceArrays();
    void calculateTextureCoordinates(Vec2 out[4], int count, const Rect& capInsetsPx, const Size& originalPx,
                                     float trimLeft, float trimRight, float trimTop, float trimBottom,
                                     const Rect& textureRectPx) const;
    void calculateVertices(Vec2 out[4], int count, const Rect& capInsetsPx, const Size& originalPx, float trimLeft,
                           float trimRight, float trimTop, float trimBottom) const;
    void calculateTriangles(const Vec2* uv, const Vec2* positions, int count);

    Rect _spriteRect;
    bool _spriteFrameRotated = false;
    Rect _capInsets;
    Sprite* _scale9Image = nullptr;  // retained
    bool _scale9Enabled = true;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Size _originalSize;
    Vec2 _offset;
    Size _preferredSize;
    float _insetLeft = 0;
    float _insetTop = 0;
    float _insetRight = 0;
    float _insetBottom = 0;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _isPatch9 = false;
    State _brightState = State::NORMAL;
    Vec2 _nonSliceSpriteAnchor = Vec2(0.5f, 0.5f);
    ColoredTexturedVertex* _sliceVertices = nullptr;  // owned
    unsigned short* _sliceIndices = nullptr;         // owned
    TrianglesCommand::TriangleList _sliceTriangles;
    bool _sliceSpriteDirty = false;
    RenderingType _renderingType = RenderingType::SLICE;
    bool _insideBounds = true;
    TrianglesCommand _trianglesCommand;
};

}  // namespace quillon::ui
