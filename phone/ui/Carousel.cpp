/*
 * Places item views around one scroll position, offset_, which counts in items and may be
 * fractional. Drags, glides and the setters write offset_ and then call offsetChanged, which asks
 * for a layout and reports a new current index; layoutSubviews turns an item's distance from
 * offset_ into its transform, alpha and stacking order. A glide is a chain of one-shot timers:
 * timer_ holds the pending one, zero means none, and whatever takes over the position cancels it
 * first. No items exist until reloadData has fetched them from the data source.
 */
#include "phone/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "phone/ui/PanGestureRecognizer.h"

namespace phone {

namespace {
constexpr double kFrameInterval = 1.0 / 60;
// Cubic ease-out: quick at first, slow at the end. Half the time covers 1 - 0.5³ = 0.875 of the
// way.
double easeOut(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
}  // namespace

Carousel::Carousel(const Rect& frame) : View(frame) {
    // Items away from the middle may lie outside the frame and still have to show.
    setClipsToBounds(false);
    content_ = std::make_shared<View>(Rect(0, 0, frame.width(), frame.height()));
    content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    content_->setUserInteractionEnabled(false);  // drags on the items belong to the carousel
    addSubview(content_);
}

Carousel::~Carousel() {
    *alive_ = false;
    if (timer_) RunLoop::main().cancel(timer_);
}

void Carousel::setDataSource(CarouselDataSource* d) {
    dataSource_ = d;
    reloadData();
}

void Carousel::setDelegate(CarouselDelegate* d) {
    delegate_ = d;
    setNeedsLayout();
}

// Offers the data source the old view of the same index for reuse, then drops the old views it did
// not return. The position is kept but pulled back into the new range, and lastIndex_ is set
// directly, so a reload does not report an index change to the delegate.
void Carousel::reloadData() {
    if (!pan_) {
        // The closure holds alive_ weakly and the carousel owns it, so lock() fails once the
        // carousel is gone and a late callback does nothing. The timer in frame() works the same
        // way.
        std::weak_ptr<bool> alive = alive_;
        pan_ = std::make_shared<PanGestureRecognizer>([this, alive](GestureRecognizer& g) {
            if (alive.lock()) onPan(g);
        });
        addGestureRecognizer(*this, pan_);
    }
    std::vector<std::shared_ptr<View>> old = std::move(items_);
    items_.clear();
    int n = dataSource_ ? std::max(0, dataSource_->numberOfItemsInCarousel(*this)) : 0;
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<View> reuse = i < int(old.size()) ? old[i] : nullptr;
        auto v = dataSource_->viewForItemAtIndex(*this, i, reuse);
        // An empty view stands in for a null one, because layout and itemWidth dereference the
        // entries of items_ unchecked.
        if (!v) v = std::make_shared<View>();
        items_.push_back(v);
    }
    for (auto& v : old)
        if (std::find(items_.begin(), items_.end(), v) == items_.end()) v->removeFromSuperview();
    for (auto& v : items_) content_->addSubview(v);
    offset_ = clampedOffset(offset_);
    lastIndex_ = currentItemIndex();
    setNeedsLayout();
}

View* Carousel::itemViewAtIndex(int index) const {
    return index >= 0 && index < numberOfItems() ? items_[index].get() : nullptr;
}

double Carousel::itemWidth() const { return items_.empty() ? 0 : items_.front()->bounds().width(); }

// The delegate is asked anew at each call; its method takes a non-const carousel, hence the cast.
bool Carousel::wraps() const {
    return delegate_ && delegate_->valueForOption(const_cast<Carousel&>(*this), CarouselOption::Wrap, 0) != 0;
}

double Carousel::clampedOffset(double offset) const {
    int n = numberOfItems();
    if (n == 0) return 0;
    if (wraps()) return offset;
    return std::clamp(offset, 0.0, double(n - 1));
}

int Carousel::currentItemIndex() const {
    int n = numberOfItems();
    if (n == 0) return 0;
    long long i = std::llround(offset_);
    // The double modulo also brings negative positions into range: with 5 items, -1 gives -1 + 5 =
    // 4, the last item.
    if (wraps()) return int(((i % n) + n) % n);
    return int(std::clamp<long long>(i, 0, n - 1));
}

// When wrapping, the result is the shorter way round. With 5 items and the position at 4, item 0
// has -4, which is below -2.5 and becomes 1: it stands just right of the middle.
double Carousel::offsetForItemAtIndex(int index) const {
    double o = index - offset_;
    int n = numberOfItems();
    if (wraps() && n > 0) {
        o = std::fmod(o, double(n));
        if (o > n / 2.0) o -= n;
        if (o < -n / 2.0) o += n;
    }
    return o;
}

// Stops a running glide first, or its next frame would overwrite the new position. A glide stopped
// this way does not report its end.
void Carousel::setScrollOffset(double offset) {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    offset_ = offset;
    offsetChanged();
}

void Carousel::scrollToItemAtIndex(int index, bool animated) {
    int n = numberOfItems();
    if (n == 0) return;
    double target = std::clamp(index, 0, n - 1);
    if (wraps()) {  // the short way round
        double d = index - offset_;
        // Removes whole turns from the distance. With 5 items, going from 4 to item 0 gives d = -4
        // and round(-0.8) = -1, so the target is 5, one step forward. The position may thus run
        // past the last item; currentItemIndex folds it back.
        target = offset_ + d - std::round(d / n) * n;
    }
    if (!animated) return setScrollOffset(target);
    glideTo(target);
}

void Carousel::offsetChanged() {
    setNeedsLayout();
    int i = currentItemIndex();
    if (i != lastIndex_) {
        lastIndex_ = i;
        if (delegate_) delegate_->carouselCurrentItemIndexDidChange(*this);
    }
}

void Carousel::layoutSubviews() {
    Rect b = bounds();
    Point centre(b.midX(), b.midY());
    double w = itemWidth();
    double spacing = delegate_ ? delegate_->valueForOption(*this, CarouselOption::Spacing, 1) : 1;
    struct Placed {
        View* view;
        double z, distance;
    };
    std::vector<Placed> order;
    for (int i = 0; i < numberOfItems(); ++i) {
        View& v = *items_[i];
        double o = offsetForItemAtIndex(i);
        CarouselItemTransform t;
        t.translateX = o * w * spacing;
        if (delegate_) {
            CarouselItemTransform base;
            if (auto custom = delegate_->itemTransformForOffset(*this, o, base)) t = *custom;
        }
        // Depth through the perspective: farther items come out smaller and nearer the middle.
        double k = kPerspectiveDistance / std::max(1.0, kPerspectiveDistance - t.translateZ);
        v.setCenter(centre);
        v.setTransform(AffineTransform::scale(t.scaleX * k, t.scaleY * k)
                           .concat(AffineTransform::translation(t.translateX * k, t.translateY * k)));
        double alpha = 1;
        if (delegate_)
            if (auto a = delegate_->alphaForItemWithOffset(*this, o)) alpha = *a;
        v.setAlpha(std::clamp(alpha, 0.0, 1.0));
        order.push_back({&v, t.translateZ, std::fabs(o)});
    }
    // Sorted back to front, since the item brought forward last ends on top. Equal items keep
    // index order.
    std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
        if (a.z != b.z) return a.z < b.z;
        return a.distance > b.distance;
    });
    for (const Placed& p : order) content_->bringSubviewToFront(p.view);
}

