#include "phone/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/UiError.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {

[[noreturn]] void unknownKeyPath(const std::string& keyPath) {
    throwUiError(UiError::UnknownKeyPath, "unknown key path \"" + keyPath + "\"");
}

template <class T>
T valueAs(const LayerValue& v, const std::string& keyPath) {
    if (const T* p = std::get_if<T>(&v)) return *p;
    throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + keyPath + "\"");
}

// Scale, then rotation, then translation: the parts key paths like "transform.rotation" read
// and replace.
struct TransformParts {
    double sx = 1, sy = 1, rotation = 0, tx = 0, ty = 0;
};

TransformParts decompose(const AffineTransform& t) {
    TransformParts p;
    p.sx = std::hypot(t.a, t.b);
    p.rotation = p.sx > 0 ? std::atan2(t.b, t.a) : std::atan2(-t.c, t.d);
    p.sy = p.sx > 0 ? t.determinant() / p.sx : std::hypot(t.c, t.d);
    p.tx = t.tx;
    p.ty = t.ty;
    return p;
}

AffineTransform compose(const TransformParts& p) {
    return AffineTransform::scale(p.sx, p.sy)
        .concat(AffineTransform::rotation(p.rotation))
        .concat(AffineTransform::translation(p.tx, p.ty));
}

Rect gravityRect(ContentsGravity g, Size content, const Rect& b) {
    if (content.isEmpty()) return Rect(b.origin, Size());
    double w = content.width, h = content.height;
    switch (g) {
        case ContentsGravity::Resize: return b;
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            double sx = b.width() / w, sy = b.height() / h;
            double s = g == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            w *= s;
            h *= s;
            return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        }
        case ContentsGravity::Center: return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        case ContentsGravity::Top: return {b.midX() - w / 2, b.minY(), w, h};
        case ContentsGravity::Bottom: return {b.midX() - w / 2, b.maxY() - h, w, h};
        case ContentsGravity::Left: return {b.minX(), b.midY() - h / 2, w, h};
        case ContentsGravity::Right: return {b.maxX() - w, b.midY() - h / 2, w, h};
        case ContentsGravity::TopLeft: return {b.minX(), b.minY(), w, h};
        case ContentsGravity::TopRight: return {b.maxX() - w, b.minY(), w, h};
        case ContentsGravity::BottomLeft: return {b.minX(), b.maxY() - h, w, h};
        case ContentsGravity::BottomRight: return {b.maxX() - w, b.maxY() - h, w, h};
    }
    return b;
}

Path boundsShape(const Rect& b, double radius, unsigned corners) {
    if (radius <= 0 || corners == 0) return Path::rect(b);
    return Path::roundedRect(b, corners, Size(radius, radius));
}

}  // namespace

// Exposed to View.cpp for content modes.
Rect layerGravityRect(ContentsGravity g, Size content, const Rect& bounds) { return gravityRect(g, content, bounds); }

Layer::Layer() = default;

Layer::~Layer() {
    for (auto& s : sublayers_) s->superlayer_ = nullptr;
}

// --- tree ---

void Layer::attach(const std::shared_ptr<Layer>& layerRef, size_t index) {
    requireMainThread("Layer::addSublayer");
    if (!layerRef) throwUiError(UiError::InvalidHierarchy, "adding a null sublayer");
    std::shared_ptr<Layer> layer = layerRef;  // the argument may live in the old superlayer's list
    if (layer.get() == this || isDescendantOf(layer.get()))
        throwUiError(UiError::InvalidHierarchy, "a layer cannot become a sublayer of itself or of its descendant");
    layer->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = this;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { attach(layer, sublayers_.size() + 1); }

void Layer::insertSublayerAtIndex(const std::shared_ptr<Layer>& layer, size_t index) {
    // When the layer moves within this list, the index counts the list without it.
    attach(layer, index);
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layerRef, const Layer* sibling) {
    std::shared_ptr<Layer> layer = layerRef;
    if (layer) layer->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    attach(layer, it == sublayers_.end() ? sublayers_.size() : size_t(it - sublayers_.begin()) + 1);
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layerRef, const Layer* sibling) {
    std::shared_ptr<Layer> layer = layerRef;
    if (layer) layer->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    attach(layer, it == sublayers_.end() ? 0 : size_t(it - sublayers_.begin()));
}

void Layer::removeFromSuperlayer() {
    requireMainThread("Layer::removeFromSuperlayer");
    if (!superlayer_) return;
    auto& list = superlayer_->sublayers_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& l) { return l.get() == this; });
    superlayer_ = nullptr;
    if (it != list.end()) {
        std::shared_ptr<Layer> keep = *it;  // this layer lives until the call returns
        list.erase(it);
    }
}

