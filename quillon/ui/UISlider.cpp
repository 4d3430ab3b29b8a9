#include "quillon/ui/UISlider.h"

#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLTouch.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UIScale9Sprite.h"

namespace quillon::ui {

namespace {
const ObjectFactory::TypeEntry sliderTypeEntry("Slider", &Slider::createInstance);

void sliderLoadInto(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type) {
    if (name.empty()) {
        renderer->resetRender();
        return;
    }
    Widget::loadTextureIntoRenderer(renderer, name, type);
}

void sliderLoadBall(Sprite* sprite, const std::string& name, Widget::TextureResType type) {
    if (name.empty()) {
        sprite->init();
        return;
    }
    switch (type) {
        case Widget::TextureResType::LOCAL: sprite->setTexture(name); break;
        case Widget::TextureResType::PLIST: sprite->setSpriteFrame(name); break;
        default: break;
    }
}
}  // namespace

Slider::Slider() { setTouchEnabled(true); }

Slider::~Slider() {
    _sliderEventListener = nullptr;
    _sliderEventSelector = nullptr;
}

Slider* Slider::create() { return createAutoreleased<Slider>(); }

Ref* Slider::createInstance() { return Slider::create(); }

bool Slider::init() { return Widget::init(); }

std::string Slider::getDescription() const { return "Slider"; }

void Slider::initRenderer() {
    _barRenderer = Scale9Sprite::create();
    _progressBarRenderer = Scale9Sprite::create();
    _barRenderer->setScale9Enabled(false);
    _progressBarRenderer->setScale9Enabled(false);
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_barRenderer, -2, -1);
    addProtectedChild(_progressBarRenderer, -2, -1);

    _slidBallNormalRenderer = Sprite::create();
    _slidBallPressedRenderer = Sprite::create();
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer = Sprite::create();
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallRenderer = Node::create();
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    addProtectedChild(_slidBallRenderer, -1, -1);
}

// --- images ---

void Slider::loadBarTexture(const std::string& fileName, TextureResType resType) {
    _textureFile = fileName;
    _barTexType = resType;
    sliderLoadInto(_barRenderer, fileName, resType);
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _barRenderer->getContentSize();
    setupBarTexture();
}

void Slider::loadBarTexture(SpriteFrame* spriteFrame) {
    _barRenderer->initWithSpriteFrame(spriteFrame);
    setupBarTexture();
}

void Slider::setupBarTexture() {
    reapplyColorAndOpacity();
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
    updateContentSizeWithTextureSize(_barRenderer->getContentSize());
    _barTextureSize = _barRenderer->getContentSize();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType resType) {
    _progressBarTextureFile = fileName;
    _progressBarTexType = resType;
    sliderLoadInto(_progressBarRenderer, fileName, resType);
    setupProgressBarTexture();
}

void Slider::loadProgressBarTexture(SpriteFrame* spriteFrame) {
    _progressBarRenderer->initWithSpriteFrame(spriteFrame);
    setupProgressBarTexture();
}

void Slider::setupProgressBarTexture() {
    reapplyColorAndOpacity();
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    _progressBarTextureSize = _progressBarRenderer->getContentSize();
    _progressBarRendererDirty = true;
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType resType) {
    _slidBallNormalTextureFile = normal;
    _ballNTexType = resType;
    sliderLoadBall(_slidBallNormalRenderer, normal, resType);
    reapplyColorAndOpacity();
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType) {
    _slidBallPressedTextureFile = pressed;
    _isSliderBallPressedTextureLoaded = !pressed.empty();
    _ballPTexType = resType;
    sliderLoadBall(_slidBallPressedRenderer, pressed, resType);
    reapplyColorAndOpacity();
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType) {
    _slidBallDisabledTextureFile = disabled;
    _isSliderBallDisabledTexturedLoaded = !disabled.empty();
    _ballDTexType = resType;
    sliderLoadBall(_slidBallDisabledRenderer, disabled, resType);
    reapplyColorAndOpacity();
}

void Slider::loadSlidBallTextureNormal(SpriteFrame* spriteFrame) {
    _slidBallNormalRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
}

void Slider::loadSlidBallTexturePressed(SpriteFrame* spriteFrame) {
    _slidBallPressedRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
}

void Slider::loadSlidBallTextureDisabled(SpriteFrame* spriteFrame) {
    _slidBallDisabledRenderer->setSpriteFrame(spriteFrame);
    reapplyColorAndOpacity();
}

