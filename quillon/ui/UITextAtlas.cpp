/*
 * Draws the widget's string through one protected Label child, which is given the character map,
 * the cell size and the first character's code. The setters pass new values to the label, report
 * its new content size through updateContentSizeWithTextureSize and mark the renderer dirty;
 * adaptRenderers then scales and centres the label before the next draw. The label is made in
 * initRenderer, which Widget::init calls, so the setters need an object that has been through
 * create().
 */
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
    _atlasRenderer = Label::create();
    _atlasRenderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addProtectedChild(_atlasRenderer, -1, -1);
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _stringValue = stringValue;
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // The label wants the first cell's character as a number: "0" gives 48, so the next cell
    // stands for 49, the code of "1".
    int first = startCharMap.empty() ? 0 : static_cast<int>(static_cast<signed char>(startCharMap[0]));
    _atlasRenderer->setCharMapFromFile(charMapFile, itemWidth, itemHeight, first);
    _atlasRenderer->setString(stringValue);
    updateContentSizeWithTextureSize(_atlasRenderer->getContentSize());
    // Set by hand because setContentSize returns early, without calling onSizeChanged, when the
    // size stays the same, as it does with a custom size.
    _rendererDirty = true;
}

void TextAtlas::setString(const std::string& value) {
    if (value == _atlasRenderer->getString()) return;
    _stringValue = value;
    _atlasRenderer->setString(value);
    updateContentSizeWithTextureSize(_atlasRenderer->getContentSize());
    _rendererDirty = true;
}

const std::string& TextAtlas::getString() const { return _atlasRenderer->getString(); }

ssize_t TextAtlas::getStringLength() const { return _atlasRenderer->getStringLength(); }

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    _rendererDirty = true;
}

void TextAtlas::adaptRenderers() {
    if (!_rendererDirty) return;
    scaleRendererToContentSize();
    _rendererDirty = false;
}

void TextAtlas::scaleRendererToContentSize() { fitRendererCentred(_atlasRenderer, _atlasRenderer->getContentSize()); }

Size TextAtlas::getVirtualRendererSize() const { return _atlasRenderer->getContentSize(); }

Node* TextAtlas::getVirtualRenderer() { return _atlasRenderer; }

Widget* TextAtlas::createCloneInstance() { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(Widget* widget) {
    auto* labelAtlas = dynamic_cast<TextAtlas*>(widget);
    if (!labelAtlas) return;
    // Going through setProperty fills the clone's own label from the model's stored values, so the
    // two widgets share no renderer.
    setProperty(labelAtlas->_stringValue, labelAtlas->_charMapFile, labelAtlas->_itemWidth, labelAtlas->_itemHeight,
                labelAtlas->_startCharMap);
}

}  // namespace quillon::ui
