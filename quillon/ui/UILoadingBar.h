#pragma once
// quillon::ui::LoadingBar: a percentage shown as a horizontal bar filling from the left or from
// the right. Sliced off, only the filled fraction of the image is drawn (mirrored when it fills
// from the right); sliced on, the whole image stretches over the filled width. It takes no
// touches and raises no events. Engine thread only.
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillon {
class SpriteFrame;
}

namespace quillon::ui {

class Scale9Sprite;

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT = 0, RIGHT = 1 };

    static LoadingBar* create();
    static Ref* createInstance();
    ~LoadingBar() override;

    std::string getDescription() const override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    // An empty name leaves the bar as it is.
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    void loadTexture(SpriteFrame* spriteFrame);
    // Clamped to [0, 100]; kept and shown by the next image load when the bar has no length yet.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void ignoreContentAdaptWithSize(bool ignore) override;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return _barRendererTextureSize; }

protected:
    friend struct quillon::CreateAccess;
    LoadingBar() = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void setupTexture();
    void updateFlippedX();
    void updateProgressBar();
    void updateSlicedBarSize();
    void barRendererScaleChangedWithSize();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
    float _totalLength = 0;
    Scale9Sprite* _barRenderer = nullptr;  // protected child
    TextureResType _renderBarTexType = TextureResType::LOCAL;
    Size _barRendererTextureSize;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    bool _barRendererAdaptDirty = true;
    std::string _textureFile;
};

}  // namespace quillon::ui
