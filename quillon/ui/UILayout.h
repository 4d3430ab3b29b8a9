#pragma once
// quillon::ui::Layout: the container widget. It places its child widgets by its layout type
// (absolute, vertical, horizontal, relative) through a fresh layout manager per pass, can clip
// itself and its children to its rectangle (stencil or scissor) and paints a solid or gradient
// background. Layout is lazy: changes mark it dirty and the children are placed in its next
// visit, before they are drawn, at most once a frame. Engine thread only.
#include <functional>

#include "quillon/base/QLStencilStateManager.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLGroupCommand.h"
#include "quillon/ui/UIWidget.h"

namespace quillon {
class DrawNode;
class LayerColor;
class LayerGradient;
}  // namespace quillon

namespace quillon::ui {

class LayoutManager;
class Scale9Sprite;

// What a layout manager works on.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;
    virtual LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const Vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    enum class ClippingType { STENCIL = 0, SCISSOR = 1 };
    enum class BackGroundColorType { NONE = 0, SOLID = 1, GRADIENT = 2 };

    static Layout* create();
    static Ref* createInstance();
    ~Layout() override;

    std::string getDescription() const override;

    // --- children: widgets get the parameter kind the layout type needs ---
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // --- clipping ---
    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return _clippingEnabled; }

    // --- layout pass ---
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    virtual void forceDoLayout();
    virtual void requestDoLayout() { _doLayoutDirty = true; }
    bool isLayoutDirty() const { return _doLayoutDirty; }
    void doLayout() override;
    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override { return getContentSize(); }
    const Vector<Node*>& getLayoutElements() const override { return getChildren(); }

    // --- clipping: the stencil or scissor behind it ---
    // Switching type re-creates (or drops) the stencil node as the new type needs.
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return _clippingType; }
    // The scissor rectangle in world points (bottom left, cached), narrowed to the nearest
    // clipping layout above; that layout is searched afresh on every recomputation.
    const Rect& getClippingRect();
    DrawNode* getClippingStencil() const { return _clippingStencil; }

    // --- background image (made on first use, centred; nine-sliced it fills the layout) ---
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
    // An empty name changes nothing.
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
    void setBackGroundImageOpacity(uint8_t opacity);
    uint8_t getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }

    // --- background colour ---
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _color; }
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundStartColor() const { return _gradientStartColor; }
    const Color3B& getBackGroundEndColor() const { return _gradientEndColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }

    // --- scene ---
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Widget::visit;
    void onEnter() override;
    void onExit() override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    // --- focus: vertical layouts step up and down, horizontal ones left and right ---
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }
    int findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    int findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
    int findFirstFocusEnabledWidgetIndex();
    void findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget);
    bool isLastWidgetInContainer(Widget* widget, FocusDirection direction) const;
    bool isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const;
    // The children's sizes summed along the line and averaged across it.
    Size accumulatedLayoutSize() const;

protected:
    // The child widget whose centre (or, for a layout, whose nearest or farthest child) lies
    // nearest to or farthest from the base widget's.
    int findChildWidgetIndexByDistance(FocusDirection direction, Widget* baseWidget, bool farthest);
    friend struct quillon::CreateAccess;
    Layout();
    bool init() override;

    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void supplyMissingLayoutParameter(Widget* child);
    void createBackGroundImageRenderer();
    void loadBackGroundImage();
    void fitBackGroundImage();
    Widget* handFocusToChild(FocusDirection direction, Widget* current);
    // Steps bounded by the number of children, so a search over children that take no focus ends.
    // The child before (previous) or after `current` that takes the focus, looping round when
    // the layout loops; `steps` bounds the search.
    Widget* focusSiblingChild(FocusDirection direction, Widget* current, size_t steps, bool previous);
    Widget* focusPreviousChild(FocusDirection direction, Widget* current) {
        return focusSiblingChild(direction, current, 0, true);
    }
    Widget* focusNextChild(FocusDirection direction, Widget* current) {
        return focusSiblingChild(direction, current, 0, false);
    }
    Widget* focusOnChildOrStepOn(Widget* widget, FocusDirection direction, Widget* current, bool previous, size_t steps);
    bool hasFocusEnabledChild() const;
    Widget* childWidgetFromIndex(ssize_t index) const;
    Widget* firstPlainChildWidget();
    float nearestFocusDistance(Widget* baseWidget) const;
    float farthestFocusDistance(Widget* baseWidget) const;
    Vec2 worldCentreOf(Widget* widget) const;
    void updateStencilShape();
    void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void onBeforeVisitScissor();
    void onAfterVisitScissor();
    void addBackGroundColorRenderer(BackGroundColorType type);
    void removeBackGroundColorRenderers(BackGroundColorType type);

    // Focus search when focus enters this layout (set by init to the nearest-child search).
    std::function<int(FocusDirection, Widget*)> onPassFocusToChild;

    bool _backGroundScale9Enabled = false;
    Scale9Sprite* _backGroundImage = nullptr;  // protected child
    std::string _backGroundImageFileName;
    Rect _backGroundImageCapInsets;
    TextureResType _bgImageTexType = TextureResType::LOCAL;
    Size _backGroundImageTextureSize;
    Color3B _backGroundImageColor = Color3B::WHITE;
    uint8_t _backGroundImageOpacity = 255;
    LayerColor* _colorRender = nullptr;       // protected child
    LayerGradient* _gradientRender = nullptr;  // protected child
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _gradientStartColor = Color3B::WHITE;
    Color3B _gradientEndColor = Color3B::WHITE;
    Vec2 _alongVector = Vec2(0.0f, -1.0f);
    uint8_t _colorOpacity = 255;

    bool _clippingEnabled = false;
    Type _layoutType = Type::ABSOLUTE;
    ClippingType _clippingType = ClippingType::STENCIL;
    DrawNode* _clippingStencil = nullptr;  // retained while stencil clipping is on
    bool _scissorOldState = false;
    Rect _clippingOldRect;
    Rect _clippingRect;
    bool _clippingRectDirty = true;
    StencilStateManager* _stencilStateManager = nullptr;  // owned
    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmdStencil;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmdStencil;
    CustomCommand _beforeVisitCmdScissor;
    CustomCommand _afterVisitCmdScissor;

    bool _doLayoutDirty = true;
    bool _isInterceptTouch = false;
    bool _loopFocus = false;
    bool _passFocusToChild = true;
    bool _isFocusPassing = false;
};

}  // namespace quillon::ui