void Layer::replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& layerRef) {
    std::shared_ptr<Layer> layer = layerRef;
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == old; });
    if (it == sublayers_.end() || !layer || layer.get() == old) return;
    size_t index = size_t(it - sublayers_.begin());
    std::shared_ptr<Layer> gone = *it;
    gone->removeFromSuperlayer();
    if (layer->superlayer_ == this) {
        auto pos = std::find(sublayers_.begin(), sublayers_.end(), layer);
        if (pos != sublayers_.end() && size_t(pos - sublayers_.begin()) < index) --index;
    }
    attach(layer, index);
}

bool Layer::isDescendantOf(const Layer* ancestor) const {
    for (const Layer* l = this; l; l = l->superlayer_)
        if (l == ancestor) return true;
    return false;
}

Layer* Layer::rootLayer() {
    Layer* l = this;
    while (l->superlayer_) l = l->superlayer_;
    return l;
}

// --- geometry ---

void Layer::setBounds(const Rect& r) {
    Size old = bounds_.size;
    bounds_ = r;
    if (old != r.size && delegate_) delegate_->layerBoundsSizeDidChange(*this, old);
}

void Layer::setPosition(Point p) { position_ = p; }
void Layer::setAnchorPoint(Point p) { anchorPoint_ = p; }
void Layer::setTransform(const AffineTransform& t) { transform_ = t; }

AffineTransform Layer::transformToSuperlayer() const {
    double ax = bounds_.origin.x + anchorPoint_.x * bounds_.size.width;
    double ay = bounds_.origin.y + anchorPoint_.y * bounds_.size.height;
    return AffineTransform::translation(-ax, -ay).concat(transform_).concat(
        AffineTransform::translation(position_.x, position_.y));
}

Rect Layer::frame() const { return transformToSuperlayer().apply(bounds_); }

void Layer::setFrame(const Rect& rIn) {
    Rect r = rIn.standardized();
    const AffineTransform& t = transform_;
    Size size = r.size;
    if (!t.isIdentity()) {
        // The bounding box of a w×h box under the transform is (|a|w + |c|h) × (|b|w + |d|h).
        double a = std::fabs(t.a), b = std::fabs(t.b), c = std::fabs(t.c), d = std::fabs(t.d);
        double det = a * d - b * c;
        const double eps = 1e-9;
        if (std::fabs(det) > eps) {
            double w = (d * r.width() - c * r.height()) / det;
            double h = (a * r.height() - b * r.width()) / det;
            if (w >= -eps && h >= -eps) size = Size(std::max(0.0, w), std::max(0.0, h));
            else size = bounds_.size;
        } else {
            size = bounds_.size;
        }
    }
    // The bounds' centre maps to the frame's centre.
    Point mid(size.width * (0.5 - anchorPoint_.x), size.height * (0.5 - anchorPoint_.y));
    Point moved(t.a * mid.x + t.c * mid.y + t.tx, t.b * mid.x + t.d * mid.y + t.ty);
    position_ = Point(r.midX() - moved.x, r.midY() - moved.y);
    setBounds(Rect(bounds_.origin, size));
}

AffineTransform Layer::transformToRoot() const {
    AffineTransform m;
    for (const Layer* l = this; l->superlayer_; l = l->superlayer_) m = m.concat(l->transformToSuperlayer());
    return m;
}

Point Layer::convertPointToLayer(Point p, const Layer* layer) const {
    Point q = transformToRoot().apply(p);
    return layer ? layer->transformToRoot().inverted().apply(q) : q;
}

Point Layer::convertPointFromLayer(Point p, const Layer* layer) const {
    Point q = layer ? layer->transformToRoot().apply(p) : p;
    return transformToRoot().inverted().apply(q);
}

