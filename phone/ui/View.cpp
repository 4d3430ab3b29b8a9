#include "phone/ui/View.h"

#include <algorithm>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/UiError.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

Rect layerGravityRect(ContentsGravity g, Size content, const Rect& bounds);  // Layer.cpp

Rect contentRect(ContentMode mode, Size content, const Rect& bounds) {
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: return bounds;
        case ContentMode::ScaleAspectFit: return layerGravityRect(ContentsGravity::ResizeAspect, content, bounds);
        case ContentMode::ScaleAspectFill: return layerGravityRect(ContentsGravity::ResizeAspectFill, content, bounds);
        case ContentMode::Center: return layerGravityRect(ContentsGravity::Center, content, bounds);
        case ContentMode::Top: return layerGravityRect(ContentsGravity::Top, content, bounds);
        case ContentMode::Bottom: return layerGravityRect(ContentsGravity::Bottom, content, bounds);
        case ContentMode::Left: return layerGravityRect(ContentsGravity::Left, content, bounds);
        case ContentMode::Right: return layerGravityRect(ContentsGravity::Right, content, bounds);
        case ContentMode::TopLeft: return layerGravityRect(ContentsGravity::TopLeft, content, bounds);
        case ContentMode::TopRight: return layerGravityRect(ContentsGravity::TopRight, content, bounds);
        case ContentMode::BottomLeft: return layerGravityRect(ContentsGravity::BottomLeft, content, bounds);
        case ContentMode::BottomRight: return layerGravityRect(ContentsGravity::BottomRight, content, bounds);
    }
    return bounds;
}

View::View() : View(Rect::zero()) {}

View::View(const Rect& frame) : View(frame, std::make_shared<Layer>()) {}

View::View(const Rect& frame, std::shared_ptr<Layer> layer) : layer_(std::move(layer)) {
    if (!layer_) layer_ = std::make_shared<Layer>();
    layer_->setDelegate(this);
    layer_->setFrame(frame);
}

View::~View() {
    if (hadGestureRecognizers_) GestureRecognizer::viewDestroyed(*this);
    for (auto& s : subviews_) s->superview_ = nullptr;
    if (layer_->delegate() == this) layer_->setDelegate(nullptr);
}

// --- geometry ---

Rect View::frame() const { return layer_->frame(); }
void View::setFrame(const Rect& r) { layer_->setFrame(r); }
Rect View::bounds() const { return layer_->bounds(); }
void View::setBounds(const Rect& r) { layer_->setBounds(r); }
Point View::center() const { return layer_->position(); }
void View::setCenter(Point c) { layer_->setPosition(c); }
AffineTransform View::transform() const { return layer_->transform(); }
void View::setTransform(const AffineTransform& t) { layer_->setTransform(t); }

// --- appearance ---

double View::alpha() const { return layer_->opacity(); }
void View::setAlpha(double a) { layer_->setOpacity(a); }
bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool h) { layer_->setHidden(h); }
Color View::backgroundColor() const { return layer_->backgroundColor(); }
void View::setBackgroundColor(const Color& c) { layer_->setBackgroundColor(c); }
bool View::clipsToBounds() const { return layer_->masksToBounds(); }
void View::setClipsToBounds(bool c) { layer_->setMasksToBounds(c); }

void View::setContentMode(ContentMode m) {
    contentMode_ = m;
    // The layer places its contents image the same way.
    ContentsGravity g = ContentsGravity::Resize;
    switch (m) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw: g = ContentsGravity::Resize; break;
        case ContentMode::ScaleAspectFit: g = ContentsGravity::ResizeAspect; break;
        case ContentMode::ScaleAspectFill: g = ContentsGravity::ResizeAspectFill; break;
        case ContentMode::Center: g = ContentsGravity::Center; break;
        case ContentMode::Top: g = ContentsGravity::Top; break;
        case ContentMode::Bottom: g = ContentsGravity::Bottom; break;
        case ContentMode::Left: g = ContentsGravity::Left; break;
        case ContentMode::Right: g = ContentsGravity::Right; break;
        case ContentMode::TopLeft: g = ContentsGravity::TopLeft; break;
        case ContentMode::TopRight: g = ContentsGravity::TopRight; break;
        case ContentMode::BottomLeft: g = ContentsGravity::BottomLeft; break;
        case ContentMode::BottomRight: g = ContentsGravity::BottomRight; break;
    }
    layer_->setContentsGravity(g);
    setNeedsDisplay();
}

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_) return *v->tintColor_;
    return Color::fromRGB255(0, 122, 255);
}

void View::setTintColor(std::optional<Color> c) {
    tintColor_ = c;
    setNeedsDisplay();
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& s : subviews_)
        if (View* v = s->viewWithTag(tag)) return v;
    return nullptr;
}

