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
    _labelBMFontRenderer = Label::create();
    addProtectedChild(_labelBMFontRenderer, -1, -1);
}

void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) return;
    _fntFileName = fileName;
    _labelBMFontRenderer->setBMFontFilePath(fileName, Vec2::ZERO);
    updateContentSizeWithTextureSize(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::setString(const std::string& value) {
    if (value == _labelBMFontRenderer->getString()) return;
    _stringValue = value;
    _labelBMFontRenderer->setString(value);
    updateContentSizeWithTextureSize(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

const std::string& TextBMFont::getString() const { return _stringValue; }

ssize_t TextBMFont::getStringLength() const { return _labelBMFontRenderer->getStringLength(); }

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::adaptRenderers() {
    if (!_labelBMFontRendererAdaptDirty) return;
    fitRendererCentred(_labelBMFontRenderer, _labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = false;
}

Size TextBMFont::getVirtualRendererSize() const { return _labelBMFontRenderer->getContentSize(); }

Node* TextBMFont::getVirtualRenderer() { return _labelBMFontRenderer; }

Widget* TextBMFont::createCloneInstance() { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(Widget* widget) {
    auto* labelBMFont = dynamic_cast<TextBMFont*>(widget);
    if (!labelBMFont) return;
    setFntFile(labelBMFont->_fntFileName);
    setString(labelBMFont->_stringValue);
}

}  // namespace quillon::ui
