#include "quillon/ui/UIButton.h"

#include <algorithm>
#include <cctype>

#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UIScale9Sprite.h"

namespace quillon::ui {

namespace {
const ObjectFactory::TypeEntry buttonTypeEntry("Button", &Button::createInstance);
constexpr float kButtonZoomActionTime = 0.05f;

bool buttonLoadInto(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type) {
    if (name.empty()) {
        renderer->resetRender();
        return false;
    }
    Widget::loadTextureIntoRenderer(renderer, name, type);
    return true;
}
}  // namespace

Button::Button() { setTouchEnabled(true); }

Button::~Button() = default;

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                       TextureResType texType) {
    return createAutoreleased<Button>(
        [&](Button* b) { return b->init(normalImage, selectedImage, disableImage, texType); });
}

Ref* Button::createInstance() { return Button::create(); }

bool Button::init() { return Widget::init(); }

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    if (!Widget::init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

std::string Button::getDescription() const { return "Button"; }

void Button::initRenderer() {
    _buttonNormalRenderer = Scale9Sprite::create();
    _buttonClickedRenderer = Scale9Sprite::create();
    _buttonDisabledRenderer = Scale9Sprite::create();
    _buttonClickedRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _buttonNormalRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    _buttonDisabledRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_buttonNormalRenderer, -2, -1);
    addProtectedChild(_buttonClickedRenderer, -2, -1);
    addProtectedChild(_buttonDisabledRenderer, -2, -1);
}

void Button::createTitleLabel() {
    if (_titleRenderer) return;
    _titleRenderer = Label::create();
    _titleRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_titleRenderer, -1, -1);
}

// --- images ---

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    _normalFileName = normal;
    _normalTexType = texType;
    const bool loaded = buttonLoadInto(_buttonNormalRenderer, normal, texType);
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _buttonNormalRenderer->getContentSize();
    applyNormalTexture(loaded);
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    _clickedFileName = selected;
    _pressedTexType = texType;
    applyPressedTexture(buttonLoadInto(_buttonClickedRenderer, selected, texType));
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    _disabledFileName = disabled;
    _disabledTexType = texType;
    applyDisabledTexture(buttonLoadInto(_buttonDisabledRenderer, disabled, texType));
}

void Button::loadTextureNormal(SpriteFrame* normalSpriteFrame) {
    _buttonNormalRenderer->initWithSpriteFrame(normalSpriteFrame);
    applyNormalTexture(normalSpriteFrame != nullptr);
}

void Button::loadTexturePressed(SpriteFrame* pressedSpriteFrame) {
    _buttonClickedRenderer->initWithSpriteFrame(pressedSpriteFrame);
    applyPressedTexture(pressedSpriteFrame != nullptr);
}

void Button::loadTextureDisabled(SpriteFrame* disabledSpriteFrame) {
    _buttonDisabledRenderer->initWithSpriteFrame(disabledSpriteFrame);
    applyDisabledTexture(disabledSpriteFrame != nullptr);
}

void Button::applyNormalTexture(bool loaded) {
    _normalTextureSize = _buttonNormalRenderer->getContentSize();
    reapplyColorAndOpacity();
    if (!_unifySize) {
        updateContentSizeWithTextureSize(_normalTextureSize);
    } else if (!_scale9Enabled) {
        updateContentSizeWithTextureSize(getNormalSize());
    }
    _normalTextureLoaded = loaded;
    _normalTextureAdaptDirty = true;
}

void Button::applyPressedTexture(bool loaded) {
    _pressedTextureSize = _buttonClickedRenderer->getContentSize();
    reapplyColorAndOpacity();
    _pressedTextureLoaded = loaded;
    _pressedTextureAdaptDirty = true;
}

void Button::applyDisabledTexture(bool loaded) {
    _disabledTextureSize = _buttonDisabledRenderer->getContentSize();
    reapplyColorAndOpacity();
    _disabledTextureLoaded = loaded;
    _disabledTextureAdaptDirty = true;
}

// --- nine-slice ---

void Button::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    const auto type = enabled ? Scale9Sprite::RenderingType::SLICE : Scale9Sprite::RenderingType::SIMPLE;
    _buttonNormalRenderer->setRenderingType(type);
    _buttonClickedRenderer->setRenderingType(type);
    _buttonDisabledRenderer->setRenderingType(type);
    switchIgnoreSizeForScale9(_scale9Enabled, _prevIgnoreSize);
    setCapInsetsNormal(_capInsetsNormal);
    setCapInsetsPressed(_capInsetsPressed);
    setCapInsetsDisabled(_capInsetsDisabled);
    _brightStyle = BrightStyle::NONE;
    setBright(_bright);
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormal(capInsets);
    setCapInsetsPressed(capInsets);
    setCapInsetsDisabled(capInsets);
}

