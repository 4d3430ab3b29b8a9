#include "phone/ui/LoadMoreFooter.h"

#include "phone/ui/Label.h"
#include "phone/ui/SpinnerView.h"

namespace phone {

LoadMoreFooter::LoadMoreFooter(std::function<void()> refreshing)
    : RefreshStrip(Rect(0, 0, 320, kHeight), std::move(refreshing)) {
    setState(State::Idle);
}

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::create(std::function<void()> refreshing) {
    return std::make_shared<LoadMoreFooter>(std::move(refreshing));
}

void LoadMoreFooter::attach(ScrollView& scroll) {
    scrollView_ = &scroll;
    EdgeInsets in = scroll.contentInset();
    in.bottom += kHeight;
    scroll.setContentInset(in);
    scroll.addSubview(shared_from_this());
    scroll.addScrollObserver(this);
    place();
}

void LoadMoreFooter::detach() {
    if (!scrollView_) return;
    ScrollView& scroll = *scrollView_;
    scroll.removeScrollObserver(this);
    EdgeInsets in = scroll.contentInset();
    in.bottom -= kHeight;
    scroll.setContentInset(in);
    scrollView_ = nullptr;
    removeFromSuperview();
}

void LoadMoreFooter::place() {
    if (!scrollView_) return;
    Rect f(0, scrollView_->contentSize().height, scrollView_->bounds().width(), kHeight);
    if (frame() != f) setFrame(f);
}

void LoadMoreFooter::setState(State s) {
    state_ = s;
    switch (s) {
        case State::Idle: label_->setText(kIdleTitle); break;
        case State::Refreshing: label_->setText(kRefreshingTitle); break;
        case State::NoMoreData: label_->setText(kNoMoreDataTitle); break;
    }
    if (s == State::Refreshing) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

bool LoadMoreFooter::wholeInView(const ScrollView& scroll) const {
    Rect visible = scroll.bounds();
    double bottom = visible.maxY() - (scroll.contentInset().bottom - kHeight);
    return !isHidden() && bottom >= frame().maxY() - 0.5;
}

void LoadMoreFooter::scrollViewDidScroll(ScrollView& scroll) {
    place();
    if (state_ != State::Idle) return;
    // Only the user's scrolling of a list taller than the screen loads by itself.
    bool moving = scroll.isDragging() || scroll.isDecelerating();
    bool tall = scroll.contentSize().height + scroll.contentInset().top > scroll.bounds().height();
    if (moving && tall && wholeInView(scroll)) beginRefreshing();
}

void LoadMoreFooter::scrollViewDidChangeContentSize(ScrollView&) { place(); }

void LoadMoreFooter::scrollViewWillEndDrag(ScrollView& scroll) {
    if (state_ == State::Idle && wholeInView(scroll)) beginRefreshing();
}

void LoadMoreFooter::beginRefreshing() {
    if (!scrollView_ || state_ != State::Idle) return;
    setState(State::Refreshing);
    runRefreshingSoon();
}

void LoadMoreFooter::endRefreshing() {
    if (state_ == State::Refreshing) setState(State::Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

void LoadMoreFooter::resetNoMoreData() {
    if (state_ == State::NoMoreData) setState(State::Idle);
}

void LoadMoreFooter::layoutSubviews() {
    place();
    layOutLabelAndSpinner();
}

}  // namespace phone
