/*
 * Places a strip just above a scroll view's content and drives it through Idle, Pulling and
 * Refreshing. Scroll callbacks arm and disarm it during a drag, and letting go while armed starts
 * the refresh. While refreshing, the strip is held in view by extra top inset, recorded in
 * addedInset_ so that endRefreshing or detach takes back just that amount. The owner must call
 * endRefreshing when its work is done, as nothing here ends a refresh by itself except detach.
 */
#include "phone/ui/RefreshHeader.h"

#include <algorithm>

#include "phone/ui/Animation.h"
#include "phone/ui/Label.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/SpinnerView.h"

namespace phone {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

RefreshHeader::RefreshHeader(std::function<void()> refreshing)
    : RefreshStrip(Rect(0, -kHeight, 320, kHeight), std::move(refreshing)) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
    arrow_ = std::make_shared<View>(Rect(0, 0, 15, 22));
    arrow_->setUserInteractionEnabled(false);
    arrowShape_ = std::make_shared<ShapeLayer>();
    arrowShape_->setFillColor(Color::clear());
    arrowShape_->setStrokeColor(ink());
    arrowShape_->setLineWidth(2);
    arrowShape_->setLineCap(LineCap::Round);
    arrowShape_->setLineJoin(LineJoin::Round);
    Path p;  // pointing down
    p.moveTo(Point(7.5, 2));
    p.lineTo(Point(7.5, 20));
    p.moveTo(Point(1.5, 14));
    p.lineTo(Point(7.5, 20));
    p.lineTo(Point(13.5, 14));
    arrowShape_->setPath(p);
    arrowShape_->setFrame(Rect(0, 0, 15, 22));
    arrow_->layer()->addSublayer(arrowShape_);
    insertSubviewBelowSubview(arrow_, spinner_.get());
    setState(State::Idle);
}

// attach calls shared_from_this, which needs the header to be owned by a shared_ptr, as it is when
// made here.
std::shared_ptr<RefreshHeader> RefreshHeader::create(std::function<void()> refreshing) {
    return std::make_shared<RefreshHeader>(std::move(refreshing));
}

void RefreshHeader::attach(ScrollView& scroll) {
    scrollView_ = &scroll;
    setFrame(Rect(0, -kHeight, scroll.bounds().width(), kHeight));
    scroll.addSubview(shared_from_this());
    scroll.addScrollObserver(this);
}

void RefreshHeader::detach() {
    if (!scrollView_) return;
    ScrollView& scroll = *scrollView_;
    scroll.removeScrollObserver(this);
    // Subtracts its own share from the current inset instead of restoring a saved one, so changes
    // others made in the meantime survive.
    if (addedInset_ != 0) {
        EdgeInsets in = scroll.contentInset();
        in.top -= addedInset_;
        scroll.setContentInset(in);
        addedInset_ = 0;
    }
    scrollView_ = nullptr;
    if (state_ == State::Refreshing) setState(State::Idle);
    removeFromSuperview();
}

// How far the content is pulled below its resting place, leaving out the inset added for
// refreshing. With a top inset of 64 and an offset of -130 the result is 66; at rest, offset -64,
// it is 0.
double RefreshHeader::pulled(const ScrollView& scroll) const {
    double restingTop = scroll.contentInset().top - addedInset_;
    return -(scroll.contentOffset().y + restingTop);
}

void RefreshHeader::setState(State s) {
    state_ = s;
    switch (s) {
        case State::Idle: label_->setText(kIdleTitle); break;
        case State::Pulling: label_->setText(kPullingTitle); break;
        case State::Refreshing: label_->setText(kRefreshingTitle); break;
    }
    bool refreshing = s == State::Refreshing;
    arrow_->setHidden(refreshing);
    if (refreshing) spinner_->startAnimating();
    else spinner_->stopAnimating();
    // The arrow turns up while the strip is armed.
    double angle = s == State::Pulling ? kPi : 0;
    animateWithDuration(0.2, [this, angle] { arrow_->setTransform(AffineTransform::rotation(angle)); });
    setNeedsLayout();
}

void RefreshHeader::scrollViewDidScroll(ScrollView& scroll) {
    if (state_ == State::Refreshing) return;
    // Follow the width (the header is placed in content coordinates).
    if (frame().width() != scroll.bounds().width()) setNeedsLayout();
    // Movement without a finger, such as a bounce or a programmed scroll, neither arms nor disarms
    // the strip.
    if (!scroll.isDragging()) return;
    bool armed = pulled(scroll) >= kHeight;
    if (state_ == State::Idle && armed) setState(State::Pulling);
    else if (state_ == State::Pulling && !armed) setState(State::Idle);
}

void RefreshHeader::scrollViewWillEndDrag(ScrollView& scroll) {
    // The distance is checked again at release, so a strip pushed back up since the last scroll
    // callback returns to Idle.
    if (state_ == State::Pulling && pulled(scroll) >= kHeight) startRefreshing();
    else if (state_ == State::Pulling) setState(State::Idle);
}

void RefreshHeader::startRefreshing() {
    if (!scrollView_ || state_ == State::Refreshing) return;
    EdgeInsets in = scrollView_->contentInset();
    in.top += kHeight;
    addedInset_ += kHeight;
    scrollView_->setContentInset(in);
    setState(State::Refreshing);
    runRefreshingSoon();
}

void RefreshHeader::beginRefreshing() {
    if (!scrollView_ || state_ == State::Refreshing) return;
    startRefreshing();
    ScrollView& scroll = *scrollView_;
    // The inset is read after startRefreshing has enlarged it, so this offset brings the strip
    // into view. Outside a window the jump is not animated.
    scroll.setContentOffset(Point(scroll.contentOffset().x, -scroll.contentInset().top), window() != nullptr);
}

void RefreshHeader::endRefreshing() {
    if (state_ != State::Refreshing) return;
    // Comes before the inset check, so the strip leaves Refreshing even when there is no inset to
    // take back.
    setState(State::Idle);
    if (!scrollView_ || addedInset_ == 0) return;
    ScrollView& scroll = *scrollView_;
    EdgeInsets in = scroll.contentInset();
    in.top -= addedInset_;
    addedInset_ = 0;
    scroll.setContentInset(in);
    // A strip still in view slides away; a list scrolled on stays where it is.
    if (!scroll.isDragging() && scroll.contentOffset().y < -in.top)
        scroll.setContentOffset(Point(scroll.contentOffset().x, -in.top), window() != nullptr);
}

void RefreshHeader::layoutSubviews() {
    if (scrollView_) {
        double w = scrollView_->bounds().width();
        if (frame().width() != w || frame().y() != -kHeight) setFrame(Rect(0, -kHeight, w, kHeight));
    }
    // Must run before the next line, which reads the label's frame. The arrow is 15 wide, so a
    // centre 19.5 left of the label leaves a gap of 19.5 - 7.5 = 12.
    layOutLabelAndSpinner();
    arrow_->setCenter(Point(label_->frame().minX() - 19.5, bounds().height() / 2));
}

}  // namespace phone
