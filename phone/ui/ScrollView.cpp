#include "phone/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/LoadMoreFooter.h"
#include "phone/ui/RefreshHeader.h"

namespace phone {

namespace {
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kPageFlickVelocity = 200;  // points per second that turn a page

double easeOut(double t) { return 1 - std::pow(1 - t, 3); }
double easeInOut(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }
}  // namespace

ScrollView::ScrollView() : ScrollView(Rect()) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
}

ScrollView::~ScrollView() {
    *alive_ = false;
    if (header_) header_->scrollView_ = nullptr;
    if (footer_) footer_->scrollView_ = nullptr;
    if (timer_) RunLoop::main().cancel(timer_);
}

void ScrollView::setContentSize(Size s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    setNeedsLayout();
    auto list = observers_;
    for (ScrollViewObserver* o : list)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            o->scrollViewDidChangeContentSize(*this);
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(*this);
    auto list = observers_;
    for (ScrollViewObserver* o : list)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->scrollViewDidScroll(*this);
}

void ScrollView::addScrollObserver(ScrollViewObserver* o) {
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void ScrollView::removeScrollObserver(ScrollViewObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
    if (header_ == header) return;
    if (header_) header_->detach();
    header_ = std::move(header);
    if (header_) header_->attach(*this);
}

void ScrollView::setLoadMoreFooter(std::shared_ptr<LoadMoreFooter> footer) {
    if (footer_ == footer) return;
    if (footer_) footer_->detach();
    footer_ = std::move(footer);
    if (footer_) footer_->attach(*this);
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::setDecelerationRate(double r) { decelerationRate_ = std::clamp(r, 0.0, 0.9999); }

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    Size b = bounds().size;
    return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - b.width),
            std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clamped(Point p) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::canScrollHorizontally() const {
    return maximumContentOffset().x > minimumContentOffset().x || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
    return maximumContentOffset().y > minimumContentOffset().y || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        if (offset == contentOffset()) return;
        glideTo(offset, kScrollAnimationDuration, Motion::Animating, false);
        return;
    }
    if (motion_ != Motion::None && !zoomAnimation_) stopMotion();
    moveContent(offset);
}

void ScrollView::moveContent(Point offset) {
    Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    setNeedsDisplay();
    contentOffsetDidChange();
    didScroll();
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Rect b = bounds();
    Point o = b.origin;
    if (rect.width() >= b.width() || rect.minX() < o.x) o.x = rect.minX();
    else if (rect.maxX() > o.x + b.width()) o.x = rect.maxX() - b.width();
    if (rect.height() >= b.height() || rect.minY() < o.y) o.y = rect.minY();
    else if (rect.maxY() > o.y + b.height()) o.y = rect.maxY() - b.height();
    o = clamped(o);
    if (o != b.origin) setContentOffset(o, animated);
}

// --- motion ---

void ScrollView::stopMotion() {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    motion_ = Motion::None;
    zoomAnimation_ = false;
}

void ScrollView::glideTo(Point target, double duration, Motion kind, bool easeOutOnly) {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    zoomAnimation_ = false;
    motion_ = kind;
    from_ = contentOffset();
    to_ = target;
    startTime_ = RunLoop::main().now();
    duration_ = std::max(duration, 1e-6);
    easeOutOnly_ = easeOutOnly;
    scheduleFrame();
}

void ScrollView::scheduleFrame() {
    std::weak_ptr<bool> alive = alive_;
    double at = std::min(RunLoop::main().now() + kFrameInterval, startTime_ + duration_);
    timer_ = RunLoop::main().postAt(at, [this, alive] {
        if (auto a = alive.lock(); a && *a) {
            timer_ = 0;
            frame();
        }
    });
}

void ScrollView::frame() {
    double now = RunLoop::main().now();
    // The last frame lands on the end time exactly; rounding must not leave it just short.
    double t = now >= startTime_ + duration_ - 1e-9 ? 1.0 : std::clamp((now - startTime_) / duration_, 0.0, 1.0);
    double f = easeOutOnly_ ? easeOut(t) : easeInOut(t);
    Motion kind = motion_;
    if (zoomAnimation_) {
        applyZoom(zoomFrom_ + (zoomTo_ - zoomFrom_) * f,
                  {from_.x + (to_.x - from_.x) * f, from_.y + (to_.y - from_.y) * f});
    } else {
        moveContent(t >= 1 ? to_ : Point{from_.x + (to_.x - from_.x) * f, from_.y + (to_.y - from_.y) * f});
    }
    if (motion_ != kind) return;  // a delegate started something else
    if (t >= 1) finishMotion(kind);
    else scheduleFrame();
}

