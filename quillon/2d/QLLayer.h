#pragma once
// quillon::Layer: a window-sized node that takes touches, keys and acceleration; and the colour
// and gradient layers, which fill their content rectangle with one colour or a gradient.
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/base/QLEventKeyboard.h"
#include "quillon/renderer/QLCustomCommand.h"

NS_QL_BEGIN

class Acceleration;
class Event;
class EventListener;
class Touch;

enum class TouchMode { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

// Its listeners are registered at scene-graph priority on the layer itself, so they follow its
// drawing order and pause and resume with it.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
    std::string getDescription() const override;

    // Hooks for derived layers; nothing in the engine calls them.
    virtual bool qlTouchBegan(Touch*, Event*) { return false; }
    virtual void qlTouchMoved(Touch*, Event*) {}
    virtual void qlTouchEnded(Touch*, Event*) {}
    virtual void qlTouchCancelled(Touch*, Event*) {}
    virtual void qlTouchesBegan(const std::vector<Touch*>&, Event*) {}
    virtual void qlTouchesMoved(const std::vector<Touch*>&, Event*) {}
    virtual void qlTouchesEnded(const std::vector<Touch*>&, Event*) {}
    virtual void qlTouchesCancelled(const std::vector<Touch*>&, Event*) {}
    // The listeners' callbacks. A layer bound to a script of kind 1 hands touches to the script
    // engine; otherwise a layer taking one touch at a time overrides onTouchBegan (the base
    // reports it and claims nothing) and the rest do nothing.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void accelerationHook() {}
    // A layer bound to a script (any kind) hands acceleration and key releases to it.
    virtual void onAcceleration(Acceleration* acceleration, Event* event);
    virtual void touchRegistrationHook() {}
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallowsTouches);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual void reservedHook1() {}
    virtual void reservedHook2() {}
    virtual void onKeyPressed(EventKeyboard::KeyCode, Event*) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);
    virtual bool isKeyboardEnabledAlias() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabledAlias(bool enabled) { setKeyboardEnabled(enabled); }
    virtual void reservedHook3() {}
    virtual void reservedHook4() {}

    void setTouchEnabled(bool enabled);
    // A touch (code 0 began, 1 moved, 2 ended, 3 cancelled) handed to the script engine of a
    // layer bound to a script of kind 1: the engine's answer, else 0.
    int forwardTouchToScript(int code, Touch* touch, Event* event);
    int forwardTouchesToScript(int code, const std::vector<Touch*>& touches, Event* event);
    bool isTouchEnabled() const { return _touchEnabled; }
    EventListener* getTouchListener() const { return _touchListener; }
    EventListener* getKeyboardListener() const { return _keyboardListener; }
    EventListener* getAccelerationListener() const { return _accelerationListener; }

protected:
    bool _touchEnabled = false;
    bool _accelerometerEnabled = false;
    bool _keyboardEnabled = false;
    EventListener* _touchListener = nullptr;
    EventListener* _keyboardListener = nullptr;
    EventListener* _accelerationListener = nullptr;
    TouchMode _touchMode = TouchMode::ALL_AT_ONCE;
    bool _swallowsTouches = true;
};

class LayerColor : public Layer, public BlendProtocol {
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
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }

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
