#pragma once
// quillon::ui::AbstractCheckButton: the base of two-state buttons. A background box, a front
// cross shown while selected, and optional images for the pressed and disabled looks, all plain
// sprites scaled to the widget's size. Touchable from birth. Engine thread only.
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillon {
class Sprite;
class SpriteFrame;
}  // namespace quillon

namespace quillon::ui {

class AbstractCheckButton : public Widget {
public:
    ~AbstractCheckButton() override;

    bool isSelected() const { return _isSelected; }
    // Shows or hides the cross; reports nothing.
    void setSelected(bool selected);

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& backGround, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& backGroundSelected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& crossTextureName, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& backGroundDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(SpriteFrame* spriteFrame);
    void loadTextureBackGroundSelected(SpriteFrame* spriteFrame);
    void loadTextureFrontCross(SpriteFrame* spriteFrame);
    void loadTextureBackGroundDisabled(SpriteFrame* spriteFrame);
    void loadTextureFrontCrossDisabled(SpriteFrame* spriteFrame);

    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    AbstractCheckButton();
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType);
    virtual void notifySelectionChanged(bool selected) = 0;

    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void copySpecialProperties(Widget* model) override;

    // Scales the sprite to the widget's size (1 with ignore size on or an image without size) and
    // centres it; answers the scale it took.
    Vec2 fitCheckSprite(Sprite* sprite);

    Sprite* _backGroundBoxRenderer = nullptr;              // protected children
    Sprite* _backGroundSelectedBoxRenderer = nullptr;
    Sprite* _frontCrossRenderer = nullptr;
    Sprite* _backGroundBoxDisabledRenderer = nullptr;
    Sprite* _frontCrossDisabledRenderer = nullptr;
    bool _isSelected = true;
    bool _isBackgroundSelectedTextureLoaded = false;
    bool _isBackgroundDisabledTextureLoaded = false;
    bool _isFrontCrossDisabledTextureLoaded = false;
    TextureResType _backGroundTexType = TextureResType::LOCAL;
    TextureResType _backGroundSelectedTexType = TextureResType::LOCAL;
    TextureResType _frontCrossTexType = TextureResType::LOCAL;
    TextureResType _backGroundDisabledTexType = TextureResType::LOCAL;
    TextureResType _frontCrossDisabledTexType = TextureResType::LOCAL;
    float _zoomScale = 0.1f;
    float _backgroundTextureScaleX = 1.0f;
    float _backgroundTextureScaleY = 1.0f;
    bool _backGroundBoxRendererAdaptDirty = true;
    bool _backGroundSelectedBoxRendererAdaptDirty = true;
    bool _frontCrossRendererAdaptDirty = true;
    bool _backGroundBoxDisabledRendererAdaptDirty = true;
    bool _frontCrossDisabledRendererAdaptDirty = true;
    std::string _backGroundFileName;
    std::string _backGroundSelectedFileName;
    std::string _frontCrossFileName;
    std::string _backGroundDisabledFileName;
    std::string _frontCrossDisabledFileName;
};

}  // namespace quillon::ui
