#pragma once
// Views: rectangles that draw themselves, hold subviews and take part in the responder chain.
//
// Main thread only (phone/ui/UiState.h says how debug builds check it).
//
// Ownership: a view is held as std::shared_ptr<View>; a superview owns its subviews, a subview
// knows its superview by a plain back pointer. Every view has a backing layer (layer()) that
// keeps its geometry and looks; the layers of the subviews are sublayers of it, in the same
// order. Drawing: the renderer calls draw(ctx, rect) with the context in the view's bounds
// coordinates, clipped to the bounds, after the layer's background; subviews draw on top.
// Layout: setNeedsLayout() marks, layoutIfNeeded() runs layoutSubviews() once per marked view,
// top down, after placing the subviews that have constraints (phone/ui/LayoutConstraint.h).
// Events are routed by the window through hitTest(); a view's own touch hooks pass what they
// do not use up the responder chain.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Layer.h"
#include "phone/ui/LayoutConstraint.h"
#include "phone/ui/Responder.h"

namespace phone {

class GraphicsContext;
class ViewController;
class Window;

// How a view follows its superview's size changes, combinable with |.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1,
    AutoresizingFlexibleWidth = 2,
    AutoresizingFlexibleRightMargin = 4,
    AutoresizingFlexibleTopMargin = 8,
    AutoresizingFlexibleHeight = 16,
    AutoresizingFlexibleBottomMargin = 32,
};

