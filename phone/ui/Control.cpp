/*
 * Turns a stream of touches into control events and runs the actions registered for them. The
 * touch handlers follow one touch at a time: touchesBegan stores it, touchesMoved updates whether
 * it is inside, and touchesEnded or touchesCancelled clears it. Each handler updates the flags and
 * highlight first, calls the tracking hook if it still applies, and sends its events last, so
 * actions see the new state. Changes to the state flags go through stateDidChange, which asks for
 * redraw and layout.
 */
#include "phone/ui/Control.h"

#include <algorithm>

namespace phone {

Control::Control() : Control(Rect::zero()) {}

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag is cleared directly, not through setHighlighted, so disabling a highlighted control
    // reports one state change instead of two.
    if (!e && highlighted_) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool s) {
    if (selected_ == s) return;
    selected_ = s;
    stateDidChange();
}

void Control::setHighlighted(bool h) {
    // touchesMoved calls this on every move, so the early return keeps an unchanged highlight from
    // causing redraws.
    if (highlighted_ == h) return;
    highlighted_ = h;
    stateDidChange();
}

// The bits combine: a highlighted and selected control gives 1 | 4 = 5.
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::stateDidChange() {
    setNeedsDisplay();
    setNeedsLayout();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

Control::ActionId Control::addAction(unsigned events, Action action) {
    // Ids start at 1, so 0 is free to mean that nothing was added.
    if (!action || events == 0) return 0;
    ActionId id = nextId_++;
    actions_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeAction(ActionId id) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.id == id; }),
                   actions_.end());
}

void Control::removeActionsForControlEvents(unsigned events) {
    // An entry for TouchDown and TouchUpInside (0x41) stays with 0x40 when TouchDown is removed.
    for (auto& e : actions_) e.events &= ~events;
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const Entry& e) { return e.events == 0; }),
                   actions_.end());
}

unsigned Control::allControlEvents() const {
    unsigned all = 0;
    for (const auto& e : actions_) all |= e.events;
    return all;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // A copy: an action may add or remove actions, or drop the last reference to the control.
    std::vector<Entry> now = actions_;
    std::shared_ptr<View> keep = weak_from_this().lock();
    // An entry runs at most once per send, even when several of its bits match.
    for (auto& e : now)
        if (e.events & events) e.action(*this);
}

bool Control::beginTrackingWithTouch(const Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(const Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

View* Control::hitTest(Point p, const Event* event) {
    // Returning before View::hitTest leaves the subviews of a disabled control unhit too.
    if (!enabled_) return nullptr;
    return View::hitTest(p, event);
}

namespace {
const TouchPtr* firstTouch(const TouchSet& touches) { return touches.empty() ? nullptr : &touches.front(); }
}  // namespace

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
    const TouchPtr* t = firstTouch(touches);
    // While one touch is tracked, further touches are ignored.
    if (!t || !*t || !enabled_ || tracking_) return;
    // Hooks and actions may release the control, and members are still used after them.
    std::shared_ptr<View> keep = weak_from_this().lock();
    touch_ = *t;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // A false answer only stops the later hooks; tracking_ stays true, so highlight and events go
    // on.
    wantsMoves_ = beginTrackingWithTouch(**t, event);
    unsigned events = ControlEventTouchDown;
    if ((*t)->tapCount > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
    if (!tracking_) return;
    auto tracked = touch_.lock();
    if (!tracked || std::find(touches.begin(), touches.end(), tracked) == touches.end()) return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    bool wasInside = touchInside_;
    touchInside_ = pointInside(tracked->locationInView(this), event);
    setHighlighted(touchInside_);
    if (wantsMoves_) wantsMoves_ = continueTrackingWithTouch(*tracked, event);
    unsigned events = touchInside_ ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds a bit to the same send: leaving gives DragOutside | DragExit, 8 | 32
    // = 40.
    if (wasInside != touchInside_) events |= touchInside_ ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
    if (!tracking_) return;
    auto tracked = touch_.lock();
    // A touch that no longer exists does not return here: tracking still ends, using the last
    // known touchInside_.
    if (tracked && std::find(touches.begin(), touches.end(), tracked) == touches.end()) return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    if (tracked) touchInside_ = pointInside(tracked->locationInView(this), event);
    // Cleared before the hook and the actions, so isTracking() is already false when they run.
    tracking_ = false;
    touch_.reset();
    setHighlighted(false);
    if (wantsMoves_) endTrackingWithTouch(tracked.get(), event);
    wantsMoves_ = false;
    sendActionsForControlEvents(touchInside_ ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event* event) {
    if (!tracking_) return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    tracking_ = false;
    touch_.reset();
    setHighlighted(false);
    if (wantsMoves_) cancelTrackingWithEvent(event);
    wantsMoves_ = false;
    sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace phone
