#include "quillon/2d/QLLayer.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerAcceleration.h"
#include "quillon/base/QLEventListenerKeyboard.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

// --- Layer ---

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer* Layer::create() {
    return createAutoreleased<Layer>([](Layer* l) { return l->init(); });
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Layer::getDescription() const {
    char text[48];
    snprintf(text, sizeof text, "<Layer | Tag = %d>", _tag);
    return text;
}

int Layer::forwardTouchToScript(int code, Touch* touch, Event* event) {
    if (_scriptKind != 1) return 0;
    ScriptEngine* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return 0;
    ScriptTouchData data(code, this, touch, event);
    ScriptEvent scriptEvent(kTouchEvent, &data);
    return engine->dispatchScriptEvent(&scriptEvent);
}

int Layer::forwardTouchesToScript(int code, const std::vector<Touch*>& touches, Event* event) {
    if (_scriptKind != 1) return 0;
    ScriptEngine* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return 0;
    ScriptTouchesData data(code, this, &touches, event);
    ScriptEvent scriptEvent(kTouchesEvent, &data);
    return engine->dispatchScriptEvent(&scriptEvent);
}

bool Layer::onTouchBegan(Touch* touch, Event* event) {
    if (_scriptKind == 1) return forwardTouchToScript(0, touch, event) != 0;
    QLREPORT(false, "Layer#qlTouchBegan override me");
    return false;
}

void Layer::onTouchMoved(Touch* touch, Event* event) {
    if (_scriptKind == 1) forwardTouchToScript(1, touch, event);
}

void Layer::onTouchEnded(Touch* touch, Event* event) {
    if (_scriptKind == 1) forwardTouchToScript(2, touch, event);
}

void Layer::onTouchCancelled(Touch* touch, Event* event) {
    if (_scriptKind == 1) forwardTouchToScript(3, touch, event);
}

void Layer::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptKind == 1) forwardTouchesToScript(0, touches, event);
}

void Layer::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptKind == 1) forwardTouchesToScript(1, touches, event);
}

void Layer::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptKind == 1) forwardTouchesToScript(2, touches, event);
}

void Layer::onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    if (_scriptKind == 1) forwardTouchesToScript(3, touches, event);
}

void Layer::onAcceleration(Acceleration* acceleration, Event*) {
    if (_scriptKind == 0) return;
    ScriptEngine* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return;
    BasicScriptData data(this, acceleration);
    ScriptEvent scriptEvent(kAccelerometerEvent, &data);
    engine->dispatchScriptEvent(&scriptEvent);
}

void Layer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (_scriptKind == 0) return;
    ScriptEngine* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return;
    ScriptKeyData data(static_cast<int>(keyCode), this);
    ScriptEvent scriptEvent(kKeypadEvent, &data);
    engine->dispatchScriptEvent(&scriptEvent);
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!enabled) {
        if (_touchListener && _eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener = nullptr;
        return;
    }
    if (_touchListener) return;
    if (_touchMode == TouchMode::ALL_AT_ONCE) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener = listener;
    } else {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(_swallowsTouches);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = listener;
    }
    if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallowsTouches) {
    if (_swallowsTouches == swallowsTouches) return;
    _swallowsTouches = swallowsTouches;
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == _keyboardEnabled) return;
    _keyboardEnabled = enabled;
    if (_keyboardListener && _eventDispatcher) _eventDispatcher->removeEventListener(_keyboardListener);
    _keyboardListener = nullptr;
    if (enabled) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this](EventKeyboard::KeyCode k, Event* e) { onKeyPressed(k, e); };
        listener->onKeyReleased = [this](EventKeyboard::KeyCode k, Event* e) { onKeyReleased(k, e); };
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        _keyboardListener = listener;
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == _accelerometerEnabled) return;
    _accelerometerEnabled = enabled;
    Device::setAccelerometerEnabled(enabled);
    if (_accelerationListener && _eventDispatcher) _eventDispatcher->removeEventListener(_accelerationListener);
    _accelerationListener = nullptr;
    if (enabled) {
        _accelerationListener =
            EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_accelerationListener, this);
    }
}

