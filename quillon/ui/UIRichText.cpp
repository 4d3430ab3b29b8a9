/*
 * Lays out a list of text, image, custom node and line-break elements as rows of child nodes.
 * Changes to the list only mark it dirty; formatText then rebuilds everything, first sorting
 * renderers into _elementRows and then positioning them in layoutRenderers. Depending on
 * _ignoreSize the result is a single unwrapped row or rows wrapped at _customSize.width, with
 * _leftSpaceWidth tracking the room left on the current row. Text with a URL is noted while the
 * rows are built, and becomes an underlined touch area once its position is known. A touch
 * listener tests touches against those areas and opens the URL on a tap.
 */
#include "quillon/ui/UIRichText.h"

#include <algorithm>
#include <cmath>

#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLDrawNode.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLTouch.h"
#include "quillon/base/QLUTF.h"
#include "quillon/platform/QLApplicationProtocol.h"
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
                                         const std::string& fontName, float fontSize, const std::string& url) {
    return createAutoreleased<RichElementText>(
        [&](RichElementText* e) { return e->init(tag, color, opacity, text, fontName, fontSize, url); });
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize, const std::string& url) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    _url = url;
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
    // The null test comes before the retain, so an element that fails here has taken no reference.
    if (!customNode || !RichElement::init(tag, color, opacity)) return false;
    _customNode = customNode;
    // The element keeps its own reference because each rebuild removes the node from the widget
    // and later adds the same node again. The destructor gives it back.
    _customNode->retain();
    return true;
}

RichElementCustomNode::~RichElementCustomNode() { QL_SAFE_RELEASE(_customNode); }

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    return createAutoreleased<RichElementNewLine>([&](RichElementNewLine* e) { return e->init(tag, color, opacity); });
}

