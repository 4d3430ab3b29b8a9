#pragma once
// quillon::Layer: a window-sized node that takes touches, keys and acceleration; and the colour
// and gradient layers, which fill their content rectangle with one colour or a gradient.
#include "quillon/2d/QLNode.h"
#include "quillon/renderer/QLCustomCommand.h"

NS_QL_BEGIN

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
    std::string getDescription() const override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create(const Color4B& color);

    LayerColor();
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    std::string getDescription() const override;
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    void changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
    void changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
    const Color4F* getCornerColors() const { return _cornerColors; }

protected:
    void updateColor() override;
    void onDraw(const Mat4& transform, uint32_t flags);

    BlendFunc _blendFunc;
    Vec2 _cornerPositions[4];
    Color4F _cornerColors[4];
    CustomCommand _drawCommand;
    Vec3 _transformedCorners[4];
};

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& v);

    LayerGradient() = default;
    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& v);
    std::string getDescription() const override;

    void setStartColor(const Color3B& color) { setColor(color); }
    void setEndColor(const Color3B& color);
    void setVector(const Vec2& vector);
    void setCompressedInterpolation(bool compress);

protected:
    void updateColor() override;

    Color3B _endColor;
    uint8_t _startAlpha = 255;
    uint8_t _endAlpha = 255;
    Vec2 _direction{0, -1};
    bool _compressed = true;
};

NS_QL_END