// --- hierarchy ---

void View::addSubview(const std::shared_ptr<View>& view) { attachSubview(view, subviews_.size()); }

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, size_t index) { attachSubview(view, index); }

namespace {
// The subviews without `moving`, as positions for inserting it.
std::vector<const View*> othersThan(const std::vector<std::shared_ptr<View>>& subviews, const View* moving) {
    std::vector<const View*> order;
    for (auto& v : subviews)
        if (v.get() != moving) order.push_back(v.get());
    return order;
}
}  // namespace

void View::insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling) {
    std::shared_ptr<View> keep = view;
    auto order = othersThan(subviews_, keep.get());
    auto it = std::find(order.begin(), order.end(), sibling);
    attachSubview(keep, it == order.end() ? order.size() : size_t(it - order.begin()) + 1);
}

void View::insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling) {
    std::shared_ptr<View> keep = view;
    auto order = othersThan(subviews_, keep.get());
    auto it = std::find(order.begin(), order.end(), sibling);
    attachSubview(keep, it == order.end() ? 0 : size_t(it - order.begin()));
}

void View::bringSubviewToFront(const View* view) {
    requireMainThread("View::bringSubviewToFront");
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    std::shared_ptr<View> keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
    layer_->addSublayer(keep->layer_);
}

void View::sendSubviewToBack(const View* view) {
    requireMainThread("View::sendSubviewToBack");
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    std::shared_ptr<View> keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
    layer_->insertSublayerAtIndex(keep->layer_, 0);
}

void View::attachSubview(const std::shared_ptr<View>& viewRef, size_t index) {
    requireMainThread("View::addSubview");
    if (!viewRef) throwUiError(UiError::InvalidHierarchy, "adding a null subview");
    std::shared_ptr<View> view = viewRef;  // the argument may live in the old superview's list
    if (isDescendantOfView(view.get()))
        throwUiError(UiError::InvalidHierarchy, "a view cannot become a subview of itself or of its descendant");

    if (view->superview_ == this) {
        // A move within this view: the index counts the list without the moving view.
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    } else {
        Window* oldWindow = view->window();
        Window* newWindow = window();
        view->willMoveToSuperview(this);
        if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow);
        view->detachFromSuperview();
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        view->superview_ = this;
        if (oldWindow != newWindow) view->notifyDidMoveToWindow();
        view->didMoveToSuperview();
        didAddSubview(view.get());
        if (oldWindow != newWindow) GestureRecognizer::viewsLeftWindow(oldWindow);
    }
    // The layer goes below the layer of the next subview, or on top of every sublayer.
    if (index + 1 < subviews_.size()) layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_.get());
    else layer_->addSublayer(view->layer_);
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::detachFromSuperview() {
    View* sv = superview_;
    if (!sv) return;
    sv->willRemoveSubview(this);
    auto it = std::find_if(sv->subviews_.begin(), sv->subviews_.end(), [&](auto& v) { return v.get() == this; });
    std::shared_ptr<View> keep;
    if (it != sv->subviews_.end()) {
        keep = *it;
        sv->subviews_.erase(it);
    }
    if (layer_->superlayer() == sv->layer_.get()) layer_->removeFromSuperlayer();
    superview_ = nullptr;
    sv->setNeedsLayout();
}

void View::removeFromSuperview() {
    requireMainThread("View::removeFromSuperview");
    if (!superview_) return;
    std::shared_ptr<View> keep;
    for (auto& v : superview_->subviews_)
        if (v.get() == this) keep = v;  // this view lives until the call returns
    if (auto* fr = dynamic_cast<View*>(Responder::currentFirstResponder()))
        if (fr->isDescendantOfView(this)) fr->resignFirstResponder();
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(nullptr);
    detachFromSuperview();
    if (oldWindow) notifyDidMoveToWindow();
    didMoveToSuperview();
    GestureRecognizer::viewsLeftWindow(oldWindow);
}

void View::notifyWillMoveToWindow(Window* w) {
    willMoveToWindow(w);
    auto subs = subviews_;
    for (auto& s : subs) s->notifyWillMoveToWindow(w);
}

