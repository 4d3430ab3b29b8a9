#pragma once
// quillon::ui::Text: a widget showing one string through a label, in a platform font by name or
// a TrueType font file (a name counts as a file exactly when the file utilities find it), with
// an optional fixed text area, alignments, colour and the label's effects, and an optional
// enlargement while pressed. Engine thread only.
#include "quillon/2d/QLLabel.h"
#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

class Text : public Widget {
public:
    enum class FontKind { SYSTEM = 0, TTF = 1 };

    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);
    static Ref* createInstance();
    ~Text() override;

    // "Label", as the editor data names it.
    std::string getDescription() const override;

    void setString(const std::string& text);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    FontKind getType() const { return _fontKind; }

    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }

    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;

    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0);
    // Only a TrueType text glows.
    void enableGlow(const Color4B& glowColor);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void disableEffect();
    bool isShadowEnabled() const;
    Size getShadowOffset() const;
    float getShadowBlurRadius() const;
    Color4B getShadowColor() const;
    int getOutlineSize() const;
    LabelEffect getLabelEffectType() const;
    Color4B getEffectColor() const;

    // The label's size without the widget's fixed size.
    virtual Size getUnconstrainedSize();
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabelRenderer() const { return _labelRenderer; }
    bool isLabelRendererDirty() const { return _labelRendererDirty; }

protected:
    friend struct quillon::CreateAccess;
    Text() = default;
    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override {}
    void onSizeChanged() override;
    void adaptRenderers() override;
    void scaleLabelToContentSize();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    bool _touchScaleChangeEnabled = false;
    float _normalScaleX = 1.0f;
    float _normalScaleY = 1.0f;
    std::string _fontName = "Thonburi";
    float _fontSize = 10;
    float _pressedScaleOffset = 0.5f;
    Label* _labelRenderer = nullptr;  // protected child
    bool _labelRendererDirty = true;
    FontKind _fontKind = FontKind::SYSTEM;
};

}  // namespace quillon::ui