Rect Layer::convertRectToLayer(const Rect& r, const Layer* layer) const {
    AffineTransform m = transformToRoot();
    if (layer) m = m.concat(layer->transformToRoot().inverted());
    return m.apply(r);
}

Rect Layer::convertRectFromLayer(const Rect& r, const Layer* layer) const {
    AffineTransform m = layer ? layer->transformToRoot() : AffineTransform();
    return m.concat(transformToRoot().inverted()).apply(r);
}

bool Layer::containsPoint(Point p) const { return bounds_.contains(p); }

// --- appearance ---

void Layer::setOpacity(double o) { opacity_ = std::clamp(o, 0.0, 1.0); }
void Layer::setHidden(bool h) { hidden_ = h; }
void Layer::setBackgroundColor(const Color& c) { backgroundColor_ = c; }
void Layer::setCornerRadius(double r) { cornerRadius_ = std::max(0.0, r); }
void Layer::setMaskedCorners(unsigned corners) { maskedCorners_ = corners & RectCornerAll; }
void Layer::setBorderWidth(double w) { borderWidth_ = std::max(0.0, w); }
void Layer::setBorderColor(const Color& c) { borderColor_ = c; }
void Layer::setMasksToBounds(bool m) { masksToBounds_ = m; }
void Layer::setMask(std::shared_ptr<Layer> mask) {
    if (mask) mask->removeFromSuperlayer();
    mask_ = std::move(mask);
}
void Layer::setShadowColor(const Color& c) { shadowColor_ = c; }
void Layer::setShadowOffset(Size s) { shadowOffset_ = s; }
void Layer::setShadowRadius(double r) { shadowRadius_ = std::max(0.0, r); }
void Layer::setShadowOpacity(double o) { shadowOpacity_ = std::clamp(o, 0.0, 1.0); }
void Layer::setContents(ImagePtr image) {
    contentsProvider_ = nullptr;
    contents_ = std::move(image);
}

void Layer::setContentsProvider(std::function<ImagePtr()> provider) {
    contents_.reset();
    contentsProvider_ = std::move(provider);
}

const ImagePtr& Layer::contents() const {
    if (contentsProvider_) {
        auto provider = std::move(contentsProvider_);
        contentsProvider_ = nullptr;
        contents_ = provider();
    }
    return contents_;
}
void Layer::setContentsGravity(ContentsGravity g) { contentsGravity_ = g; }

// --- drawing ---

void Layer::setNeedsDisplay() {
    requireMainThread("Layer::setNeedsDisplay");
    needsDisplay_ = true;
    if (delegate_) delegate_->layerNeedsDisplay(*this);
}

void Layer::drawInContext(GraphicsContext& ctx) {
    if (delegate_) delegate_->drawLayer(*this, ctx);
}

namespace {
// A shadow reaches past the picture by its offset and blur.
Rect padForShadow(const Layer& shown, const Rect& r) {
    if (shown.shadowOpacity() <= 0 || shown.shadowColor().alpha <= 0 || shown.masksToBounds()) return r;
    double pad = shown.shadowRadius() * 3 +
                 std::max(std::fabs(shown.shadowOffset().width), std::fabs(shown.shadowOffset().height)) + 2;
    return r.inset(-pad, -pad);
}
}  // namespace

Rect Layer::pictureExtent(const Layer& shown) const {
    if (shown.masksToBounds_) return shown.bounds_;
    Rect r = shown.contentExtent();
    for (const auto& s : sublayers_) {
        if (s->presentation_.empty()) {
            if (s->hidden_) continue;
            r = r.unionWith(s->transformToSuperlayer().apply(padForShadow(*s, s->pictureExtent(*s))));
        } else {
            auto p = s->presentationLayer();
            if (p->hidden_) continue;
            r = r.unionWith(p->transformToSuperlayer().apply(padForShadow(*p, s->pictureExtent(*p))));
        }
    }
    return r;
}