// --- nine-slice ---

void Slider::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    switchIgnoreSizeForScale9(_scale9Enabled, _prevIgnoreSize);
    setCapInsetsBarRenderer(_capInsetsBarRenderer);
    setCapInsetsProgressBarRenderer(_capInsetsProgressBarRenderer);
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
}

void Slider::ignoreContentAdaptWithSize(bool ignore) {
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets) {
    _capInsetsBarRenderer = Helper::restrictCapInsetRect(capInsets, _barRenderer->getContentSize());
    if (_scale9Enabled) _barRenderer->setCapInsets(_capInsetsBarRenderer);
}

void Slider::setCapInsetsProgressBarRenderer(const Rect& capInsets) {
    _capInsetsProgressBarRenderer = Helper::restrictCapInsetRect(capInsets, _progressBarRenderer->getContentSize());
    if (_scale9Enabled) _progressBarRenderer->setCapInsets(_capInsetsProgressBarRenderer);
}

// --- value ---

void Slider::setPercent(int percent) {
    if (percent > _maxPercent) percent = _maxPercent;
    if (percent < 0) percent = 0;
    _percent = percent;
    // A maximum of 0 or less has no range to divide: the ball rests at the left end.
    const float fraction = _maxPercent > 0 ? static_cast<float>(percent) / static_cast<float>(_maxPercent) : 0.0f;
    const float distance = _barLength * fraction;
    _slidBallRenderer->setPosition(Vec2(distance, _contentSize.height / 2.0f));
    if (!_scale9Enabled) {
        if (Sprite* sprite = _progressBarRenderer->getSprite()) {
            Rect rect = sprite->getTextureRect();
            rect.size.width = _progressBarTextureSize.width * fraction;
            sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
        }
    } else {
        _progressBarRenderer->setPreferredSize(Size(distance, _contentSize.height));
    }
}

float Slider::getPercentWithBallPos(const Vec2& pt) const {
    Vec3 p;
    Widget::hitTest(pt, _hittedByCamera, &p);
    if (_barLength <= 0) return 0.0f;
    return p.x / _barLength * static_cast<float>(_maxPercent);
}

// --- touches ---

bool Slider::hitTest(const Vec2& pt, const Camera* camera, Vec3* /*p*/) const {
    const Rect ballRect(Vec2::ZERO, _slidBallNormalRenderer->getContentSize());
    const Rect barRect(Vec2::ZERO, _barRenderer->getContentSize());
    return isScreenPointInRect(pt, camera, _slidBallNormalRenderer->getWorldToNodeTransform(), ballRect, nullptr) ||
           isScreenPointInRect(pt, camera, _barRenderer->getWorldToNodeTransform(), barRect, nullptr);
}

bool Slider::onTouchBegan(Touch* touch, Event* unusedEvent) {
    const bool pass = Widget::onTouchBegan(touch, unusedEvent);
    if (_hitted) {
        setPercent(static_cast<int>(getPercentWithBallPos(_touchBeganPosition)));
        percentChangedEvent(EventType::BALL_DOWN);
    }
    return pass;
}

void Slider::onTouchMoved(Touch* touch, Event* /*unusedEvent*/) {
    _touchMovePosition = touch->getLocation();
    setPercent(static_cast<int>(getPercentWithBallPos(_touchMovePosition)));
    percentChangedEvent(EventType::PERCENT_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* unusedEvent) {
    retain();  // a listener may take the slider out of the scene
    Widget::onTouchEnded(touch, unusedEvent);
    percentChangedEvent(EventType::PERCENT_CHANGED);
    percentChangedEvent(EventType::BALL_UP);
    release();
}

void Slider::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    retain();
    Widget::onTouchCancelled(touch, unusedEvent);
    percentChangedEvent(EventType::BALL_CANCEL);
    release();
}

void Slider::addEventListenerSlider(Ref* target, SEL_SlidPercentChangedEvent selector) {
    _sliderEventListener = target;
    _sliderEventSelector = selector;
}

void Slider::percentChangedEvent(EventType event) {
    retain();
    if (_sliderEventListener && _sliderEventSelector) {
        (_sliderEventListener->*_sliderEventSelector)(this, static_cast<int>(EventType::PERCENT_CHANGED));
    }
    if (_eventCallback) _eventCallback(this, event);
    if (_widgetEventCallback) _widgetEventCallback(this, static_cast<int>(EventType::PERCENT_CHANGED));
    release();
}

// --- looks ---

