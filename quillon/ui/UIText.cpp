#include "quillon/ui/UIText.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry textTypeEntry("Text", &Text::createInstance);

// Four float components to bytes, truncated toward zero.
Color4B textColorToBytes(const Color4F& c) {
    return Color4B(static_cast<uint8_t>(static_cast<int>(c.r * 255)), static_cast<uint8_t>(static_cast<int>(c.g * 255)),
                   static_cast<uint8_t>(static_cast<int>(c.b * 255)), static_cast<uint8_t>(static_cast<int>(c.a * 255)));
}

}  // namespace

Text::~Text() = default;

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize) {
    return createAutoreleased<Text>([&](Text* t) { return t->init(textContent, fontName, fontSize); });
}

Ref* Text::createInstance() { return Text::create(); }

std::string Text::getDescription() const { return "Label"; }

bool Text::init() { return Widget::init(); }

bool Text::init(const std::string& textContent, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(textContent);
    return true;
}

void Text::initRenderer() {
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer, -1, -1);
}

void Text::setString(const std::string& text) {
    if (text == _labelRenderer->getString()) return;
    _labelRenderer->setString(text);
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererDirty = true;
}

const std::string& Text::getString() const { return _labelRenderer->getString(); }

ssize_t Text::getStringLength() const { return _labelRenderer->getStringLength(); }

void Text::setFontSize(float size) {
    if (_fontKind == FontKind::SYSTEM) {
        _labelRenderer->setSystemFontSize(size);
    } else {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        _labelRenderer->setTTFConfig(config);
    }
    _fontSize = size;
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererDirty = true;
}

void Text::setFontName(const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = _fontSize;
        _labelRenderer->setTTFConfig(config);
        _fontKind = FontKind::TTF;
    } else {
        _labelRenderer->setSystemFontName(name);
        if (_fontKind == FontKind::TTF) _labelRenderer->requestSystemFontRefresh();
        _fontKind = FontKind::SYSTEM;
    }
    _fontName = name;
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererDirty = true;
}

void Text::setTextAreaSize(const Size& size) {
    _labelRenderer->setDimensions(size.width, size.height);
    if (!_ignoreSize) _customSize = size;
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererDirty = true;
}

const Size& Text::getTextAreaSize() const { return _labelRenderer->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _labelRenderer->setAlignment(alignment, _labelRenderer->getVerticalAlignment());
}

TextHAlignment Text::getTextHorizontalAlignment() const { return _labelRenderer->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _labelRenderer->setAlignment(_labelRenderer->getHorizontalAlignment(), alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const { return _labelRenderer->getVerticalAlignment(); }

void Text::setTextColor(const Color4B& color) { _labelRenderer->setTextColor(color); }

const Color4B& Text::getTextColor() const { return _labelRenderer->getTextColor(); }

void Text::onPressStateChangedToNormal() {
    if (!_touchScaleChangeEnabled) return;
    _labelRenderer->setScaleX(_normalScaleX);
    _labelRenderer->setScaleY(_normalScaleY);
}

void Text::onPressStateChangedToPressed() {
    if (!_touchScaleChangeEnabled) return;
    _labelRenderer->setScaleX(_normalScaleX + _pressedScaleOffset);
    _labelRenderer->setScaleY(_normalScaleY + _pressedScaleOffset);
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    _labelRendererDirty = true;
}

void Text::adaptRenderers() {
    if (!_labelRendererDirty) return;
    scaleLabelToContentSize();
    _labelRendererDirty = false;
}

Size Text::getVirtualRendererSize() const { return _labelRenderer->getContentSize(); }

Node* Text::getVirtualRenderer() { return _labelRenderer; }

Size Text::getUnconstrainedSize() {
    if (_ignoreSize) return _labelRenderer->getContentSize();
    _labelRenderer->setDimensions(0, 0);
    Size result = _labelRenderer->getContentSize();
    _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
    return result;
}

void Text::scaleLabelToContentSize() {
    if (_ignoreSize) {
        _labelRenderer->setScale(1.0f);
        _normalScaleX = _normalScaleY = 1.0f;
    } else {
        _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
        Size textureSize = _labelRenderer->getContentSize();
        if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
            _labelRenderer->setScale(1.0f);
            return;
        }
        float scaleX = _contentSize.width / textureSize.width;
        float scaleY = _contentSize.height / textureSize.height;
        _labelRenderer->setScaleX(scaleX);
        _labelRenderer->setScaleY(scaleY);
        _normalScaleX = scaleX;
        _normalScaleY = scaleY;
    }
    _labelRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererDirty = true;
}

void Text::enableGlow(const Color4B& glowColor) {
    if (_fontKind == FontKind::TTF) _labelRenderer->enableGlow(glowColor);
}

void Text::disableEffect() { _labelRenderer->disableAllEffects(); }

bool Text::isShadowEnabled() const { return _labelRenderer->isShadowEnabled(); }
Size Text::getShadowOffset() const { return _labelRenderer->getShadowOffset(); }
float Text::getShadowBlurRadius() const { return _labelRenderer->getShadowBlurRadius(); }
Color4B Text::getShadowColor() const { return textColorToBytes(_labelRenderer->getShadowColor()); }
int Text::getOutlineSize() const { return static_cast<int>(_labelRenderer->getOutlineSize()); }
LabelEffect Text::getLabelEffectType() const { return _labelRenderer->getLabelEffectType(); }
Color4B Text::getEffectColor() const { return textColorToBytes(_labelRenderer->getEffectColor()); }

Widget* Text::createCloneInstance() { return Text::create(); }

void Text::copySpecialProperties(Widget* widget) {
    auto* label = dynamic_cast<Text*>(widget);
    if (!label) return;
    setFontName(label->_fontName);
    setFontSize(label->getFontSize());
    setTextColor(label->getTextColor());
    setString(label->getString());
    setTouchScaleChangeEnabled(label->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(label->_labelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(label->_labelRenderer->getVerticalAlignment());
    setTextAreaSize(label->_labelRenderer->getDimensions());
    setContentSize(label->getContentSize());
    LabelEffect effect = label->getLabelEffectType();
    if (effect == LabelEffect::GLOW) enableGlow(label->getEffectColor());
    else if (effect == LabelEffect::OUTLINE) enableOutline(label->getEffectColor(), label->getOutlineSize());
    if (label->isShadowEnabled())
        enableShadow(label->getShadowColor(), label->getShadowOffset(), static_cast<int>(label->getShadowBlurRadius()));
}

}  // namespace quillon::ui