void Layer::renderContents(GraphicsContext& ctx) {
    // The picture's own properties: the presentation values when an animation shows some.
    std::shared_ptr<Layer> shown;
    const Layer* p = this;
    if (!presentation_.empty()) {
        shown = presentationLayer();
        shown->delegate_ = delegate_;
        p = shown.get();
    }
    if (p->hidden_ || p->opacity_ <= 0) return;

    const Rect b = p->bounds_;
    bool shadow = p->shadowOpacity_ > 0 && p->shadowColor_.alpha > 0 && !p->masksToBounds_;
    bool group = p->opacity_ < 1 || shadow || p->mask_;
    ctx.save();
    if (group) {
        Rect extent = padForShadow(*p, pictureExtent(*p)).inset(-1, -1);
        ctx.clipToRect(extent);
        if (p->opacity_ < 1) ctx.setAlpha(ctx.alpha() * p->opacity_);
        if (shadow)
            ctx.setShadow(p->shadowOffset_, p->shadowRadius_,
                          p->shadowColor_.withAlpha(p->shadowColor_.alpha * p->shadowOpacity_));
        ctx.beginTransparencyLayer();
    }
    const Path shape = boundsShape(b, p->cornerRadius_, p->maskedCorners_);
    if (p->backgroundColor_.alpha > 0) {
        ctx.setFillColor(p->backgroundColor_);
        ctx.fillPath(shape);
    }
    ctx.save();
    if (p->masksToBounds_) ctx.clip(shape);
    if (const ImagePtr& image = p->contents()) ctx.drawImage(*image, gravityRect(p->contentsGravity_, image->size(), b));
    const_cast<Layer*>(p)->drawInContext(ctx);
    needsDisplay_ = false;
    // Sublayers come from this layer (a presentation copy has none).
    auto subs = sublayers_;
    for (const auto& s : subs) {
        if (s->isHidden() && s->presentation_.empty()) continue;
        ctx.save();
        s->renderInSuperlayer(ctx);
        ctx.restore();
    }
    ctx.restore();
    if (p->borderWidth_ > 0 && p->borderColor_.alpha > 0) {
        double w = std::min(p->borderWidth_, std::min(b.width(), b.height()) / 2);
        Path edge = boundsShape(b.inset(w / 2, w / 2), std::max(0.0, p->cornerRadius_ - w / 2), p->maskedCorners_);
        ctx.setStrokeColor(p->borderColor_);
        ctx.setLineWidth(w);
        ctx.setLineDash(0, {});
        ctx.strokePath(edge);
    }
    if (p->mask_) {
        ctx.setBlendMode(BlendMode::DestinationIn);
        ctx.beginTransparencyLayer();
        ctx.save();
        p->mask_->renderInSuperlayer(ctx);
        ctx.restore();
        ctx.endTransparencyLayer();
        ctx.setBlendMode(BlendMode::Normal);
    }
    if (group) ctx.endTransparencyLayer();
    ctx.restore();
}

void Layer::renderInSuperlayer(GraphicsContext& ctx) {
    if (presentation_.empty()) {
        if (hidden_ || opacity_ <= 0) return;
        ctx.concat(transformToSuperlayer());
    } else {
        auto shown = presentationLayer();
        if (shown->hidden_ || shown->opacity_ <= 0) return;
        ctx.concat(shown->transformToSuperlayer());
    }
    renderContents(ctx);
}

void Layer::renderInContext(GraphicsContext& ctx) { renderContents(ctx); }

namespace {

// The bitmap of the last snapshot, kept for the next one of the same size: a fresh screen-sized
// bitmap per frame costs more in page faults than the drawing itself.
struct SnapshotBitmap {
    std::unique_ptr<GraphicsContext> ctx;
    Size size;
    double scale = 0;
    bool opaque = false;
    bool inUse = false;
};

thread_local SnapshotBitmap gSnapshot;

}  // namespace

ImagePtr Layer::renderToImage(double scale, bool opaque) {
    Rect b = bounds_;
    if (!presentation_.empty()) b = presentationLayer()->bounds_;
    SnapshotBitmap& cache = gSnapshot;
    std::unique_ptr<GraphicsContext> own;
    GraphicsContext* ctx = nullptr;
    if (!cache.inUse) {  // a snapshot taken while drawing another one gets its own bitmap
        if (!cache.ctx || cache.size != b.size || cache.scale != scale || cache.opaque != opaque) {
            cache.ctx = GraphicsContext::create(b.size, scale, opaque);
            cache.size = b.size;
            cache.scale = scale;
            cache.opaque = opaque;
        } else {
            cache.ctx->clearRect(Rect(Point(), b.size));
        }
        ctx = cache.ctx.get();
    } else {
        own = GraphicsContext::create(b.size, scale, opaque);
        ctx = own.get();
    }
    if (!ctx) return nullptr;
    struct Use {
        SnapshotBitmap& c;
        bool mine;
        ~Use() {
            if (mine) c.inUse = false;
        }
    } use{cache, !own};
    if (use.mine) cache.inUse = true;
    ctx->save();
    ctx->translate(-b.x(), -b.y());
    renderInContext(*ctx);
    ctx->restore();
    return ctx->makeImage();
}

