#include "quillon/ui/UITextAtlas.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry textAtlasTypeEntry("TextAtlas", &TextAtlas::createInstance);

}  // namespace

TextAtlas::~TextAtlas() = default;

TextAtlas* TextAtlas::create() { return createAutoreleased<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* widget = create();
    if (widget) widget->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return widget;
}

Ref* TextAtlas::createInstance() { return TextAtlas::create(); }

std::string TextAtlas::getDescription() const { return "TextAtlas"; }

void TextAtlas::initRenderer() {
    _labelAtlasRenderer = Label::create();
    _labelAtlasRenderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addProtectedChild(_labelAtlasRenderer, -1, -1);
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _stringValue = stringValue;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    int first = startCharMap.empty() ? 0 : static_cast<int>(static_cast<signed char>(startCharMap[0]));
    _labelAtlasRenderer->setCharMapFromFile(charMapFile, itemWidth, itemHeight, first);
    _labelAtlasRenderer->setString(stringValue);
    updateContentSizeWithTextureSize(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::setString(const std::string& value) {
    if (value == _labelAtlasRenderer->getString()) return;
    _stringValue = value;
    _labelAtlasRenderer->setString(value);
    updateContentSizeWithTextureSize(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

const std::string& TextAtlas::getString() const { return _labelAtlasRenderer->getString(); }

ssize_t TextAtlas::getStringLength() const { return _labelAtlasRenderer->getStringLength(); }

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::adaptRenderers() {
    if (!_labelAtlasRendererAdaptDirty) return;
    fitRendererCentred(_labelAtlasRenderer, _labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = false;
}

Size TextAtlas::getVirtualRendererSize() const { return _labelAtlasRenderer->getContentSize(); }

Node* TextAtlas::getVirtualRenderer() { return _labelAtlasRenderer; }

Widget* TextAtlas::createCloneInstance() { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(Widget* widget) {
    auto* labelAtlas = dynamic_cast<TextAtlas*>(widget);
    if (!labelAtlas) return;
    setProperty(labelAtlas->_stringValue, labelAtlas->_charMapFileName, labelAtlas->_itemWidth, labelAtlas->_itemHeight,
                labelAtlas->_startCharMap);
}

}  // namespace quillon::ui