void Layer::setAccelerometerInterval(double interval) {
    if (_accelerometerEnabled && _running) Device::setAccelerometerInterval(static_cast<float>(interval));
}

// --- LayerColor ---

LayerColor::LayerColor() : _blendFunc(BlendFunc::PREMULTIPLIED_OVER) {}

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>([](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

bool LayerColor::init() {
    const Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float w, float h) {
    if (!Layer::init()) return false;
    _blendFunc = BlendFunc::STRAIGHT_OVER;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    for (Vec2& corner : _cornerPositions) corner = Vec2(0, 0);
    updateColor();
    setContentSize(Size(w, h));
    // Programs exist only with a GL context; without one the program is taken at the first draw.
    if (Director::getInstance()->hasGLContext()) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    }
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size s = Director::getInstance()->getWinSize();
    initWithColor(color, s.width, s.height);
    return true;
}

std::string LayerColor::getDescription() const {
    char text[48];
    snprintf(text, sizeof text, "<LayerColor | Tag = %d>", _tag);
    return text;
}

void LayerColor::setContentSize(const Size& size) {
    _cornerPositions[1].x = size.width;
    _cornerPositions[2].y = size.height;
    _cornerPositions[3] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor() {
    for (Color4F& c : _cornerColors) {
        c.r = _displayedColor.r / 255.0f;
        c.g = _displayedColor.g / 255.0f;
        c.b = _displayedColor.b / 255.0f;
        c.a = _displayedOpacity / 255.0f;
    }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _drawCommand.init(_globalZOrder, transform, flags);
    _drawCommand._func = [this, transform, flags] { onDraw(transform, flags); };
    if (renderer) renderer->addCommand(&_drawCommand);
    for (int i = 0; i < 4; ++i) {
        Vec4 pos(_cornerPositions[i].x, _cornerPositions[i].y, _positionZ, 1);
        _modelViewTransform.transformVector(&pos);
        _transformedCorners[i] = Vec3(pos.x, pos.y, pos.z) / pos.w;
    }
}

void LayerColor::onDraw(const Mat4& transform, uint32_t) {
    if (_glProgramState == nullptr) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    }
    GLProgram* program = getGLProgram();
    if (program == nullptr) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _transformedCorners);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _cornerColors);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
    }
}

// --- LayerGradient ---

LayerGradient* LayerGradient::create() {
    return createAutoreleased<LayerGradient>([](LayerGradient* l) { return l->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return createAutoreleased<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& v) {
    return createAutoreleased<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end, v); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& v) {
    _endColor = Color3B(end.r, end.g, end.b);
    _endAlpha = end.a;
    _startAlpha = start.a;
    _direction = v;
    _compressed = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

std::string LayerGradient::getDescription() const {
    char text[48];
    snprintf(text, sizeof text, "<LayerGradient | Tag = %d>", _tag);
    return text;
}

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector) {
    _direction = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compress) {
    _compressed = compress;
    updateColor();
}

void LayerGradient::updateColor() {
    LayerColor::updateColor();
    const float h = _direction.length();
    if (h == 0) return;
    const float c = std::sqrt(2.0f);
    Vec2 u(_direction.x / h, _direction.y / h);
    if (_compressed) {
        const float h2 = 1 / (std::fabs(u.x) + std::fabs(u.y));
        u = u * (h2 * c);
    }
    const float opacityf = _displayedOpacity / 255.0f;
    const Color4F S(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                    _startAlpha * opacityf / 255.0f);
    const Color4F E(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endAlpha * opacityf / 255.0f);
    const float k[4] = {(c + u.x + u.y) / (2.0f * c), (c - u.x + u.y) / (2.0f * c), (c + u.x - u.y) / (2.0f * c),
                        (c - u.x - u.y) / (2.0f * c)};
    for (int i = 0; i < 4; ++i) {
        _cornerColors[i].r = E.r + (S.r - E.r) * k[i];
        _cornerColors[i].g = E.g + (S.g - E.g) * k[i];
        _cornerColors[i].b = E.b + (S.b - E.b) * k[i];
        _cornerColors[i].a = E.a + (S.a - E.a) * k[i];
    }
}

NS_QL_END