void View::notifyDidMoveToWindow() {
    didMoveToWindow();
    auto subs = subviews_;
    for (auto& s : subs) s->notifyDidMoveToWindow();
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

View* View::rootView() {
    View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

Window* View::window() const { return const_cast<View*>(this)->rootView()->asWindow(); }

// --- layout ---

void View::setNeedsLayout() {
    requireMainThread("View::setNeedsLayout");
    needsLayout_ = true;
    notifyTreeNeedsUpdate();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        LayoutConstraint::solve(*this);
        layoutSubviews();
    }
    auto subs = subviews_;  // layout may change the tree
    for (auto& s : subs)
        if (s->superview_ == this) s->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds().size; }

void View::sizeToFit() {
    Rect before = frame();
    Size s = sizeThatFits(bounds().size);
    setBounds(Rect(bounds().origin, s));
    Rect after = frame();
    Point c = center();
    setCenter(Point(c.x + before.x() - after.x(), c.y + before.y() - after.y()));
}

void View::layerBoundsSizeDidChange(Layer&, Size oldSize) {
    if (autoresizesSubviews_) resizeSubviews(oldSize);
    setNeedsLayout();
    if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
}

void View::resizeSubviews(Size oldSize) {
    Size newSize = bounds().size;
    auto subs = subviews_;
    for (auto& s : subs) s->applyAutoresizing(oldSize, newSize);
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to their lengths (evenly
// when they are all zero), as the platform does.
void distribute(double delta, double& lead, bool leadFlex, double& size, bool sizeFlex, double& trail,
                bool trailFlex) {
    double* parts[3] = {&lead, &size, &trail};
    bool flex[3] = {leadFlex, sizeFlex, trailFlex};
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flex[i]) {
            total += std::max(0.0, *parts[i]);
            ++count;
        }
    if (count == 0) {
        trail += delta;  // fixed margins and size: the trailing margin takes it
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        double share = total > 0 ? std::max(0.0, *parts[i]) / total : 1.0 / count;
        *parts[i] += delta * share;
    }
}

}  // namespace

void View::applyAutoresizing(Size oldSuper, Size newSuper) {
    unsigned m = autoresizingMask_;
    if (m == AutoresizingNone || oldSuper == newSuper) return;
    Rect f = frame();
    double left = f.x(), width = f.width(), right = oldSuper.width - f.maxX();
    double top = f.y(), height = f.height(), bottom = oldSuper.height - f.maxY();
    distribute(newSuper.width - oldSuper.width, left, m & AutoresizingFlexibleLeftMargin, width,
               m & AutoresizingFlexibleWidth, right, m & AutoresizingFlexibleRightMargin);
    distribute(newSuper.height - oldSuper.height, top, m & AutoresizingFlexibleTopMargin, height,
               m & AutoresizingFlexibleHeight, bottom, m & AutoresizingFlexibleBottomMargin);
    setFrame(Rect(left, top, std::max(0.0, width), std::max(0.0, height)));
}

void View::notifyTreeNeedsUpdate() { rootView()->treeNeedsUpdate(); }

// --- drawing ---

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }
void View::setNeedsDisplayInRect(const Rect&) { layer_->setNeedsDisplay(); }
bool View::needsDisplay() const { return layer_->needsDisplay(); }

void View::draw(GraphicsContext&, const Rect&) {}

void View::drawLayer(Layer&, GraphicsContext& ctx) {
    Rect b = bounds();
    if (b.isEmpty()) return;
    ctx.save();
    ctx.clipToRect(b);
    draw(ctx, b);
    ctx.restore();
}

void View::layerNeedsDisplay(Layer&) { notifyTreeNeedsUpdate(); }

ImagePtr View::snapshotImage(double scale, bool opaque) {
    layoutIfNeeded();
    return layer_->renderToImage(scale, opaque);
}

void View::drawViewHierarchy(GraphicsContext& ctx) {
    layoutIfNeeded();
    layer_->renderInContext(ctx);
}

// --- hit testing and conversion ---

View* View::hitTest(Point p, const Event* event) {
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    if (!pointInside(p, event)) return nullptr;
    auto subs = subviews_;
    for (size_t i = subs.size(); i-- > 0;) {
        const auto& s = subs[i];
        AffineTransform toSub = s->layer_->transformToSuperlayer();
        if (!toSub.isInvertible()) continue;
        if (View* hit = s->hitTest(toSub.inverted().apply(p), event)) return hit;
    }
    return this;
}

bool View::pointInside(Point p, const Event*) const { return bounds().contains(p); }

Point View::convertPointToView(Point p, const View* view) const {
    return layer_->convertPointToLayer(p, view ? view->layer_.get() : nullptr);
}

Point View::convertPointFromView(Point p, const View* view) const {
    return layer_->convertPointFromLayer(p, view ? view->layer_.get() : nullptr);
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
    return layer_->convertRectToLayer(r, view ? view->layer_.get() : nullptr);
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
    return layer_->convertRectFromLayer(r, view ? view->layer_.get() : nullptr);
}

// --- responder chain ---

Responder* View::nextResponder() const { return controllerResponder_ ? controllerResponder_ : superview_; }

void View::attachViewController(ViewController* vc, Responder* asResponder) {
    viewController_ = vc;
    controllerResponder_ = asResponder;
}

}  // namespace phone
