#pragma once
// Gesture recognisers: state machines that watch the touches of a view (and its subviews)
// and call their actions when they recognise a gesture.
//
// Main thread only (phone/ui/UiState.h says how debug builds check it).
//
// A recogniser is attached to a view with addGestureRecognizer(view, recogniser) (the view
// holds it). For each touch that begins, the window gives the touch to the recognisers of
// the hit view and its ancestors (those enabled, whose delegate lets them receive it) before
// the view itself gets it. States:
//   discrete (tap, swipe):    Possible → Recognized (= Ended) or Failed
//   continuous (long press, pan, pinch, rotation):
//                             Possible → Began → Changed… → Ended or Cancelled, or Failed
// The actions run at Began, Changed, Ended/Recognized and Cancelled. When a recogniser leaves
// Possible for Began/Recognized:
//  - its delegate's shouldBegin may refuse (it fails);
//  - it waits while a recogniser it must let fail first (requireGestureRecognizerToFail) is
//    still undecided, then goes on when that one fails, or fails when that one recognises;
//  - it fails when another one already runs, unless the delegates allow both at once;
//    otherwise it wins: the undecided others (not allowed together with it) fail;
//  - with cancelsTouchesInView (the default) its touches are taken from the views, which get
//    touchesCancelled.
// A touch that begins in a view that keeps its taps (View::keepsTapsFromAncestorRecognizers:
// an enabled control) does not reach the recognisers above that view that yield to controls
// (yieldsToControls: a one-finger single tap): the control's own tap (its action) wins, as on
// the platform.
// Once ended, cancelled or failed with no touch left, a recogniser resets to Possible.
// A recogniser whose view leaves the window its touches are in (removed, or its view destroyed,
// at any moment: between two phases, while a timer waits, inside an action, its own included)
// fires nothing more: it lets go of its touches at once, its timers stop, and the recognisers
// waiting for it to fail go on. A view that only moves to another superview in the same window
// keeps its recognisers' touches. So an action may capture a plain pointer to what owns the view.
// Timers (long press, multi-tap windows) run on the main run loop's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "phone/graphics/Geometry.h"
#include "phone/ui/Touch.h"

namespace phone {

class GestureRecognizer;
class UiState;
class View;
class Window;

enum class GestureRecognizerState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

// Optional hooks; the delegate is not owned (clear it before the delegate goes away).
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { (void)recognizer; return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) {
        (void)recognizer; (void)touch; return true;
    }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& recognizer,
                                                                GestureRecognizer& other) {
        (void)recognizer; (void)other; return false;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = nullptr);
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addTarget(Action action);
    void removeAllTargets() { actions_.clear(); }

    GestureRecognizerState state() const { return state_; }
    // The view it is attached to (nullptr when none).
    View* view() const;
    bool isEnabled() const { return enabled_; }
    // Disabling a running recogniser cancels it.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }
    GestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureRecognizerDelegate* d) { delegate_ = d; }
    // Also allows running together with another (besides the delegate's answer).
    void setShouldRecognizeSimultaneously(std::function<bool(GestureRecognizer& other)> f) {
        simultaneous_ = std::move(f);
    }
    // This recogniser recognises only once `other` has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
    // Whether touches that begin in a view keeping its taps (a control) skip this recogniser
    // when it is attached above that view. The default: no.
    virtual bool yieldsToControls() const { return false; }

    // The centroid of the touches in `view`'s coordinates (window coordinates for nullptr);
    // after the last touch went up, where it was.
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    // An index past the touches throws UiError::IndexOutOfRange.
    Point locationOfTouch(std::size_t index, const View* view) const;

    // --- attaching (the view holds its recognisers) ---
    // A view not held by a std::shared_ptr throws UiError::ViewNotShared.
    static void addToView(View& view, std::shared_ptr<GestureRecognizer> recognizer);
    static void removeFromView(View& view, const GestureRecognizer* recognizer);
    static std::vector<std::shared_ptr<GestureRecognizer>> recognizersOf(const View& view);

    // --- the window's entry ---
    static void dispatchTouches(Window& window, const Event& event, const TouchSet& began, const TouchSet& moved,
                                const TouchSet& ended, const TouchSet& cancelled);
    // The window is going: its touches end for every recogniser following them.
    static void windowWillClose(Window& window);
    // Views left `window` (View calls it): the recognisers following its touches whose view is
    // no longer in it let go of them. The window is only compared, never read.
    static void viewsLeftWindow(const Window* window);
    // A view that had recognisers is going (View's destructor): they go with it, and with them
    // what their actions hold. Off the main thread the table keeps them until its next purge.
    static void viewDestroyed(const View& view);

protected:
    // What a kind of recogniser implements: it watches its touches and calls setState.
    virtual void touchesBegan(const TouchSet& touches, const Event& event) { (void)touches; (void)event; }
    virtual void touchesMoved(const TouchSet& touches, const Event& event) { (void)touches; (void)event; }
    virtual void touchesEnded(const TouchSet& touches, const Event& event) { (void)touches; (void)event; }
    // The default cancels a running gesture and fails an undecided one.
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to the start (called when it returns to Possible).
    virtual void reset() {}
    void setState(GestureRecognizerState s);
    // The touches it follows now (those still down).
    const TouchSet& touches() const { return touches_; }
    // The centroid of the touches in window coordinates.
    Point centroid() const;
    double now() const;

private:
    friend struct GestureArena;
    friend class UiState;
    // Forgets every running recognition (UiState::reset).
    static void resetAll();
    bool allowsSimultaneousWith(GestureRecognizer& other);
    void fireActions();

    std::vector<Action> actions_;
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    std::weak_ptr<View> view_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    GestureRecognizerDelegate* delegate_ = nullptr;
    std::function<bool(GestureRecognizer&)> simultaneous_;
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    TouchSet touches_;
    Point lastLocation_;
    Window* window_ = nullptr;
    bool inArena_ = false;
    bool hasPending_ = false;
    GestureRecognizerState pending_ = GestureRecognizerState::Possible;
};

using GestureRecognizerPtr = std::shared_ptr<GestureRecognizer>;

// The view's recognisers (free-function spelling of GestureRecognizer::addToView etc.).
inline void addGestureRecognizer(View& view, std::shared_ptr<GestureRecognizer> r) {
    GestureRecognizer::addToView(view, std::move(r));
}
inline void removeGestureRecognizer(View& view, const GestureRecognizer* r) {
    GestureRecognizer::removeFromView(view, r);
}
inline std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers(const View& view) {
    return GestureRecognizer::recognizersOf(view);
}

}  // namespace phone
