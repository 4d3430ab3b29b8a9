#pragma once
// quillon::ui::Widget: the base of every UI widget. A widget is a protected node that keeps the
// nodes it draws with (sprites, nine-slice sprites, labels) as protected children, so they never
// show among the children user code adds. It adds a size model (a custom size, sizes that follow
// the drawing node, sizes and positions as fractions of the parent), a normal / highlighted /
// disabled look shown through three hooks, flipping by mirrored scale, one layout parameter per
// layout kind, single-touch handling with hit testing through the visiting camera and every
// clipping layout above it, keyboard focus, user callbacks, and cloning of a widget tree.
//
// Setters only mark renderers dirty; `adaptRenderers` fits them once per visit. Engine thread
// only.
#include <functional>
#include <string>

#include "quillon/2d/QLProtectedNode.h"
#include "quillon/base/QLMap.h"
#include "quillon/ui/UILayoutParameter.h"

namespace quillon {
class Camera;
class EventListenerTouchOneByOne;
class GLProgramState;
class Touch;
class Event;
}  // namespace quillon

namespace quillon::ui {

class LayoutComponent;
class Scale9Sprite;

class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class FocusDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    enum class PositionType { ABSOLUTE = 0, PERCENT = 1 };
    enum class SizeType { ABSOLUTE = 0, PERCENT = 1 };
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    // Loads an image file or a sprite frame (by `type`) into a nine-slice renderer.
    static void loadTextureIntoRenderer(Scale9Sprite* renderer, const std::string& name, TextureResType type);
    enum class BrightStyle { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };

    using WidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using WidgetClickCallback = std::function<void(Ref*)>;
    using WidgetEventCallback = std::function<void(Ref*, int)>;

    static Widget* create();
    ~Widget() override;

    std::string getDescription() const override;

    // --- visual state ---
    // Enabling always shows the normal look again; disabling shows the disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    bool isHighlighted() const { return _highlight; }
    void setHighlighted(bool highlight);

    // --- touches (a swallowing one-by-one listener while touch is enabled) ---
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    bool isSwallowingTouches() const;
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // Each replaces the stored function; an empty one clears it.
    void addTouchEventListener(const WidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const WidgetClickCallback& callback) { _clickEventListener = callback; }
    virtual void addGenericEventListener(const WidgetEventCallback& callback) { _widgetEventCallback = callback; }

    // --- flipping and scale: a flipped axis stores a negated scale, the getters undo it ---
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    float getScaleX() const override;
    float getScaleY() const override;
    // Reports "scaleX should be equal to scaleY." when they differ and answers the X scale.
    float getScale() const override;