void ScrollView::finishMotion(Motion kind) {
    bool zoom = zoomAnimation_;
    motion_ = Motion::None;
    zoomAnimation_ = false;
    setNeedsDisplay();
    if (!delegate_) return;
    if (zoom) {
        zooming_ = false;
        delegate_->scrollViewDidEndZooming(*this, delegate_->viewForZoomingInScrollView(*this), zoomScale_);
    } else if (kind == Motion::Decelerating) {
        delegate_->scrollViewDidEndDecelerating(*this);
    } else {
        delegate_->scrollViewDidEndScrollingAnimation(*this);
    }
}

// --- zooming ---

void ScrollView::applyZoom(double scale, Point offset) {
    View* v = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    if (!v) return;
    zoomScale_ = scale;
    Size s = v->bounds().size;
    v->setTransform(AffineTransform::scale(scale, scale));
    v->setCenter({s.width * scale / 2, s.height * scale / 2});
    contentSize_ = {s.width * scale, s.height * scale};
    Rect b = bounds();
    b.origin = clamped(offset);
    setBounds(b);
    setNeedsLayout();
    contentOffsetDidChange();
    delegate_->scrollViewDidZoom(*this);
    didScroll();
}

void ScrollView::setZoomScale(double scale, bool animated) {
    View* v = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    if (!v) return;
    scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
    // Keep the middle of what is shown in the middle.
    Rect b = bounds();
    double k = scale / zoomScale_;
    Point mid{(b.midX()) * k - b.width() / 2, (b.midY()) * k - b.height() / 2};
    zoomTo(*v, scale, mid, animated);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
    View* v = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    if (!v || rect.width() <= 0 || rect.height() <= 0) return;
    Size b = bounds().size;
    double scale = std::min(b.width / rect.width(), b.height / rect.height());
    scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
    Point offset{rect.midX() * scale - b.width / 2, rect.midY() * scale - b.height / 2};
    // Clamp against the content size the new scale gives.
    Size s = v->bounds().size;
    offset.x = std::clamp(offset.x, 0.0, std::max(0.0, s.width * scale - b.width));
    offset.y = std::clamp(offset.y, 0.0, std::max(0.0, s.height * scale - b.height));
    zoomTo(*v, scale, offset, animated);
}

void ScrollView::zoomTo(View& zoomed, double scale, Point offset, bool animated) {
    if (!animated) {
        stopMotion();
        applyZoom(scale, offset);
        if (delegate_) delegate_->scrollViewDidEndZooming(*this, &zoomed, zoomScale_);
        return;
    }
    glideTo(offset, kScrollAnimationDuration, Motion::Animating, false);
    zoomAnimation_ = true;
    zooming_ = true;
    zoomFrom_ = zoomScale_;
    zoomTo_ = scale;
}

// --- touches ---

void ScrollView::touchesBegan(const TouchSet& touches, const Event* event) {
    if (!scrollEnabled_ || touches.empty() || tracking_) {
        View::touchesBegan(touches, event);
        return;
    }
    const Touch& t = *touches.front();
    bool wasMoving = motion_ != Motion::None;
    stopMotion();  // a finger catches the content
    tracking_ = true;
    dragging_ = false;
    touchStart_ = t.location;
    offsetAtStart_ = contentOffset();
    samples_.assign(1, {t.timestamp, t.location});
    passedOn_ = !wasMoving;  // a touch that stops a moving content is not a tap
    if (passedOn_) {
        touchDidBegin(t.locationInView(this));
        View::touchesBegan(touches, event);
    }
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event* event) {
    if (!tracking_ || touches.empty()) {
        View::touchesMoved(touches, event);
        return;
    }
    const Touch& t = *touches.front();
    samples_.push_back({t.timestamp, t.location});
    while (samples_.size() > 2 && t.timestamp - samples_.front().first > 0.1) samples_.erase(samples_.begin());
    double dx = canScrollHorizontally() ? t.location.x - touchStart_.x : 0;
    double dy = canScrollVertically() ? t.location.y - touchStart_.y : 0;
    if (!dragging_) {
        if (std::hypot(dx, dy) < kDragThreshold) {
            if (passedOn_) View::touchesMoved(touches, event);
            return;
        }
        dragging_ = true;
        if (passedOn_) {
            passedOn_ = false;
            touchDidFinish();
            View::touchesCancelled(touches, event);
        }
        if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
        if (!tracking_) return;
    }
    Point raw{offsetAtStart_.x - dx, offsetAtStart_.y - dy};
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    auto band = [this](double v, double l, double h) {
        if (v < l) return bounces_ ? l + (v - l) / 2 : l;
        if (v > h) return bounces_ ? h + (v - h) / 2 : h;
        return v;
    };
    moveContent({canScrollHorizontally() ? band(raw.x, lo.x, hi.x) : contentOffset().x,
                 canScrollVertically() ? band(raw.y, lo.y, hi.y) : contentOffset().y});
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (!tracking_ || touches.empty()) {
        View::touchesEnded(touches, event);
        return;
    }
    const Touch& t = *touches.front();
    samples_.push_back({t.timestamp, t.location});
    tracking_ = false;
    if (!dragging_) {
        if (passedOn_) {
            touchDidFinish();
            if (!handleTap(t.locationInView(this))) View::touchesEnded(touches, event);
        }
        passedOn_ = false;
        // A caught content that was out of its range goes back.
        if (clamped(contentOffset()) != contentOffset()) endDrag({0, 0});
        return;
    }
    // Finger velocity over the last tenth of a second, turned into content velocity.
    Point v;
    const auto& first = samples_.front();
    const auto& last = samples_.back();
    double dt = last.first - first.first;
    if (dt > 0) {
        if (canScrollHorizontally()) v.x = -(last.second.x - first.second.x) / dt;
        if (canScrollVertically()) v.y = -(last.second.y - first.second.y) / dt;
    }
    endDrag(v);
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (!tracking_) {
        View::touchesCancelled(touches, event);
        return;
    }
    tracking_ = false;
    if (passedOn_) {
        touchDidFinish();
        View::touchesCancelled(touches, event);
    }
    passedOn_ = false;
    if (dragging_) endDrag({0, 0});
}