void Slider::onPressStateChangedToNormal() {
    _slidBallNormalRenderer->setVisible(true);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    _slidBallNormalRenderer->setGLProgramState(getNormalProgramState());
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
}

void Slider::onPressStateChangedToPressed() {
    _slidBallNormalRenderer->setGLProgramState(getNormalProgramState());
    if (!_isSliderBallPressedTextureLoaded) {
        _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX + _zoomScale,
                                          _sliderBallNormalTextureScaleY + _zoomScale);
    } else {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallPressedRenderer->setVisible(true);
        _slidBallDisabledRenderer->setVisible(false);
    }
}

void Slider::onPressStateChangedToDisabled() {
    if (!_isSliderBallDisabledTexturedLoaded) {
        _slidBallNormalRenderer->setGLProgramState(getGrayProgramState());
        _slidBallNormalRenderer->setVisible(true);
    } else {
        _slidBallNormalRenderer->setVisible(false);
        _slidBallDisabledRenderer->setVisible(true);
    }
    _slidBallNormalRenderer->setScale(_sliderBallNormalTextureScaleX, _sliderBallNormalTextureScaleY);
    _slidBallPressedRenderer->setVisible(false);
}

// --- fitting ---

Node* Slider::getVirtualRenderer() { return _barRenderer; }

Size Slider::getVirtualRendererSize() const { return _barRenderer->getContentSize(); }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    _barRendererAdaptDirty = true;
    _progressBarRendererDirty = true;
}

void Slider::adaptRenderers() {
    if (_barRendererAdaptDirty) {
        barRendererScaleChangedWithSize();
        _barRendererAdaptDirty = false;
    }
    if (_progressBarRendererDirty) {
        progressBarRendererScaleChangedWithSize();
        _progressBarRendererDirty = false;
    }
}

void Slider::barRendererScaleChangedWithSize() {
    if (_unifySize) {
        _barLength = _contentSize.width;
        _barRenderer->setPreferredSize(_contentSize);
    } else if (_ignoreSize) {
        _barRenderer->setScale(1.0f);
        _barLength = _contentSize.width;
    } else {
        _barLength = _contentSize.width;
        if (_scale9Enabled) {
            _barRenderer->setPreferredSize(_contentSize);
            _barRenderer->setScale(1.0f);
        } else {
            scaleRendererToSize(_barRenderer, _contentSize, _barTextureSize);
        }
    }
    _barRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    setPercent(_percent);
}

void Slider::progressBarRendererScaleChangedWithSize() {
    if (_unifySize) {
        _progressBarRenderer->setPreferredSize(_contentSize);
    } else if (_ignoreSize) {
        if (!_scale9Enabled) scaleRendererToSize(_progressBarRenderer, _contentSize, _progressBarTextureSize);
    } else if (_scale9Enabled) {
        _progressBarRenderer->setPreferredSize(_contentSize);
        _progressBarRenderer->setScale(1.0f);
    } else {
        if (_progressBarTextureSize.width <= 0 || _progressBarTextureSize.height <= 0) {
            _progressBarRenderer->setScale(1.0f);
            return;
        }
        scaleRendererToSize(_progressBarRenderer, _contentSize, _progressBarTextureSize);
    }
    _progressBarRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2.0f));
    setPercent(_percent);
}

// --- cloning ---

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Slider*>(widget);
    if (!model) return;
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    if (Sprite* s = model->_barRenderer->getSprite()) loadBarTexture(s->getSpriteFrame());
    if (Sprite* s = model->_progressBarRenderer->getSprite()) loadProgressBarTexture(s->getSpriteFrame());
    loadSlidBallTextureNormal(model->_slidBallNormalRenderer->getSpriteFrame());
    loadSlidBallTexturePressed(model->_slidBallPressedRenderer->getSpriteFrame());
    loadSlidBallTextureDisabled(model->_slidBallDisabledRenderer->getSpriteFrame());
    setPercent(model->getPercent());
    setMaxPercent(model->getMaxPercent());
    _isSliderBallPressedTextureLoaded = model->_isSliderBallPressedTextureLoaded;
    _isSliderBallDisabledTexturedLoaded = model->_isSliderBallDisabledTexturedLoaded;
    _sliderEventListener = model->_sliderEventListener;
    _sliderEventSelector = model->_sliderEventSelector;
    _eventCallback = model->_eventCallback;
    _widgetEventCallback = model->_widgetEventCallback;
}

}  // namespace quillon::ui