void Button::setCapInsetsNormal(const Rect& capInsets) {
    _capInsetsNormal = Helper::restrictCapInsetRect(capInsets, _normalTextureSize);
    if (_scale9Enabled) _buttonNormalRenderer->setCapInsets(_capInsetsNormal);
}

void Button::setCapInsetsPressed(const Rect& capInsets) {
    _capInsetsPressed = Helper::restrictCapInsetRect(capInsets, _pressedTextureSize);
    if (_scale9Enabled) _buttonClickedRenderer->setCapInsets(_capInsetsPressed);
}

void Button::setCapInsetsDisabled(const Rect& capInsets) {
    _capInsetsDisabled = Helper::restrictCapInsetRect(capInsets, _disabledTextureSize);
    if (_scale9Enabled) _buttonDisabledRenderer->setCapInsets(_capInsetsDisabled);
}

// --- looks ---

void Button::onPressStateChangedToNormal() {
    _buttonNormalRenderer->setVisible(true);
    _buttonClickedRenderer->setVisible(false);
    _buttonDisabledRenderer->setVisible(false);
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    if (_pressedTextureLoaded) {
        if (_pressedActionEnabled) {
            _buttonNormalRenderer->stopAllActions();
            _buttonClickedRenderer->stopAllActions();
            _buttonNormalRenderer->setScale(1.0f);
            _buttonClickedRenderer->setScale(1.0f);
            if (_titleRenderer) {
                _titleRenderer->stopAllActions();
                if (_unifySize) {
                    _titleRenderer->runAction(ScaleTo::create(kButtonZoomActionTime, 1.0f, 1.0f));
                } else {
                    _titleRenderer->setScaleX(1.0f);
                    _titleRenderer->setScaleY(1.0f);
                }
            }
        }
    } else {
        _buttonNormalRenderer->stopAllActions();
        _buttonNormalRenderer->setScale(1.0f);
        if (_titleRenderer) {
            _titleRenderer->stopAllActions();
            _titleRenderer->setScaleX(1.0f);
            _titleRenderer->setScaleY(1.0f);
        }
    }
}

void Button::onPressStateChangedToPressed() {
    _buttonNormalRenderer->setState(Scale9Sprite::State::NORMAL);
    const float zoom = 1.0f + _zoomScale;
    if (_pressedTextureLoaded) {
        _buttonNormalRenderer->setVisible(false);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
        if (_pressedActionEnabled) {
            _buttonNormalRenderer->stopAllActions();
            _buttonClickedRenderer->stopAllActions();
            _buttonClickedRenderer->runAction(ScaleTo::create(kButtonZoomActionTime, zoom, zoom));
            _buttonNormalRenderer->setScale(zoom);
            if (_titleRenderer) {
                _titleRenderer->stopAllActions();
                _titleRenderer->runAction(ScaleTo::create(kButtonZoomActionTime, zoom, zoom));
            }
        }
    } else {
        _buttonNormalRenderer->setVisible(true);
        _buttonClickedRenderer->setVisible(true);
        _buttonDisabledRenderer->setVisible(false);
        _buttonNormalRenderer->stopAllActions();
        _buttonNormalRenderer->setScale(zoom);
        if (_titleRenderer) {
            _titleRenderer->stopAllActions();
            _titleRenderer->setScaleX(zoom);
            _titleRenderer->setScaleY(zoom);
        }
    }
}

void Button::onPressStateChangedToDisabled() {
    if (_disabledTextureLoaded) {
        _buttonNormalRenderer->setVisible(false);
        _buttonDisabledRenderer->setVisible(true);
    } else if (_normalTextureLoaded) {
        _buttonNormalRenderer->setState(Scale9Sprite::State::GRAY);
    }
    _buttonClickedRenderer->setVisible(false);
    _buttonNormalRenderer->setScale(1.0f);
    _buttonClickedRenderer->setScale(1.0f);
}

// --- sizes ---

Size Button::getNormalSize() const {
    Size titleSize;
    if (_titleRenderer) titleSize = _titleRenderer->getContentSize();
    const Size imageSize = _buttonNormalRenderer->getContentSize();
    return Size(std::max(titleSize.width, imageSize.width), std::max(titleSize.height, imageSize.height));
}

Size Button::getVirtualRendererSize() const {
    if (_unifySize) return getNormalSize();
    if (!_normalTextureLoaded && _titleRenderer && !_titleRenderer->getString().empty()) {
        return _titleRenderer->getContentSize();
    }
    return _normalTextureSize;
}

Node* Button::getVirtualRenderer() {
    if (!_bright) return _buttonDisabledRenderer;
    switch (_brightStyle) {
        case BrightStyle::NORMAL: return _buttonNormalRenderer;
        case BrightStyle::HIGHLIGHT: return _buttonClickedRenderer;
        default: return nullptr;
    }
}

