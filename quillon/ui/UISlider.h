#pragma once
// quillon::ui::Slider: a horizontal slider. A bar (track), a progress bar covering it from the
// left end up to the value, and a ball at the value that follows the finger. The value is a
// whole percent from 0 to the maximum (100 by default). Ball down, moves, ball up and cancel are
// reported to the listeners. Touchable from birth. Engine thread only.
#include <functional>
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillon {
class Sprite;
class SpriteFrame;
}  // namespace quillon

namespace quillon::ui {

class Scale9Sprite;

class Slider : public Widget {
public:
    enum class EventType { PERCENT_CHANGED = 0, BALL_DOWN = 1, BALL_UP = 2, BALL_CANCEL = 3 };
    using SEL_SlidPercentChangedEvent = void (Ref::*)(Ref*, int);
    using SliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Ref* createInstance();
    ~Slider() override;

    std::string getDescription() const override;

    // An empty name clears that image.
    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadBarTexture(SpriteFrame* spriteFrame);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(SpriteFrame* spriteFrame);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(SpriteFrame* spriteFrame);
    void loadSlidBallTexturePressed(SpriteFrame* spriteFrame);
    void loadSlidBallTextureDisabled(SpriteFrame* spriteFrame);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsetsBarRenderer(const Rect& capInsets);
    void setCapInsetsProgressBarRenderer(const Rect& capInsets);
    void ignoreContentAdaptWithSize(bool ignore) override;

    // Clamped to [0, maximum]; raises no event.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // A maximum of 0 or less leaves the value at 0 and the ball at the left end.
    void setMaxPercent(int percent) { _maxPercent = percent; }
    int getMaxPercent() const { return _maxPercent; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // Each event, in this order: the target's selector (with 0), the callback, the generic callback (with 0).
    void addEventListenerSlider(Ref* target, SEL_SlidPercentChangedEvent selector);
    void addEventListener(const SliderCallback& callback) { _eventCallback = callback; }

    // The ball's or the bar's rectangle.
    bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    void onTouchCancelled(Touch* touch, Event* unusedEvent) override;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    friend struct quillon::CreateAccess;
    Slider();
    bool init() override;

    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void setupBarTexture();
    void setupProgressBarTexture();
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    // The value at a world point (truncated by the callers); 0 for a bar without length.
    float getPercentWithBallPos(const Vec2& pt) const;
    void percentChangedEvent(EventType event);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Scale9Sprite* _barRenderer = nullptr;          // protected child
    Scale9Sprite* _progressBarRenderer = nullptr;  // protected child
    Size _barTextureSize;
    Size _progressBarTextureSize;
    Sprite* _slidBallNormalRenderer = nullptr;
    Sprite* _slidBallPressedRenderer = nullptr;
    Sprite* _slidBallDisabledRenderer = nullptr;
    Node* _slidBallRenderer = nullptr;  // protected child holding the three ball sprites
    float _barLength = 0;
    int _percent = 0;
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    float _zoomScale = 0.1f;
    float _sliderBallNormalTextureScaleX = 1.0f;
    float _sliderBallNormalTextureScaleY = 1.0f;
    bool _isSliderBallPressedTextureLoaded = false;
    bool _isSliderBallDisabledTexturedLoaded = false;
    Rect _capInsetsBarRenderer;
    Rect _capInsetsProgressBarRenderer;
    Ref* _sliderEventListener = nullptr;  // not retained
    SEL_SlidPercentChangedEvent _sliderEventSelector = nullptr;
    SliderCallback _eventCallback;
    TextureResType _barTexType = TextureResType::LOCAL;
    TextureResType _progressBarTexType = TextureResType::LOCAL;
    TextureResType _ballNTexType = TextureResType::LOCAL;
    TextureResType _ballPTexType = TextureResType::LOCAL;
    TextureResType _ballDTexType = TextureResType::LOCAL;
    bool _barRendererAdaptDirty = true;
    bool _progressBarRendererDirty = true;
    std::string _textureFile;
    std::string _progressBarTextureFile;
    std::string _slidBallNormalTextureFile;
    std::string _slidBallPressedTextureFile;
    std::string _slidBallDisabledTextureFile;
};

}  // namespace quillon::ui