    // --- size and position ---
    void setPosition(const Vec2& pos) override;
    using Node::setPosition;
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    void setContentSize(const Size& contentSize) override;
    virtual void setSize(const Size& size) { setContentSize(size); }
    virtual void setSizePercent(const Vec2& percent);
    virtual const Size& getSize() const { return getContentSize(); }
    const Vec2& getSizePercent() const { return _sizePercent; }
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    const Size& getCustomSize() const { return _customSize; }
    void setUnifiedSizeEnabled(bool enabled) { _unifySize = enabled; }
    bool isUnifiedSizeEnabled() const { return _unifySize; }
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);
    void setUsingLayoutComponent(bool enabled) { _usingLayoutComponent = enabled; }
    bool isUsingLayoutComponent() const { return _usingLayoutComponent; }
    LayoutComponent* getOrCreateLayoutComponent();
    // The widget's rectangle in its parent's space.
    float getLeftEdge() const;
    float getBottomEdge() const;
    float getRightEdge() const;
    float getTopEdge() const;
    Widget* getWidgetParent();

    // --- touch handling ---
    // The world point cast through the camera lies inside (0, 0, width, height); false without
    // a camera or for an empty widget.
    virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const;
    // The touch began inside the widget's rectangle (through `camera`) and inside every clipping
    // layout above it; claims the touch and shows the pressed look.
    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent);
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent);
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent);
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent);
    // The point lies inside every clipping layout above this widget (searched afresh each call).
    bool isClippingParentContainsPoint(const Vec2& pt);
    bool isAncestorsEnabled();
    bool isAncestorsVisible(Node* node);
    Widget* getAncestorWidget(Node* node);
    const Vec2& getTouchBeganPoint() const { return _touchBeganPosition; }
    bool isAffectedByClipping() const { return _affectByClipping; }

    // --- layout parameters: one per layout kind, the last one set is current ---
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const override;

    // --- content adapting ---
    // On: the content size follows the drawing node's size; the custom size stays stored.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }

    // --- drawing ---
    virtual Node* getVirtualRenderer() { return this; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void onEnter() override;
    void onExit() override;
    GLProgramState* getNormalProgramState() const;
    GLProgramState* getGrayProgramState() const;

    // --- tags ---
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

    // --- editor callbacks: kept for the scene loader, which binds them by name ---
    void setCallbackName(const std::string& callbackName) { _callbackName = callbackName; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& callbackType) { _callbackType = callbackType; }
    const std::string& getCallbackType() const { return _callbackType; }

    // --- focus ---
    bool isFocused() const { return _focused; }
    // Setting makes this the focused widget; clearing leaves the class-wide pointer.
    void setFocused(bool focus);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enable) { _focusEnabled = enable; }
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    void requestFocus();
    static Widget* getFocusedWidget() { return _focusedWidget; }
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    // Called on both widgets of a focus move; init binds it to handleFocusChange.
    std::function<void(Widget*, Widget*)> onFocusChanged;
    // Lets the application choose the next focused widget.
    std::function<Widget*(FocusDirection)> onNextFocusedWidget;

    // --- touches handed up: containers override interceptTouchEvent ---
    // Hands a phase to the parent widget.
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // --- cloning ---
    Widget* clone();

protected:
    friend struct quillon::CreateAccess;
    Widget();
    bool init() override;

    virtual void onSizeChanged();
    virtual void initRenderer() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void pushDownEvent();
    void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    virtual void adaptRenderers() {}
    void updateContentSizeWithTextureSize(const Size& size);
    // The scale9 switch of widgets drawn through nine-slice sprites: on, it remembers the
    // ignore-size setting in `remembered` and stops ignoring the custom size; off, it puts the
    // remembered setting back.
    void switchIgnoreSizeForScale9(bool scale9Enabled, bool& remembered);
    // Scales `renderer` so that an image of `imageSize` fills `size`; an image without size gets
    // scale 1 and false.
    static bool scaleRendererToSize(Node* renderer, const Size& size, const Size& imageSize);
    // Fits a renderer to the widget and centres it: scale 1 while ignoring the custom size, else
    // scaled to it; false (scale 1, left in place) for an image without size under a custom size.
    bool fitRendererCentred(Node* renderer, const Size& imageSize);
    // Sets colour and opacity again so that newly loaded renderers take them over.
    void reapplyColorAndOpacity();
    void copyProperties(Widget* model);
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model) { (void)model; }
    virtual void copyClonedWidgetChildren(Widget* model);
    void handleFocusChange(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    // The content size of the widget parent, else of the plain parent (zero without one).
    Size parentReferenceSize() const;

    bool _usingLayoutComponent = false;
    bool _unifySize = false;
    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _affectByClipping = false;
    bool _ignoreSize = false;
    bool _propagateTouchEvents = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    int _actionTag = 0;
    std::string _callbackName;
    std::string _callbackType;
    Size _customSize;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    bool _hitted = false;
    const Camera* _hittedByCamera = nullptr;  // not owned
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    Map<int, LayoutParameter*> _layoutParameterDictionary;
    LayoutParameter::Type _layoutParameterType = LayoutParameter::Type::NONE;
    bool _focused = false;
    bool _focusEnabled = true;
    WidgetTouchCallback _touchEventCallback;
    WidgetClickCallback _clickEventListener;
    WidgetEventCallback _widgetEventCallback;

    static Widget* _focusedWidget;  // not retained; cleared when it is destroyed
};

}  // namespace quillon::ui

namespace qlui = quillon::ui;
