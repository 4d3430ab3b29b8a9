#pragma once
// quillon::ui::RichText: elements side by side on rows: text runs with their own font, size,
// colour and opacity, images, arbitrary nodes and line breaks. While the widget ignores its
// custom size every element stands on one row and the widget takes their size; with a custom
// size its width wraps the rows, cutting text runs after the last character that fits (never
// inside one). The renderers are rebuilt before the next draw after every change. Text with an
// address is a link: underlined in its colour, and a tap on it (press and release on the same
// piece, not taken over by a scrolling parent) reports the address. Engine thread only.
#include <functional>
#include <string>
#include <vector>

#include "quillon/base/QLVector.h"
#include "quillon/ui/UIWidget.h"

namespace quillon {
class DrawNode;
class EventListenerTouchOneByOne;
}  // namespace quillon

namespace quillon::ui {

class RichElement : public Ref {
public:
    enum class Type { TEXT = 0, IMAGE = 1, CUSTOM_NODE = 2, NEW_LINE = 3 };

    ~RichElement() override = default;
    bool init(int tag, const Color3B& color, uint8_t opacity);
    Type getType() const { return _type; }

    Type _type = Type::TEXT;
    int _tag = 0;
    Color3B _color;
    uint8_t _opacity = 255;

protected:
    RichElement() = default;
};

class RichElementText : public RichElement {
public:
    // A non-empty `url` makes the run a link.
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize, const std::string& url = "");
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize, const std::string& url = "");

    std::string _text;
    std::string _fontName;
    float _fontSize = 0;
    std::string _url;  // outside data: only ever handed to the open-URL handler

protected:
    friend struct quillon::CreateAccess;
    RichElementText() { _type = Type::TEXT; }
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);

    std::string _filePath;

protected:
    friend struct quillon::CreateAccess;
    RichElementImage() { _type = Type::IMAGE; }
};

class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, const Color3B& color, uint8_t opacity, Node* customNode);
    bool init(int tag, const Color3B& color, uint8_t opacity, Node* customNode);
    ~RichElementCustomNode() override;

    Node* _customNode = nullptr;  // retained

protected:
    friend struct quillon::CreateAccess;
    RichElementCustomNode() { _type = Type::CUSTOM_NODE; }
};

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity);

protected:
    friend struct quillon::CreateAccess;
    RichElementNewLine() { _type = Type::NEW_LINE; }
};

class RichText : public Widget {
public:
    using OpenUrlHandler = std::function<void(const std::string& url)>;
    // A link piece as laid out: its rectangle in the rich text's own space and its address.
    struct LinkArea {
        Rect rect;
        std::string url;
    };

    static RichText* create();
    ~RichText() override;

    std::string getDescription() const override;

    void pushBackElement(RichElement* element);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return _richElements; }
    void setVerticalSpace(float space) { _verticalSpace = space; _formatTextDirty = true; }
    float getVerticalSpace() const { return _verticalSpace; }
    void ignoreContentAdaptWithSize(bool ignore) override;
    // Rebuilds the renderers when something changed (also done before every draw).
    void formatText();
    bool isFormatTextDirty() const { return _formatTextDirty; }
    // Where a tapped link's address goes; without a handler, to the platform's URL opener when
    // an application runs (else nowhere).
    void setOpenUrlHandler(const OpenUrlHandler& handler) { _openUrlHandler = handler; }
    const std::vector<LinkArea>& getLinkAreas() const { return _linkAreas; }

protected:
    friend struct quillon::CreateAccess;
    RichText() = default;
    bool init() override;
    void initRenderer() override {}
    void adaptRenderers() override;

    void handleTextRenderer(const std::string& text, const std::string& fontName, float fontSize,
                            const Color3B& color, uint8_t opacity, const std::string& url);
    // Remembers a renderer of link text so the layout can underline it and make it tappable.
    void noteLinkRenderer(Node* renderer, const std::string& url, const Color3B& color, uint8_t opacity,
                          float fontSize);
    void layoutLinks();
    void openUrl(const std::string& url);
    ssize_t linkAreaAt(const Vec2& worldPoint, const Camera* camera) const;
    bool onLinkTouchBegan(Touch* touch);
    void onLinkTouchMoved(Touch* touch);
    void onLinkTouchEnded(Touch* touch);
    void onLinkTouchCancelled(Touch* touch);
    void handleImageRenderer(const std::string& filePath, const Color3B& color, uint8_t opacity);
    void handleCustomNodeRenderer(Node* renderer);
    void layoutRenderers();
    void addNewRow();
    void pushToCurrentRow(Node* renderer);

    bool _formatTextDirty = true;
    Vector<RichElement*> _richElements;
    std::vector<Vector<Node*>*> _elementRows;
    float _leftSpaceWidth = 0;
    float _verticalSpace = 0;

    struct PendingLink {
        Node* renderer;  // retained by the row it stands in until the layout adds it
        std::string url;
        Color4F color;
        float fontSize;
    };
    std::vector<PendingLink> _pendingLinks;
    std::vector<LinkArea> _linkAreas;
    DrawNode* _linkUnderlines = nullptr;                     // protected child while links exist
    EventListenerTouchOneByOne* _linkTouchListener = nullptr;  // retained; made with the first link
    OpenUrlHandler _openUrlHandler;
    LinkArea _pressedLink;
    bool _linkPressed = false;
};

}  // namespace quillon::ui