void ScrollView::endDrag(Point v) {
    if (dragging_) {
        auto list = observers_;
        for (ScrollViewObserver* o : list)
            if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->scrollViewWillEndDrag(*this);
    }
    Point offset = contentOffset();
    Point target;
    double d = decelerationRate_;
    if (pagingEnabled_) {
        Size page = bounds().size;
        auto snap = [](double o, double vel, double pageLen, double lo, double hi) {
            if (pageLen <= 0) return o;
            double p = std::round(o / pageLen);
            if (vel > kPageFlickVelocity) p = std::floor(o / pageLen) + 1;
            else if (vel < -kPageFlickVelocity) p = std::ceil(o / pageLen) - 1;
            return std::clamp(p * pageLen, lo, hi);
        };
        Point lo = minimumContentOffset(), hi = maximumContentOffset();
        target = {snap(offset.x, v.x, page.width, lo.x, hi.x), snap(offset.y, v.y, page.height, lo.y, hi.y)};
    } else {
        double k = d / (1 - d) / 1000;  // distance covered per point/second of velocity
        target = clamped({offset.x + v.x * k, offset.y + v.y * k});
    }
    bool wasDragging = dragging_;
    if (wasDragging && delegate_) {
        // The delegate sees points per millisecond, as on the platform.
        Point out = target;
        delegate_->scrollViewWillEndDragging(*this, {v.x / 1000, v.y / 1000}, &out);
        target = clamped(out);
    }
    dragging_ = false;
    bool decelerate = target != contentOffset();
    if (wasDragging && delegate_) delegate_->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate || motion_ != Motion::None || tracking_) return;
    if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
    double dist = std::hypot(target.x - offset.x, target.y - offset.y);
    double speed = std::hypot(v.x, v.y);
    double duration = kScrollAnimationDuration;
    if (!pagingEnabled_ && speed > 0 && clamped(offset) == offset) {
        // An ease-out glide whose start speed is the finger's.
        duration = std::clamp(3 * dist / speed, 0.15, 2.5);
    }
    glideTo(target, duration, Motion::Decelerating, true);
}

void ScrollView::draw(GraphicsContext& ctx, const Rect& rect) {
    View::draw(ctx, rect);
    if (!tracking_ && motion_ == Motion::None) return;
    // Indicators show only while the content moves.
    Rect b = bounds();
    ctx.setFillColor(Color(0, 0, 0, 0.35));
    if (showsVertical_ && contentSize_.height > b.height()) {
        double h = std::max(7.0, b.height() * b.height() / contentSize_.height);
        double y = b.minY() + (b.height() - h) * std::clamp(b.minY() / (contentSize_.height - b.height()), 0.0, 1.0);
        ctx.fillRect(Rect(b.maxX() - 3.5, y, 2.5, h));
    }
    if (showsHorizontal_ && contentSize_.width > b.width()) {
        double w = std::max(7.0, b.width() * b.width() / contentSize_.width);
        double x = b.minX() + (b.width() - w) * std::clamp(b.minX() / (contentSize_.width - b.width()), 0.0, 1.0);
        ctx.fillRect(Rect(x, b.maxY() - 3.5, w, 2.5));
    }
}

}  // namespace phone