RichText::~RichText() {
    // The listener's callbacks capture this object, so it is unregistered before the reference
    // taken in layoutLinks is released.
    if (_linkTouchListener) {
        _eventDispatcher->removeEventListener(_linkTouchListener);
        _linkTouchListener->release();
    }
    _richElements.clear();
    // The rows are plain heap objects owned by this class. layoutRenderers normally frees them;
    // this covers rows still left over.
    for (auto* row : _elementRows) delete row;
    _elementRows.clear();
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
    // The two modes build their rows differently, so switching needs a full rebuild and not just a
    // new size.
    _formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::adaptRenderers() { formatText(); }

// Rebuilds all renderers from the elements when something has changed, and otherwise returns at
// once. Old children, rows and link records go first, because the link records point at or
// describe renderers that are about to be replaced.
void RichText::formatText() {
    if (!_formatTextDirty) return;
    removeAllProtectedChildren();
    for (auto* row : _elementRows) delete row;
    _elementRows.clear();
    _pendingLinks.clear();
    _linkAreas.clear();
    // The underline node was a protected child and has just been removed, so layoutLinks must
    // create a new one.
    _linkUnderlines = nullptr;
    // Unwrapped mode: no widths are counted. A line break still opens a new row, but
    // layoutRenderers places the first row only.
    if (_ignoreSize) {
        addNewRow();
        for (auto* element : _richElements) {
            Node* elementRenderer = nullptr;
            switch (element->_type) {
                case RichElement::Type::TEXT: {
                    auto* text = static_cast<RichElementText*>(element);
                    elementRenderer = richTextMakeLabel(text->_text, text->_fontName, text->_fontSize);
                    if (elementRenderer && !text->_url.empty())
                        noteLinkRenderer(elementRenderer, text->_url, text->_color, text->_opacity, text->_fontSize);
                    break;
                }
                case RichElement::Type::IMAGE:
                    elementRenderer = Sprite::create(static_cast<RichElementImage*>(element)->_filePath);
                    break;
                case RichElement::Type::CUSTOM_NODE:
                    elementRenderer = static_cast<RichElementCustomNode*>(element)->_customNode;
                    break;
                case RichElement::Type::NEW_LINE: addNewRow(); break;
            }
            // A line break, or a renderer that could not be created, leaves this null and adds
            // nothing to the row.
            if (elementRenderer) {
                elementRenderer->setColor(element->_color);
                elementRenderer->setOpacity(element->_opacity);
                pushToCurrentRow(elementRenderer);
            }
        }
    } else {
        // Wrapped mode: the first row is opened here so that _leftSpaceWidth starts at the full
        // width before any element is charged against it.
        addNewRow();
        for (auto* element : _richElements) {
            switch (element->_type) {
                case RichElement::Type::TEXT: {
                    auto* text = static_cast<RichElementText*>(element);
                    handleTextRenderer(text->_text, text->_fontName, text->_fontSize, text->_color, text->_opacity,
                                       text->_url);
                    break;
                }
                case RichElement::Type::IMAGE: {
                    auto* image = static_cast<RichElementImage*>(element);
                    handleImageRenderer(image->_filePath, image->_color, image->_opacity);
                    break;
                }
                case RichElement::Type::CUSTOM_NODE:
                    handleCustomNodeRenderer(static_cast<RichElementCustomNode*>(element)->_customNode);
                    break;
                case RichElement::Type::NEW_LINE: addNewRow(); break;
            }
        }
    }
    layoutRenderers();
    _formatTextDirty = false;
}

void RichText::handleTextRenderer(const std::string& textToPlace, const std::string& fontName, float fontSize,
                                  const Color3B& color, uint8_t opacity, const std::string& url) {
    // Each pass places what fits on the current row; the rest continues on a new row (a loop,
    // not recursion, so a long text in a narrow row cannot exhaust the stack).
    std::string text = textToPlace;
    for (;;) {
    Label* textRenderer = richTextMakeLabel(text, fontName, fontSize);
    if (!textRenderer) return;
    float textRendererWidth = textRenderer->getContentSize().width;
    // The run is charged to the row before it is known to fit; a negative result is the amount by
    // which it overflows.
    _leftSpaceWidth -= textRendererWidth;
    if (_leftSpaceWidth >= 0.0f) {
        textRenderer->setColor(color);
        textRenderer->setOpacity(opacity);
        pushToCurrentRow(textRenderer);
        if (!url.empty()) noteLinkRenderer(textRenderer, url, color, opacity, fontSize);
        return;
    }
    int stringLength = StringUtils::countUTF8Characters(text);
    if (stringLength == 0) {
        // Nothing to cut (the empty rest of a split): it stands on the row as it is.
        textRenderer->setColor(color);
        textRenderer->setOpacity(opacity);
        pushToCurrentRow(textRenderer);
        return;
    }
    float available = _leftSpaceWidth + textRendererWidth;  // the width free before this run
    // The overflowing share of the run serves as a first guess for the cut. With 150 free and 30
    // characters measuring 300, the space left is -150, the share 0.5 and the guess 15 characters.
    // A run of zero width counts as fully overflowing, which avoids a division by zero.
    float overstepPercent = textRendererWidth > 0 ? (-_leftSpaceWidth) / textRendererWidth : 1.0f;
    // A row already overfilled by a wide image or node gives a negative estimate: it starts at 0
    // instead, so the one-character rule applies.
    int leftLength = static_cast<int>(stringLength * (1.0f - overstepPercent));
    leftLength = std::max(0, std::min(leftLength, stringLength));
    // Measures a prefix by setting it on the label already made. Lengths are in UTF-8 characters,
    // not bytes, so a cut never falls inside a multi-byte character.
    auto measure = [&](int length) {
        textRenderer->setString(Helper::getSubStringOfUTF8String(text, 0, static_cast<std::string::size_type>(length)));
        return textRenderer->getContentSize().width;
    };
    float width = measure(leftLength);
    // The guess assumes characters of equal width, so it is corrected by measuring: shortened one
    // character at a time while too wide, or lengthened until one too many is found and taken
    // back. An exact fit needs neither.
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
    // A separate label is made for the part that stays; the measuring label is not placed on a
    // row.
    Label* leftRenderer = richTextMakeLabel(leftWords, fontName, fontSize);
    if (leftRenderer) {
        leftRenderer->setColor(color);
        leftRenderer->setOpacity(opacity);
        pushToCurrentRow(leftRenderer);
        if (!url.empty()) noteLinkRenderer(leftRenderer, url, color, opacity, fontSize);
    }
    // Resets the free width to the whole row, so the negative value from this pass does not carry
    // over into the next.
    addNewRow();
    text = cutWords;
    }
}

// In wrapped mode an image is placed like a custom node, with the element's colour and opacity
// left unapplied. An image that cannot be created is skipped.
void RichText::handleImageRenderer(const std::string& filePath, const Color3B& /*color*/, uint8_t /*opacity*/) {
    Sprite* imageRenderer = Sprite::create(filePath);
    if (imageRenderer) handleCustomNodeRenderer(imageRenderer);
}

// A node cannot be split, so one that does not fit moves whole to a new row. With 60 left of 200,
// a node 100 wide gives -40, opens a row and leaves 100 there. A node wider than a full row is
// still placed and leaves the space negative, so the next element with any width wraps.
void RichText::handleCustomNodeRenderer(Node* renderer) {
    Size imgSize = renderer->getContentSize();
    _leftSpaceWidth -= imgSize.width;
    if (_leftSpaceWidth < 0.0f) {
        addNewRow();
        pushToCurrentRow(renderer);
        _leftSpaceWidth -= imgSize.width;
    } else {
        pushToCurrentRow(renderer);
    }
}

void RichText::addNewRow() {
    _leftSpaceWidth = _customSize.width;
    // Owned by _elementRows as a raw pointer, so whoever clears the list must delete the rows
    // first.
    _elementRows.push_back(new Vector<Node*>());
}

void RichText::pushToCurrentRow(Node* renderer) {
    if (_elementRows.empty()) return;
    _elementRows.back()->pushBack(renderer);
}

// Gives the renderers their positions, adds them as children, turns noted links into touch areas
// and frees the rows. Anchors are set to the bottom left corner, so a position is also the corner
// of the area covered.
void RichText::layoutRenderers() {
    if (_ignoreSize) {
        float newContentSizeWidth = 0, newContentSizeHeight = 0;
        Vector<Node*>* row = _elementRows.empty() ? nullptr : _elementRows.front();
        float nextPosX = 0;
        if (row) {
            for (auto* l : *row) {
                l->setAnchorPoint(Vec2::ZERO);
                l->setPosition(nextPosX, 0);
                addProtectedChild(l, 1);
                Size iSize = l->getContentSize();
                newContentSizeWidth += iSize.width;
                // The row is as tall as its tallest piece and as wide as the sum of its pieces.
                newContentSizeHeight = std::max(newContentSizeHeight, iSize.height);
                nextPosX += iSize.width;
            }
        }
        setContentSize(Size(newContentSizeWidth, newContentSizeHeight));
    } else {
        std::vector<float> maxHeights(_elementRows.size(), 0.0f);
        // Heights are collected beforehand, because a row's bottom edge depends on its tallest
        // piece, which may come last.
        for (size_t i = 0; i < _elementRows.size(); ++i)
            for (auto* l : *_elementRows[i]) maxHeights[i] = std::max(l->getContentSize().height, maxHeights[i]);
        float nextPosY = _customSize.height;
        for (size_t i = 0; i < _elementRows.size(); ++i) {
            // Rows are stacked downwards from the top edge, with the spacing taken off before the
            // first row too. In a height of 100, rows 20 and 30 high with a spacing of 5 start at
            // y 75 and 40.
            nextPosY -= (maxHeights[i] + _verticalSpace);
            float nextPosX = 0;
            for (auto* l : *_elementRows[i]) {
                l->setAnchorPoint(Vec2::ZERO);
                l->setPosition(nextPosX, nextPosY);
                addProtectedChild(l, 1);
                nextPosX += l->getContentSize().width;
            }
        }
    }
    layoutLinks();  // while the rows still hold the renderers
    for (auto* row : _elementRows) delete row;
    _elementRows.clear();
    if (_ignoreSize) setContentSize(getVirtualRendererSize());
    else setContentSize(_customSize);
    updateContentSizeWithTextureSize(_contentSize);
}

// --- links ---

void RichText::noteLinkRenderer(Node* renderer, const std::string& url, const Color3B& color, uint8_t opacity,
                                float fontSize) {
    // The position is not known yet, so just the renderer and its style are noted. The pointer
    // takes no reference here, which is why the list is emptied as soon as the layout has used it.
    _pendingLinks.push_back(PendingLink{renderer, url, Color4F(Color4B(color.r, color.g, color.b, opacity)), fontSize});
}

void RichText::layoutLinks() {
    for (const PendingLink& link : _pendingLinks) {
        // Only pieces that were placed count (rows after the first stay hidden on one row).
        if (link.renderer->getParent() != this) continue;
        // Valid as a rectangle because layoutRenderers set the anchor to the bottom left. A link
        // wrapped over several rows gets one area for each piece.
        const Rect rect(link.renderer->getPosition(), link.renderer->getContentSize());
        _linkAreas.push_back(LinkArea{rect, link.url});
        if (!_linkUnderlines) {
            // Created at the first placed link and shared by the rest; order 2 draws it above the
            // text, which has order 1.
            _linkUnderlines = DrawNode::create();
            addProtectedChild(_linkUnderlines, 2);
        }
        // A line a tenth of the size above the piece's bottom, below the baseline.
        const float thickness = std::max(1.0f, std::round(link.fontSize / 16));
        const float y = rect.origin.y + std::max(1.0f, std::round(link.fontSize / 10));
        const Vec2 corners[4] = {Vec2(rect.getMinX(), y), Vec2(rect.getMaxX(), y), Vec2(rect.getMaxX(), y + thickness),
                                 Vec2(rect.getMinX(), y + thickness)};
        _linkUnderlines->drawPolygon(corners, 4, link.color, 0, link.color);
    }
    _pendingLinks.clear();
    // The listener is made once and then kept across rebuilds. It looks up _linkAreas at the time
    // of a touch, so new areas need no new registration, and with none left it claims nothing.
    if (!_linkAreas.empty() && !_linkTouchListener) {
        // Its own listener, claiming only touches that begin on a link: the widget's own touch
        // setting and whatever lies under the rest of the text stay as they were.
        _linkTouchListener = EventListenerTouchOneByOne::create();
        // Keeps the pointer valid for the destructor, which unregisters the listener through it.
        _linkTouchListener->retain();
        _linkTouchListener->setSwallowTouches(true);
        _linkTouchListener->onTouchBegan = [this](Touch* t, Event*) { return onLinkTouchBegan(t); };
        _linkTouchListener->onTouchMoved = [this](Touch* t, Event*) { onLinkTouchMoved(t); };
        _linkTouchListener->onTouchEnded = [this](Touch* t, Event*) { onLinkTouchEnded(t); };
        _linkTouchListener->onTouchCancelled = [this](Touch* t, Event*) { onLinkTouchCancelled(t); };
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_linkTouchListener, this);
    }
}