void Carousel::onPan(GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    double w = itemWidth();
    if (!scrollEnabled_ || w <= 0 || numberOfItems() == 0) return;
    switch (g.state()) {
        case GestureRecognizerState::Began:
            if (timer_) RunLoop::main().cancel(timer_);
            timer_ = 0;
            dragging_ = true;
            dragStart_ = offset_;
            break;
        case GestureRecognizerState::Changed: {
            // Measured from the start of the drag, so moving the finger left raises the position.
            // Past an end the excess counts half, up to bounce_: with bounce_ at 1, one item too
            // far shows as 0.5, three as 1.
            double raw = dragStart_ - pan.translationInView(this).x / w;
            if (!wraps()) {
                double lo = 0, hi = numberOfItems() - 1;
                if (raw < lo) raw = lo - std::min(bounce_, (lo - raw) / 2);
                if (raw > hi) raw = hi + std::min(bounce_, (raw - hi) / 2);
            }
            offset_ = raw;
            offsetChanged();
            break;
        }
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled: {
            dragging_ = false;
            double speed = -pan.velocityInView(this).x / w;  // items per second
            double target;
            if (paging_) {
                // A drag can start in mid-glide, so its start is rounded to an item; the clamp
                // below then allows one item either way. From 2, a fast release at 2.2 goes to 3,
                // a slow one back to 2.
                double start = std::round(dragStart_);
                if (speed > kFlickSpeed) target = std::floor(offset_) + 1;
                else if (speed < -kFlickSpeed) target = std::ceil(offset_) - 1;
                else target = std::round(offset_);
                target = std::clamp(target, start - 1, start + 1);
            } else {
                // Carries the release speed on for a quarter of a second: at 2.2 with 4 items per
                // second this gives 3.2, so item 3.
                target = std::round(offset_ + speed * 0.25);
            }
            glideTo(clampedOffset(target));
            break;
        }
        default:
            break;
    }
}

// Runs the first frame at once. A target equal to the present position still takes the full
// duration before the end is reported.
void Carousel::glideTo(double target) {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    from_ = offset_;
    to_ = target;
    startTime_ = RunLoop::main().now();
    frame();
}

void Carousel::frame() {
    // The timer that led here has fired, so its id is dropped before the delegate is called;
    // isScrolling() is then false in the end callback.
    timer_ = 0;
    double t = std::clamp((RunLoop::main().now() - startTime_) / kScrollDuration, 0.0, 1.0);
    offset_ = t >= 1 ? to_ : from_ + (to_ - from_) * easeOut(t);
    offsetChanged();
    if (t >= 1) {
        if (delegate_) delegate_->carouselDidEndScrollingAnimation(*this);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The last frame is asked for no later than the end of the glide.
    double at = std::min(RunLoop::main().now() + kFrameInterval, startTime_ + kScrollDuration);
    timer_ = RunLoop::main().postAt(at, [this, alive] {
        if (alive.lock()) frame();
    });
}

}  // namespace phone
