#pragma once
// quillon::ProgressTimer: shows part of a sprite's picture as progress, 0 to 100 percent. The
// timer holds the sprite without adding it to the scene graph, builds its own vertices over the
// visible part in "alpha space" (the unit square of the sprite's quad, y up) and draws them with
// a custom command:
//   RADIAL: a sector swept clockwise (anticlockwise when reversed) from twelve o'clock about the
//           midpoint, as one triangle fan;
//   BAR:    a rectangle growing from the midpoint along the axes the change rate names, as one
//           triangle strip (reversed: two strips showing everything outside it).
// Geometry is built when the percentage changes; type and direction changes drop it until then.
#include <cstdint>

#include "quillon/2d/QLNode.h"
#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type : int32_t {
        RADIAL = 0,
        BAR = 1,
    };

    // A null sprite gives a timer that keeps its percentage and draws nothing.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer() = default;
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    float getPercentage() const { return _percentage; }
    // Ignores a value equal to the stored one; otherwise clamps it to 0..100, stores it and
    // rebuilds the geometry.
    void setPercentage(float percentage);
    Type getType() const { return _type; }
    void setType(Type type);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Clamped to the unit square; used from the next rebuild.
    void setMidpoint(const Vec2& point);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& barChangeRate) { _barChangeRate = barChangeRate; }
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    // The geometry: positions in the sprite's space, texture coordinates of its texture.
    int getVertexDataCount() const { return _vertexDataCount; }
    const ColoredTexturedVertex2D* getVertexData() const { return _vertexData; }

    // Colour and opacity are the sprite's.
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setAnchorPoint(const Vec2& anchorPoint) override { Node::setAnchorPoint(anchorPoint); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void onDraw(const Mat4& transform, uint32_t flags);
    void updateProgress();
    void updateRadial();
    void updateBar();
    void updateColor() override;
    void dropVertexData();
    // Allocates `count` vertices; false (reported) when memory runs out.
    bool allocateVertexData(int count);
    Tex2F textureCoordFromAlphaPoint(Vec2 alpha) const;
    // Vertex i at the alpha-space point: its texture coordinates and its position.
    void setVertex(int i, const Vec2& alpha);
    Vec2 vertexFromAlphaPoint(const Vec2& alpha) const;
    Vec2 boundaryTexCoord(int index) const;

    Type _type = Type::RADIAL;
    Vec2 _midpoint;
    Vec2 _barChangeRate;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;
    int _vertexDataCount = 0;
    ColoredTexturedVertex2D* _vertexData = nullptr;
    CustomCommand _customCommand;
    bool _reverseDirection = false;
};

NS_QL_END
