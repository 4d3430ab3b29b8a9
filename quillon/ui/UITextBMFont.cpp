/*
 * Shows a string through one protected Label child that uses a bitmap font. Changing the font or
 * the text alters the label first, then reports its new size to the widget and marks the renderer
 * dirty; the scaling itself waits for adaptRenderers, which Widget::visit calls before drawing.
 * The label exists once initRenderer has run during init.
 */
#include "quillon/ui/UITextBMFont.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"

namespace quillon::ui {

namespace {

const ObjectFactory::TypeEntry textBMFontTypeEntry("TextBMFont", &TextBMFont::createInstance);

}  // namespace

TextBMFont::~TextBMFont() = default;

TextBMFont* TextBMFont::create() { return createAutoreleased<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* widget = create();
    if (widget) {
        widget->setFntFile(filename);
        widget->setString(text);
    }
    return widget;
}

Ref* TextBMFont::createInstance() { return TextBMFont::create(); }

std::string TextBMFont::getDescription() const { return "TextBMFont"; }

void TextBMFont::initRenderer() {
    _bmFontRenderer = Label::create();
    addProtectedChild(_bmFontRenderer, -1, -1);
}

void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) return;
    _fntFile = fileName;
    _bmFontRenderer->setBMFontFilePath(fileName, Vec2::ZERO);
    updateContentSizeWithTextureSize(_bmFontRenderer->getContentSize());
    // Needed even when the widget's size stays as it was, since the label's own size may have
    // changed and its scale depends on both.
    _rendererDirty = true;
}

void TextBMFont::setString(const std::string& value) {
    if (value == _bmFontRenderer->getString()) return;
    _stringValue = value;
    _bmFontRenderer->setString(value);
    updateContentSizeWithTextureSize(_bmFontRenderer->getContentSize());
    _rendererDirty = true;
}

const std::string& TextBMFont::getString() const { return _stringValue; }

ssize_t TextBMFont::getStringLength() const { return _bmFontRenderer->getStringLength(); }

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    _rendererDirty = true;
}

void TextBMFont::adaptRenderers() {
    if (!_rendererDirty) return;
    scaleRendererToContentSize();
    _rendererDirty = false;
}

// With a custom size of 200 by 50 and a label measuring 100 by 25, both scales become 2; a widget
// that ignores its custom size keeps scale 1.
void TextBMFont::scaleRendererToContentSize() { fitRendererCentred(_bmFontRenderer, _bmFontRenderer->getContentSize()); }

Size TextBMFont::getVirtualRendererSize() const { return _bmFontRenderer->getContentSize(); }

Node* TextBMFont::getVirtualRenderer() { return _bmFontRenderer; }

Widget* TextBMFont::createCloneInstance() { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(Widget* widget) {
    auto* labelBMFont = dynamic_cast<TextBMFont*>(widget);
    if (!labelBMFont) return;
    setFntFile(labelBMFont->_fntFile);
    setString(labelBMFont->_stringValue);
}

}  // namespace quillon::ui