// --- key paths ---

void Layer::setValueForKeyPath(const std::string& k, const LayerValue& v) {
    if (k == "position") setPosition(valueAs<Point>(v, k));
    else if (k == "position.x") position_.x = valueAs<double>(v, k);
    else if (k == "position.y") position_.y = valueAs<double>(v, k);
    else if (k == "bounds") setBounds(valueAs<Rect>(v, k));
    else if (k == "bounds.origin") setBounds(Rect(valueAs<Point>(v, k), bounds_.size));
    else if (k == "bounds.size") setBounds(Rect(bounds_.origin, valueAs<Size>(v, k)));
    else if (k == "bounds.size.width") setBounds(Rect(bounds_.origin, Size(valueAs<double>(v, k), bounds_.size.height)));
    else if (k == "bounds.size.height") setBounds(Rect(bounds_.origin, Size(bounds_.size.width, valueAs<double>(v, k))));
    else if (k == "frame") setFrame(valueAs<Rect>(v, k));
    else if (k == "anchorPoint") setAnchorPoint(valueAs<Point>(v, k));
    else if (k == "opacity") setOpacity(valueAs<double>(v, k));
    else if (k == "hidden") setHidden(valueAs<double>(v, k) != 0);
    else if (k == "transform") setTransform(valueAs<AffineTransform>(v, k));
    else if (k.rfind("transform.", 0) == 0) {
        TransformParts p = decompose(transform_);
        std::string part = k.substr(10);
        if (part == "rotation" || part == "rotation.z") p.rotation = valueAs<double>(v, k);
        else if (part == "scale") p.sx = p.sy = valueAs<double>(v, k);
        else if (part == "scale.x") p.sx = valueAs<double>(v, k);
        else if (part == "scale.y") p.sy = valueAs<double>(v, k);
        else if (part == "translation") {
            Size s = std::holds_alternative<Point>(v) ? Size(std::get<Point>(v).x, std::get<Point>(v).y)
                                                      : valueAs<Size>(v, k);
            p.tx = s.width;
            p.ty = s.height;
        } else if (part == "translation.x") p.tx = valueAs<double>(v, k);
        else if (part == "translation.y") p.ty = valueAs<double>(v, k);
        else unknownKeyPath(k);
        setTransform(compose(p));
    } else if (k == "backgroundColor") setBackgroundColor(valueAs<Color>(v, k));
    else if (k == "cornerRadius") setCornerRadius(valueAs<double>(v, k));
    else if (k == "borderWidth") setBorderWidth(valueAs<double>(v, k));
    else if (k == "borderColor") setBorderColor(valueAs<Color>(v, k));
    else if (k == "shadowOpacity") setShadowOpacity(valueAs<double>(v, k));
    else if (k == "shadowRadius") setShadowRadius(valueAs<double>(v, k));
    else if (k == "shadowOffset") setShadowOffset(valueAs<Size>(v, k));
    else if (k == "shadowColor") setShadowColor(valueAs<Color>(v, k));
    else unknownKeyPath(k);
}