// Returns the index of the first area under the point, or -1. Areas are stored in the widget's own
// coordinates and the transform is taken afresh on each call, so they stay correct when the widget
// moves.
ssize_t RichText::linkAreaAt(const Vec2& worldPoint, const Camera* camera) const {
    const Mat4 worldToNode = getWorldToNodeTransform();
    for (size_t i = 0; i < _linkAreas.size(); ++i)
        if (isScreenPointInRect(worldPoint, camera, worldToNode, _linkAreas[i].rect, nullptr)) return static_cast<ssize_t>(i);
    return -1;
}

bool RichText::onLinkTouchBegan(Touch* touch) {
    _linkPressed = false;
    // Returning false leaves the touch to others, so a hidden or disabled text, or one under a
    // hidden or disabled ancestor, does not swallow it.
    if (!isVisible() || !isEnabled() || !isAncestorsEnabled() || !isAncestorsVisible(this)) return false;
    const Vec2 point = touch->getLocation();
    const Camera* camera = Camera::getVisitingCamera();
    const ssize_t index = linkAreaAt(point, camera);
    // A link scrolled out of its clipping parent still has an area, so the point must also lie in
    // the visible part.
    if (index < 0 || !isClippingParentContainsPoint(point)) return false;
    // A copy rather than the index, since a rebuild during the press replaces _linkAreas.
    _pressedLink = _linkAreas[static_cast<size_t>(index)];
    _linkPressed = true;
    // Kept so that the release is tested through the same camera as the press.
    _hittedByCamera = camera;
    _touchBeganPosition = point;
    // The press is this widget's: a scrolling parent sees it and may take a drag over (which
    // clears the highlight, and with it the tap).
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void RichText::onLinkTouchMoved(Touch* touch) {
    _touchMovePosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
}

void RichText::onLinkTouchEnded(Touch* touch) {
    _touchEndPosition = touch->getLocation();
    retain();  // the handler may take the text out of the scene
    // Comes before the highlight is read, so a parent that takes the gesture over at this point
    // can still cancel the tap.
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // A tap needs a live press, a highlight that is still set and a release inside the same area.
    // Releasing on another piece of the same wrapped link does not count.
    const bool tapped = _linkPressed && _highlight &&
                        isScreenPointInRect(_touchEndPosition, _hittedByCamera, getWorldToNodeTransform(),
                                            _pressedLink.rect, nullptr);
    setHighlighted(false);
    _linkPressed = false;
    // The press state is already cleared, so the handler may start or change things without
    // meeting a half-finished touch. The result was stored before setHighlighted(false) cleared
    // the highlight.
    if (tapped) openUrl(_pressedLink.url);
    release();
}

// Ends the press in the same way as a release but without opening the URL.
void RichText::onLinkTouchCancelled(Touch* touch) {
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    _linkPressed = false;
}

// An installed handler replaces the default entirely. Without one the URL goes to the platform
// application, and if none exists nothing happens.
void RichText::openUrl(const std::string& url) {
    if (_openUrlHandler) {
        const OpenUrlHandler handler = _openUrlHandler;  // the handler may replace itself
        handler(url);
        return;
    }
    if (auto* application = ApplicationProtocol::getInstanceIfExists()) application->openURL(url);
}

}  // namespace quillon::ui