// How content of another size fills a view (image views, and redrawing on resize).
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where a content of `content` size goes in `bounds` under `mode` (Redraw fills like
// ScaleToFill).
Rect contentRect(ContentMode mode, Size content, const Rect& bounds);

class View : public Responder, public LayerDelegate, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    // The backing layer (its delegate is this view).
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    // --- geometry (kept in the layer) ---
    // The bounding box of the transformed bounds in the superview. Setting it under a
    // transform sets the centre and the bounds size (see Layer::setFrame).
    Rect frame() const;
    void setFrame(const Rect& r);
    Rect bounds() const;
    void setBounds(const Rect& r);
    Point center() const;
    void setCenter(Point c);
    AffineTransform transform() const;
    void setTransform(const AffineTransform& t);

    // --- appearance ---
    double alpha() const;
    void setAlpha(double a);
    bool isHidden() const;
    void setHidden(bool h);
    Color backgroundColor() const;
    void setBackgroundColor(const Color& c);
    bool clipsToBounds() const;
    void setClipsToBounds(bool c);
    // Only a hint, as on the platform: the renderer does not rely on it.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m);
    Color tintColor() const;
    void setTintColor(std::optional<Color> c);

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // This view or the first descendant (depth first, subviews in order) with the tag.
    View* viewWithTag(int tag);
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string s) { accessibilityLabel_ = std::move(s); }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool e) { multipleTouchEnabled_ = e; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
    // Whether a touch that begins on this view (or inside it) is kept from the recognisers of
    // its ancestors that yield to controls (GestureRecognizer::yieldsToControls). The default
    // is no; an enabled control answers yes.
    virtual bool keepsTapsFromAncestorRecognizers() const { return false; }

    // --- hierarchy ---
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Appends on top (a view that already has a superview leaves it first; adding a view to
    // itself or to one of its descendants throws UiError::InvalidHierarchy).
    void addSubview(const std::shared_ptr<View>& view);
    // Inserts at `index` (0 is the back); an index past the end appends.
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, size_t index);
    // Just above / below `sibling`; when `sibling` is no subview, on top / at the back.
    void insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOfView(const View* view) const;  // true for the view itself
    // The window the view is in (the root view, when it is a window); nullptr otherwise.
    Window* window() const;
    // The topmost superview (this view when it has none).
    View* rootView();
    // A window answers itself (Window overrides it).
    virtual Window* asWindow() { return nullptr; }

    // Hierarchy hooks, for subclasses (the defaults do nothing).
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }

    // --- layout ---
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view if marked, then its subviews, each marked view once.
    void layoutIfNeeded();
    // Positions the subviews (the default does nothing; autoresizing has already run).
    virtual void layoutSubviews() {}
    // The size that suits the view within `size` (the default: the current bounds size).
    virtual Size sizeThatFits(Size size) const;
    // Resizes the bounds to sizeThatFits(current size), keeping the frame's origin.
    void sizeToFit();
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }

    // --- constraints (phone/ui/LayoutConstraint.h: made from these anchors, solved by the
    // superview's layout before its layoutSubviews) ---
    LayoutXAxisAnchor leadingAnchor() { return {*this, LayoutAttribute::Leading}; }
    LayoutXAxisAnchor trailingAnchor() { return {*this, LayoutAttribute::Trailing}; }
    LayoutXAxisAnchor centerXAnchor() { return {*this, LayoutAttribute::CenterX}; }
    LayoutYAxisAnchor topAnchor() { return {*this, LayoutAttribute::Top}; }
    LayoutYAxisAnchor bottomAnchor() { return {*this, LayoutAttribute::Bottom}; }
    LayoutYAxisAnchor centerYAnchor() { return {*this, LayoutAttribute::CenterY}; }
    LayoutDimension widthAnchor() { return {*this, LayoutAttribute::Width}; }
    LayoutDimension heightAnchor() { return {*this, LayoutAttribute::Height}; }
    // The active constraints that place this view.
    const std::vector<LayoutConstraintPtr>& constraints() const { return constraints_; }

    // --- drawing ---
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& r);
    bool needsDisplay() const;
    // Draws the view's own content in `rect` (its bounds). The default draws nothing: the
    // background colour, corners and border belong to the layer.
    virtual void draw(GraphicsContext& ctx, const Rect& rect);
    // Renders the view and its subviews (bounds at the top left) into a new image at `scale`;
    // lays out first. Opaque images start black.
    ImagePtr snapshotImage(double scale = 1.0, bool opaque = false);
    // Renders the view's tree into `ctx` at the context's current transform, in the view's
    // bounds coordinates (what a parent drawing a child's picture uses).
    void drawViewHierarchy(GraphicsContext& ctx);

    // --- hit testing and conversion ---
    // The deepest visible, interactive descendant (or this view) containing the point (in
    // bounds coordinates); nullptr when hidden, alpha < 0.01, not interactive or not inside.
    // Subviews are asked front to back; a subview outside the bounds is not reached even when
    // clipsToBounds is off, as on the platform.
    virtual View* hitTest(Point p, const Event* event = nullptr);
    // Whether the point (bounds coordinates) counts as inside; override to enlarge a touch area.
    virtual bool pointInside(Point p, const Event* event = nullptr) const;
    // Between this view's bounds coordinates and another view's (nullptr: the window's, that
    // is the root view's coordinates), through every transform on the way.
    Point convertPointToView(Point p, const View* view) const;
    Point convertPointFromView(Point p, const View* view) const;
    Rect convertRectToView(const Rect& r, const View* view) const;
    Rect convertRectFromView(const Rect& r, const View* view) const;

    // --- responder chain ---
    // The view controller when one is attached, else the superview.
    Responder* nextResponder() const override;
    ViewController* viewController() const { return viewController_; }
    // Attaches the controller whose view this is (ViewController calls it with itself, and
    // with nullptr before it goes). The controller must derive from Responder.
    template <class VC>
    void setViewController(VC* vc) {
        attachViewController(vc, static_cast<Responder*>(vc));
    }
    void setViewController(std::nullptr_t) { attachViewController(nullptr, nullptr); }

    // LayerDelegate: draws the view (clipped to its bounds), follows size changes.
    void drawLayer(Layer& layer, GraphicsContext& ctx) override;
    void layerBoundsSizeDidChange(Layer& layer, Size oldSize) override;
    void layerNeedsDisplay(Layer& layer) override;

protected:
    // For subclasses with a special backing layer (the layer gets this view as delegate).
    View(const Rect& frame, std::shared_ptr<Layer> layer);
    // Called when something the window must notice (layout or display) is due; the root view
    // is told (a Window overrides it to schedule a pass). The default does nothing.
    virtual void treeNeedsUpdate() {}

private:
    friend class LayoutConstraint;
    friend class GestureRecognizer;
    void attachViewController(ViewController* vc, Responder* asResponder);
    void attachSubview(const std::shared_ptr<View>& view, size_t index);
    void detachFromSuperview();
    void notifyWillMoveToWindow(Window* w);
    void notifyDidMoveToWindow();
    void resizeSubviews(Size oldSize);
    void applyAutoresizing(Size oldSuperSize, Size newSuperSize);
    void notifyTreeNeedsUpdate();

    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    ViewController* viewController_ = nullptr;
    Responder* controllerResponder_ = nullptr;
    bool opaque_ = true;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::optional<Color> tintColor_;
    int tag_ = 0;
    std::string accessibilityLabel_;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    std::vector<LayoutConstraintPtr> constraints_;
    bool hadGestureRecognizers_ = false;  // its entry in the recognisers' table goes with it
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace phone