LayerValue Layer::valueForKeyPath(const std::string& k) const {
    if (k == "position") return position_;
    if (k == "position.x") return position_.x;
    if (k == "position.y") return position_.y;
    if (k == "bounds") return bounds_;
    if (k == "bounds.origin") return bounds_.origin;
    if (k == "bounds.size") return bounds_.size;
    if (k == "bounds.size.width") return bounds_.size.width;
    if (k == "bounds.size.height") return bounds_.size.height;
    if (k == "frame") return frame();
    if (k == "anchorPoint") return anchorPoint_;
    if (k == "opacity") return opacity_;
    if (k == "hidden") return hidden_ ? 1.0 : 0.0;
    if (k == "transform") return transform_;
    if (k.rfind("transform.", 0) == 0) {
        TransformParts p = decompose(transform_);
        std::string part = k.substr(10);
        if (part == "rotation" || part == "rotation.z") return p.rotation;
        if (part == "scale") return (p.sx + p.sy) / 2;
        if (part == "scale.x") return p.sx;
        if (part == "scale.y") return p.sy;
        if (part == "translation") return Size(p.tx, p.ty);
        if (part == "translation.x") return p.tx;
        if (part == "translation.y") return p.ty;
        unknownKeyPath(k);
    }
    if (k == "backgroundColor") return backgroundColor_;
    if (k == "cornerRadius") return cornerRadius_;
    if (k == "borderWidth") return borderWidth_;
    if (k == "borderColor") return borderColor_;
    if (k == "shadowOpacity") return shadowOpacity_;
    if (k == "shadowRadius") return shadowRadius_;
    if (k == "shadowOffset") return shadowOffset_;
    if (k == "shadowColor") return shadowColor_;
    unknownKeyPath(k);
}

bool Layer::hasKeyPath(const std::string& keyPath) const {
    try {
        valueForKeyPath(keyPath);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void Layer::setPresentationValue(const std::string& keyPath, const LayerValue& value) {
    // Checked against the model's key paths now, so a typo fails where it is made.
    LayerValue model = valueForKeyPath(keyPath);
    if (model.index() != value.index() && !(keyPath == "transform.translation" && std::holds_alternative<Point>(value)))
        throwUiError(UiError::WrongValueType, "wrong type of value for key path \"" + keyPath + "\"");
    presentation_[keyPath] = value;
}

void Layer::removePresentationValue(const std::string& keyPath) { presentation_.erase(keyPath); }
void Layer::removeAllPresentationValues() { presentation_.clear(); }

LayerValue Layer::presentationValueForKeyPath(const std::string& keyPath) const {
    if (presentation_.empty()) return valueForKeyPath(keyPath);
    return presentationLayer()->valueForKeyPath(keyPath);
}

std::shared_ptr<Layer> Layer::presentationLayer() const {
    auto copy = makeCopy();
    for (const auto& [k, v] : presentation_) copy->setValueForKeyPath(k, v);
    return copy;
}

std::shared_ptr<Layer> Layer::makeCopy() const {
    auto c = std::make_shared<Layer>();
    copyPropertiesTo(*c);
    return c;
}

void Layer::copyPropertiesTo(Layer& o) const {
    o.bounds_ = bounds_;
    o.position_ = position_;
    o.anchorPoint_ = anchorPoint_;
    o.transform_ = transform_;
    o.opacity_ = opacity_;
    o.hidden_ = hidden_;
    o.backgroundColor_ = backgroundColor_;
    o.cornerRadius_ = cornerRadius_;
    o.maskedCorners_ = maskedCorners_;
    o.borderWidth_ = borderWidth_;
    o.borderColor_ = borderColor_;
    o.masksToBounds_ = masksToBounds_;
    o.mask_ = mask_;
    o.shadowColor_ = shadowColor_;
    o.shadowOffset_ = shadowOffset_;
    o.shadowRadius_ = shadowRadius_;
    o.shadowOpacity_ = shadowOpacity_;
    o.contents_ = contents();
    o.contentsGravity_ = contentsGravity_;
    o.name_ = name_;
}

// --- animations ---

void Layer::addAnimation(std::shared_ptr<LayerAnimation> animation, const std::string& key) {
    if (!animation) return;
    if (!key.empty()) removeAnimationForKey(key);
    animations_.emplace_back(key, animation);
    animation->didAddToLayer(*this, key);
}

std::shared_ptr<LayerAnimation> Layer::animationForKey(const std::string& key) const {
    for (const auto& [k, a] : animations_)
        if (k == key) return a;
    return nullptr;
}

void Layer::removeAnimationForKey(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& e) { return e.first == key; });
    if (it == animations_.end()) return;
    auto gone = std::move(*it);
    animations_.erase(it);
    gone.second->didRemoveFromLayer(*this, gone.first);
}

void Layer::removeAllAnimations() {
    auto gone = std::move(animations_);
    animations_.clear();
    for (auto& [k, a] : gone) a->didRemoveFromLayer(*this, k);
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : animations_) keys.push_back(e.first);
    return keys;
}

}  // namespace phone
