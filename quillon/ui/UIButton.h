#pragma once
// quillon::ui::Button: the push button. Three state images (normal, pressed, disabled), each a
// nine-slice sprite, and an optional title label above them. While a touch is held inside it
// shows the pressed image or, without one, grows the normal image (and the title) by the zoom
// scale; disabled, it shows the disabled image or the normal one in gray. Touchable from birth.
// Engine thread only.
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillon {
class Label;
class SpriteFrame;
}  // namespace quillon

namespace quillon::ui {

class Scale9Sprite;

class Button : public Widget {
public:
    static Button* create();
    // Empty pressed or disabled names are allowed.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    ~Button() override;

    std::string getDescription() const override;

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    // An empty name empties that image (it is then not loaded).
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(SpriteFrame* normalSpriteFrame);
    void loadTexturePressed(SpriteFrame* pressedSpriteFrame);
    void loadTextureDisabled(SpriteFrame* disabledSpriteFrame);

    virtual void setScale9Enabled(bool enabled);

protected:
    virtual bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                      TextureResType texType);

public:
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormal(const Rect& capInsets);
    void setCapInsetsPressed(const Rect& capInsets);
    void setCapInsetsDisabled(const Rect& capInsets);

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // --- title (the label is made by the first title operation) ---
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // Truncated to whole points.
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return static_cast<float>(_fontSize); }
    // An existing file is a TrueType font, or a bitmap font when its name ends in ".fnt" (any
    // case); any other name is a system font.
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    Label* getTitleLabel() const { return _titleRenderer; }

    virtual Size getNormalTextureSize() const { return _normalTextureSize; }
    // The larger of the title's and the normal image's sizes, per axis.
    virtual Size getNormalSize() const;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void updateContentSize();
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    friend struct quillon::CreateAccess;
    Button();
    bool init() override;

    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void createTitleLabel();
    void placeTitle();
    void applyNormalTexture(bool loaded);
    void applyPressedTexture(bool loaded);
    void applyDisabledTexture(bool loaded);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    enum class FontType { SYSTEM = 0, TTF = 1, BMFONT = 2 };

    Scale9Sprite* _buttonNormalRenderer = nullptr;    // protected child
    Scale9Sprite* _buttonClickedRenderer = nullptr;   // protected child
    Scale9Sprite* _buttonDisabledRenderer = nullptr;  // protected child
    Label* _titleRenderer = nullptr;                  // protected child
    float _zoomScale = 0.1f;
    bool _prevIgnoreSize = true;
    bool _scale9Enabled = false;
    bool _pressedActionEnabled = false;
    Rect _capInsetsNormal;
    Rect _capInsetsPressed;
    Rect _capInsetsDisabled;
    Size _normalTextureSize;
    Size _pressedTextureSize;
    Size _disabledTextureSize;
    bool _normalTextureLoaded = false;
    bool _pressedTextureLoaded = false;
    bool _disabledTextureLoaded = false;
    bool _normalTextureAdaptDirty = true;
    bool _pressedTextureAdaptDirty = true;
    bool _disabledTextureAdaptDirty = true;
    std::string _normalFileName;
    std::string _clickedFileName;
    std::string _disabledFileName;
    TextureResType _normalTexType = TextureResType::LOCAL;
    TextureResType _pressedTexType = TextureResType::LOCAL;
    TextureResType _disabledTexType = TextureResType::LOCAL;
    int _fontSize = 10;
    FontType _type = FontType::SYSTEM;
    std::string _fontName;
};

}  // namespace quillon::ui
