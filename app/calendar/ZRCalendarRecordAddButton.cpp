/*
 * Draws a button with two card edges behind it and turns touches into delegate calls. A tap goes
 * straight to the delegate, while a left swipe runs slide, which moves the three views out and
 * back around the delegate call. The sliding_ flag spans both halves: it blocks a second slide and
 * keeps layoutSubviews off the frames. The view must be held by a shared_ptr, since slide calls
 * shared_from_this.
 */
#include "app/calendar/ZRCalendarRecordAddButton.h"

#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/SwipeGestureRecognizer.h"

namespace {

std::shared_ptr<phone::ImageView> recordAddButtonEdge(const phone::EdgeInsets& caps) {
    auto image = phone::imageNamed("pic_card_add_layer");
    return std::make_shared<phone::ImageView>(image ? image->resizable(caps) : nullptr);
}

}  // namespace

ZRCalendarRecordAddButton::ZRCalendarRecordAddButton(const phone::Rect& frame) : phone::View(frame) {
    firstEdge_ = recordAddButtonEdge(phone::EdgeInsets(8, 6, 8, 6));
    secondEdge_ = recordAddButtonEdge(phone::EdgeInsets(14, 6, 14, 6));
    button_ = std::make_shared<ZRCalendarRecordCustomButton>();
    button_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        if (delegate_) delegate_->addButtonDidClick();
    });
    // Stacked from the back: each edge peeks out right of the one in front of it.
    addSubview(secondEdge_);
    addSubview(firstEdge_);
    addSubview(button_);
    layoutSubviews();
}

// This can run on every change of superview, so swipeAttached_ keeps the recogniser from being
// added twice.
void ZRCalendarRecordAddButton::didMoveToSuperview() {
    // Recognisers need the view's shared_ptr, which exists only after construction.
    if (swipeAttached_ || !superview()) return;
    swipeAttached_ = true;
    auto swipe = std::make_shared<phone::SwipeGestureRecognizer>([this](phone::GestureRecognizer& r) {
        if (r.state() == phone::GestureRecognizerState::Recognized) slide();
    });
    swipe->setDirection(phone::SwipeDirectionLeft);
    phone::addGestureRecognizer(*this, swipe);
}

void ZRCalendarRecordAddButton::layoutSubviews() {
    if (sliding_) return;  // the fan-out owns the frames until it is back
    const double H = bounds().height();
    // The right ends lie at 32, 34 and 40, so 2 points of the first edge and 6 of the second show.
    button_->setFrame(phone::Rect(0, 0, kButtonWidth, H));
    firstEdge_->setFrame(phone::Rect(18, 0, 16, H));
    secondEdge_->setFrame(phone::Rect(24, 0, 16, H));
}

void ZRCalendarRecordAddButton::slide() {
    if (sliding_) return;
    sliding_ = true;
    struct Shift {
        phone::View* view;
        double points;
    };
    // Moving left by 5, 3 and 2 puts the right ends at 27, 31 and 38, which widens the visible
    // strips from 2 and 6 points to 4 and 7.
    const Shift shifts[] = {{button_.get(), 5}, {firstEdge_.get(), 3}, {secondEdge_.get(), 2}};
    auto move = [shifts](double sign) {
        for (const auto& s : shifts) {
            phone::Point c = s.view->center();
            s.view->setCenter(phone::Point(c.x - sign * s.points, c.y));
        }
    };
    // The completions hold the view weakly, so a slide does not keep it alive. If it has gone
    // halfway, there is no delegate call and no way back to animate.
    std::weak_ptr<phone::View> weak = shared_from_this();
    phone::animateWithDuration(kSlideSeconds, [move] { move(1); }, [weak, move](bool) {
        auto self = std::static_pointer_cast<ZRCalendarRecordAddButton>(weak.lock());
        if (!self) return;
        if (self->delegate_) self->delegate_->addButtonDidSlide();
        phone::animateWithDuration(kSlideSeconds, [move] { move(-1); }, [weak](bool) {
            if (auto back = std::static_pointer_cast<ZRCalendarRecordAddButton>(weak.lock())) back->sliding_ = false;
        });
    });
}