void Button::updateContentSize() {
    if (_unifySize) {
        ProtectedNode::setContentSize(_scale9Enabled ? _customSize : getNormalSize());
        onSizeChanged();
        return;
    }
    if (_ignoreSize) setContentSize(getVirtualRendererSize());
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    if (_unifySize) {
        updateContentSize();
        return;
    }
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

void Button::placeTitle() {
    if (_titleRenderer) _titleRenderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    placeTitle();
    _normalTextureAdaptDirty = true;
    _pressedTextureAdaptDirty = true;
    _disabledTextureAdaptDirty = true;
}

void Button::adaptRenderers() {
    const Vec2 centre(_contentSize.width / 2, _contentSize.height / 2);
    if (_normalTextureAdaptDirty) {
        _buttonNormalRenderer->setPreferredSize(_contentSize);
        _buttonNormalRenderer->setPosition(centre);
        _normalTextureAdaptDirty = false;
    }
    if (_pressedTextureAdaptDirty) {
        _buttonClickedRenderer->setPreferredSize(_contentSize);
        _buttonClickedRenderer->setPosition(centre);
        _pressedTextureAdaptDirty = false;
    }
    if (_disabledTextureAdaptDirty) {
        _buttonDisabledRenderer->setPreferredSize(_contentSize);
        _buttonDisabledRenderer->setPosition(centre);
        _disabledTextureAdaptDirty = false;
    }
}

// --- title ---

std::string Button::getTitleText() const { return _titleRenderer ? _titleRenderer->getString() : ""; }

void Button::setTitleText(const std::string& text) {
    if (text == getTitleText()) return;
    createTitleLabel();
    _titleRenderer->setString(text);
    setTitleFontSize(static_cast<float>(_fontSize));
    updateContentSize();
    placeTitle();
}

void Button::setTitleColor(const Color3B& color) {
    createTitleLabel();
    _titleRenderer->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

Color3B Button::getTitleColor() const {
    if (!_titleRenderer) return Color3B::WHITE;
    const Color4B& c = _titleRenderer->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    createTitleLabel();
    _fontSize = utils::clampToInt(size);
    switch (_type) {
        case FontType::SYSTEM:
            _titleRenderer->setSystemFontSize(static_cast<float>(_fontSize));
            break;
        case FontType::TTF: {
            TTFConfig config = _titleRenderer->getTTFConfig();
            config.fontSize = static_cast<float>(_fontSize);
            _titleRenderer->setTTFConfig(config);
            break;
        }
        case FontType::BMFONT: return;
    }
    updateContentSize();
}

void Button::setTitleFontName(const std::string& fontName) {
    createTitleLabel();
    if (FileUtils::getInstance()->isFileExist(fontName)) {
        std::string lower = fontName;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (lower.find(".fnt") != std::string::npos) {
            _titleRenderer->setBMFontFilePath(fontName, Vec2::ZERO, 0);
            _type = FontType::BMFONT;
        } else {
            TTFConfig config = _titleRenderer->getTTFConfig();
            config.fontFilePath = fontName;
            config.fontSize = static_cast<float>(_fontSize);
            _titleRenderer->setTTFConfig(config);
            _type = FontType::TTF;
        }
    } else {
        _titleRenderer->setSystemFontName(fontName);
        if (_type == FontType::TTF) _titleRenderer->requestSystemFontRefresh();
        _titleRenderer->setSystemFontSize(static_cast<float>(_fontSize));
        _type = FontType::SYSTEM;
    }
    _fontName = fontName;
    updateContentSize();
}

std::string Button::getTitleFontName() const {
    if (!_titleRenderer) return _fontName;
    switch (_type) {
        case FontType::SYSTEM: return _titleRenderer->getSystemFontName();
        case FontType::TTF: return _titleRenderer->getTTFConfig().fontFilePath;
        case FontType::BMFONT: return _titleRenderer->getBMFontFilePath();
    }
    return _fontName;
}

// --- cloning ---

Widget* Button::createCloneInstance() { return Button::create(); }

void Button::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Button*>(widget);
    if (!model) return;
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    if (Sprite* s = model->_buttonNormalRenderer->getSprite()) loadTextureNormal(s->getSpriteFrame());
    if (Sprite* s = model->_buttonClickedRenderer->getSprite()) loadTexturePressed(s->getSpriteFrame());
    if (Sprite* s = model->_buttonDisabledRenderer->getSprite()) loadTextureDisabled(s->getSpriteFrame());
    setCapInsetsNormal(model->_capInsetsNormal);
    setCapInsetsPressed(model->_capInsetsPressed);
    setCapInsetsDisabled(model->_capInsetsDisabled);
    if (model->_titleRenderer) {
        setTitleText(model->getTitleText());
        setTitleFontName(model->getTitleFontName());
        setTitleFontSize(model->getTitleFontSize());
        setTitleColor(model->getTitleColor());
    }
    setPressedActionEnabled(model->_pressedActionEnabled);
    setZoomScale(model->_zoomScale);
}

}  // namespace quillon::ui
