#include "quillon/ui/UIRichText.h"

#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLUTF.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/ui/UIHelper.h"

namespace quillon::ui {

namespace {

// A TrueType label when the font name is a file, else a platform-font one.
Label* richTextMakeLabel(const std::string& text, const std::string& fontName, float fontSize) {
    if (FileUtils::getInstance()->isFileExist(fontName))
        return Label::createWithTTF(text, fontName, fontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    return Label::createWithSystemFont(text, fontName, fontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

}  // namespace

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    return createAutoreleased<RichElementText>(
        [&](RichElementText* e) { return e->init(tag, color, opacity, text, fontName, fontSize); });
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath) {
    return createAutoreleased<RichElementImage>([&](RichElementImage* e) { return e->init(tag, color, opacity, filePath); });
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _filePath = filePath;
    return true;
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    return createAutoreleased<RichElementCustomNode>(
        [&](RichElementCustomNode* e) { return e->init(tag, color, opacity, customNode); });
}

bool RichElementCustomNode::init(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    if (!customNode || !RichElement::init(tag, color, opacity)) return false;
    _customNode = customNode;
    _customNode->retain();
    return true;
}

RichElementCustomNode::~RichElementCustomNode() { QL_SAFE_RELEASE(_customNode); }

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    return createAutoreleased<RichElementNewLine>([&](RichElementNewLine* e) { return e->init(tag, color, opacity); });
}

RichText::~RichText() {
    _richElements.clear();
    for (auto* row : _elementRenders) delete row;
    _elementRenders.clear();
}

RichText* RichText::create() { return createAutoreleased<RichText>(); }

bool RichText::init() { return Widget::init(); }

std::string RichText::getDescription() const { return "RichText"; }

void RichText::pushBackElement(RichElement* element) {
    _richElements.pushBack(element);
    _formatTextDirty = true;
}

void RichText::removeElement(RichElement* element) {
    _richElements.eraseObject(element);
    _formatTextDirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize == ignore) return;
    _formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::adaptRenderers() { formatText(); }

void RichText::formatText() {
    if (!_formatTextDirty) return;
    removeAllProtectedChildren();
    for (auto* row : _elementRenders) delete row;
    _elementRenders.clear();
    if (_ignoreSize) {
        addNewLine();
        for (auto* element : _richElements) {
            Node* elementRenderer = nullptr;
            switch (element->_type) {
                case RichElement::Type::TEXT: {
                    auto* text = static_cast<RichElementText*>(element);
                    elementRenderer = richTextMakeLabel(text->_text, text->_fontName, text->_fontSize);
                    break;
                }
                case RichElement::Type::IMAGE:
                    elementRenderer = Sprite::create(static_cast<RichElementImage*>(element)->_filePath);
                    break;
                case RichElement::Type::CUSTOM_NODE:
                    elementRenderer = static_cast<RichElementCustomNode*>(element)->_customNode;
                    break;
                case RichElement::Type::NEW_LINE: addNewLine(); break;
            }
            if (elementRenderer) {
                elementRenderer->setColor(element->_color);
                elementRenderer->setOpacity(element->_opacity);
                pushToContainer(elementRenderer);
            }
        }
    } else {
        addNewLine();
        for (auto* element : _richElements) {
            switch (element->_type) {
                case RichElement::Type::TEXT: {
                    auto* text = static_cast<RichElementText*>(element);
                    handleTextRenderer(text->_text, text->_fontName, text->_fontSize, text->_color, text->_opacity);
                    break;
                }
                case RichElement::Type::IMAGE: {
                    auto* image = static_cast<RichElementImage*>(element);
                    handleImageRenderer(image->_filePath, image->_color, image->_opacity);
                    break;
                }
                case RichElement::Type::CUSTOM_NODE:
                    handleCustomRenderer(static_cast<RichElementCustomNode*>(element)->_customNode);
                    break;
                case RichElement::Type::NEW_LINE: addNewLine(); break;
            }
        }
    }
    formatRenderers();
    _formatTextDirty = false;
}

void RichText::handleTextRenderer(const std::string& textToPlace, const std::string& fontName, float fontSize,
                                  const Color3B& color, uint8_t opacity) {
    // Each pass places what fits on the current row; the rest continues on a new row (a loop,
    // not recursion, so a long text in a narrow row cannot exhaust the stack).
    std::string text = textToPlace;
    for (;;) {
    Label* textRenderer = richTextMakeLabel(text, fontName, fontSize);
    if (!textRenderer) return;
    float textRendererWidth = textRenderer->getContentSize().width;
    _leftSpaceWidth -= textRendererWidth;
    if (_leftSpaceWidth >= 0.0f) {
        textRenderer->setColor(color);
        textRenderer->setOpacity(opacity);
        pushToContainer(textRenderer);
        return;
    }
    int stringLength = StringUtils::countUTF8Characters(text);
    if (stringLength == 0) {
        // Nothing to cut (the empty rest of a split): it stands on the row as it is.
        textRenderer->setColor(color);
        textRenderer->setOpacity(opacity);
        pushToContainer(textRenderer);
        return;
    }
    float available = _leftSpaceWidth + textRendererWidth;  // the width free before this run
    float overstepPercent = textRendererWidth > 0 ? (-_leftSpaceWidth) / textRendererWidth : 1.0f;
    // A row already overfilled by a wide image or node gives a negative estimate: it starts at 0
    // instead, so the one-character rule applies.
    int leftLength = static_cast<int>(stringLength * (1.0f - overstepPercent));
    leftLength = std::max(0, std::min(leftLength, stringLength));
    auto measure = [&](int length) {
        textRenderer->setString(Helper::getSubStringOfUTF8String(text, 0, static_cast<std::string::size_type>(length)));
        return textRenderer->getContentSize().width;
    };
    float width = measure(leftLength);
    if (width > available) {
        while (width > available && leftLength > 0) {
            --leftLength;
            width = measure(leftLength);
        }
    } else if (width < available) {
        while (leftLength < stringLength) {
            ++leftLength;
            width = measure(leftLength);
            if (width > available) {
                --leftLength;
                break;
            }
        }
    }
    // At least one character stays on the row, even when it alone overflows it.
    if (leftLength <= 0) leftLength = 1;
    std::string leftWords = Helper::getSubStringOfUTF8String(text, 0, static_cast<std::string::size_type>(leftLength));
    std::string cutWords = Helper::getSubStringOfUTF8String(text, static_cast<std::string::size_type>(leftLength),
                                                            static_cast<std::string::size_type>(stringLength - leftLength));
    Label* leftRenderer = richTextMakeLabel(leftWords, fontName, fontSize);
    if (leftRenderer) {
        leftRenderer->setColor(color);
        leftRenderer->setOpacity(opacity);
        pushToContainer(leftRenderer);
    }
    addNewLine();
    text = cutWords;
    }
}

void RichText::handleImageRenderer(const std::string& filePath, const Color3B& /*color*/, uint8_t /*opacity*/) {
    Sprite* imageRenderer = Sprite::create(filePath);
    if (imageRenderer) handleCustomRenderer(imageRenderer);
}

void RichText::handleCustomRenderer(Node* renderer) {
    Size imgSize = renderer->getContentSize();
    _leftSpaceWidth -= imgSize.width;
    if (_leftSpaceWidth < 0.0f) {
        addNewLine();
        pushToContainer(renderer);
        _leftSpaceWidth -= imgSize.width;
    } else {
        pushToContainer(renderer);
    }
}

void RichText::addNewLine() {
    _leftSpaceWidth = _customSize.width;
    _elementRenders.push_back(new Vector<Node*>());
}

void RichText::pushToContainer(Node* renderer) {
    if (_elementRenders.empty()) return;
    _elementRenders.back()->pushBack(renderer);
}

void RichText::formatRenderers() {
    if (_ignoreSize) {
        float newContentSizeWidth = 0, newContentSizeHeight = 0;
        Vector<Node*>* row = _elementRenders.empty() ? nullptr : _elementRenders.front();
        float nextPosX = 0;
        if (row) {
            for (auto* l : *row) {
                l->setAnchorPoint(Vec2::ZERO);
                l->setPosition(nextPosX, 0);
                addProtectedChild(l, 1);
                Size iSize = l->getContentSize();
                newContentSizeWidth += iSize.width;
                newContentSizeHeight = std::max(newContentSizeHeight, iSize.height);
                nextPosX += iSize.width;
            }
        }
        setContentSize(Size(newContentSizeWidth, newContentSizeHeight));
    } else {
        std::vector<float> maxHeights(_elementRenders.size(), 0.0f);
        for (size_t i = 0; i < _elementRenders.size(); ++i)
            for (auto* l : *_elementRenders[i]) maxHeights[i] = std::max(l->getContentSize().height, maxHeights[i]);
        float nextPosY = _customSize.height;
        for (size_t i = 0; i < _elementRenders.size(); ++i) {
            nextPosY -= (maxHeights[i] + _verticalSpace);
            float nextPosX = 0;
            for (auto* l : *_elementRenders[i]) {
                l->setAnchorPoint(Vec2::ZERO);
                l->setPosition(nextPosX, nextPosY);
                addProtectedChild(l, 1);
                nextPosX += l->getContentSize().width;
            }
        }
    }
    for (auto* row : _elementRenders) delete row;
    _elementRenders.clear();
    if (_ignoreSize) setContentSize(getVirtualRendererSize());
    else setContentSize(_customSize);
    updateContentSizeWithTextureSize(_contentSize);
}

}  // namespace quillon::ui
