/*
 * Keeps the list of windows, turns finger changes into touches for recognisers and views, and
 * draws window trees into images. Touches go through sendTouches: it checks the batch, updates
 * fingers_, lets the recognisers see the touches, hands them to the views phase by phase through
 * deliverToViews, and last drops the lifted fingers. Until then taken_ marks the touches that
 * views no longer get and delivered_ those handed to a view. A handler may destroy the window, so
 * sendTouches looks at the shared alive_ flag between the phases.
 */
#include "phone/ui/Window.h"

#include <algorithm>

#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/Animation.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/UiError.h"
#include "phone/ui/StatusBar.h"
#include "phone/ui/ViewController.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {
// The list holds plain pointers and owns nothing: the constructor adds the window and the
// destructor takes it out.
std::vector<Window*>& windowList() { return UiState::shared().data().windows; }
Window*& keyWindowRef() { return UiState::shared().data().keyWindow; }
}  // namespace

Window::Window(const Rect& frame) : View(frame) {
    setHidden(true);
    windowList().push_back(this);
}

Window::~Window() {
    // Controllers and views going with the window may still lay out or redraw as they go (a
    // table losing its data source reloads): let them go while the window is whole.
    root_.reset();
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    GestureRecognizer::windowWillClose(*this);
    // The alive_ flag turns false at the very end. A sendTouches still on the stack holds its own
    // reference to the flag, so it can read it after the window's members are gone.
    auto& list = windowList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (keyWindowRef() == this) keyWindowRef() = nullptr;
    *alive_ = false;
}

std::vector<Window*> Window::allWindows() { return windowList(); }
Window* Window::keyWindow() { return keyWindowRef(); }

void Window::makeKeyWindow() { keyWindowRef() = this; }

void Window::makeKeyAndVisible() {
    requireMainThread("Window::makeKeyAndVisible");
    bool wasHidden = isHidden();
    setHidden(false);
    makeKeyWindow();
    // The root controller hears of appearing just when the window was hidden before; calling this
    // on a visible window only makes it key.
    if (wasHidden && root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

// Both controllers begin their transitions before the views change places and end them afterwards.
// The local reference keeps the old controller alive until its end call. A null controller just
// takes the old view out.
void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
    requireMainThread("Window::setRootViewController");
    if (vc == root_) return;
    auto old = root_;
    bool visible = !isHidden();
    if (old && visible) old->beginAppearanceTransition(false, false);
    if (vc && visible) vc->beginAppearanceTransition(true, false);
    // Asking isViewLoaded first avoids loading a view merely to remove it, and a view that has
    // since moved to another parent stays there.
    if (old && old->isViewLoaded() && old->view()->superview() == this) old->view()->removeFromSuperview();
    root_ = std::move(vc);
    if (root_) {
        const ViewPtr& v = root_->view();
        v->setFrame(bounds());
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // Index 0 keeps subviews added straight to the window above the controller's view.
        insertSubviewAtIndex(v, 0);
    }
    if (old && visible) old->endAppearanceTransition();
    if (root_ && visible) root_->endAppearanceTransition();
}

Responder* Window::nextResponder() const { return &Application::shared(); }

// --- touches ---

View* Window::viewForTouchAt(Point p) {
    View* hit = hitTest(p);
    // One blocked ancestor is enough to refuse the touch; it does not fall through to a view
    // behind.
    for (View* v = hit; v; v = v->superview())
        if (isUserInteractionBlockedByAnimation(*v)) return nullptr;
    return hit;
}

TouchPtr Window::touchForFinger(int finger) const {
    auto it = fingers_.find(finger);
    return it == fingers_.end() ? nullptr : it->second;
}

// Cancels at the touch's last location. For a finger that is not down this does nothing, where
// touchUp would throw.
void Window::touchCancel(int finger) {
    auto t = touchForFinger(finger);
    if (t) sendTouches({{finger, t->location, TouchPhase::Cancelled}});
}

void Window::sendTouches(const std::vector<TouchChange>& changes) {
    requireMainThread("Window::sendTouches");
    double now = RunLoop::main().now();
    // Animations and layout are brought up to date first, so that hit testing finds the views
    // where they stand now.
    AnimationDriver::shared().update();
    layoutIfNeeded();
    // Every change is checked before any finger moves: a refused change leaves no finger down
    // that no view was told of.
    std::set<int> beginning;
    // The beginning set lets one batch hold a finger's began and its later move. A finger already
    // down cannot lift and begin again in the same batch, as fingers_ does not change during this
    // check.
    for (const TouchChange& c : changes) {
        const bool down = fingers_.count(c.finger) > 0 || beginning.count(c.finger) > 0;
        if (c.phase == TouchPhase::Began && down)
            throwUiError(UiError::FingerAlreadyDown, "finger " + std::to_string(c.finger) + " is already down");
        if (c.phase != TouchPhase::Began && !down)
            throwUiError(UiError::FingerNotDown, "finger " + std::to_string(c.finger) + " is not down");
        if (c.phase == TouchPhase::Began) beginning.insert(c.finger);
    }
    TouchSet began, moved, ended, cancelled;
    // Fingers without a change in this batch appear in the event as stationary; the loop below
    // sets the phase of the others.
    for (auto& [f, t] : fingers_) t->phase = TouchPhase::Stationary;
    for (const TouchChange& c : changes) {
        auto existing = touchForFinger(c.finger);
        if (c.phase == TouchPhase::Began) {
            int taps = 1;
            // The time runs from the last lift to this touch-down. After a lift at 10.0 s, a touch
            // at 10.3 s and 10 points away counts as tap 2; at 10.4 s it is tap 1 again, since 0.4
            // exceeds 0.35. A negative lastTapTime_ means that no finger has lifted yet, and
            // cancelled touches leave it alone.
            if (lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                c.location.distanceTo(lastTapLocation_) <= kMultiTapDistance)
                taps = lastTapCount_ + 1;
            auto t = std::make_shared<Touch>(c.location, TouchPhase::Began, now, taps);
            t->window = this;
            // With nothing hit the touch has no view, yet it is tracked as down and still goes to
            // the recognisers.
            if (View* hit = viewForTouchAt(c.location)) t->view = hit->shared_from_this();
            fingers_[c.finger] = t;
            began.push_back(t);
        } else {
            existing->moveTo(c.location, c.phase, now);
            if (c.phase == TouchPhase::Moved || c.phase == TouchPhase::Stationary) moved.push_back(existing);
            else if (c.phase == TouchPhase::Ended) ended.push_back(existing);
            else cancelled.push_back(existing);
            if (c.phase == TouchPhase::Ended) {
                lastTapTime_ = now;
                lastTapLocation_ = c.location;
                lastTapCount_ = existing->tapCount;
            }
        }
    }
    Event event = currentEvent(now);

    // The fingers that lifted are up afterwards, whatever their handlers threw: kept down, every
    // later touch of that finger was refused as already down.
    struct ForgetLifted {
        Window& window;
        std::shared_ptr<bool> alive;
        ~ForgetLifted() {
            if (*alive) window.forgetLiftedFingers();
        }
    } forget{*this, alive_};
    auto alive = alive_;
    // The recognisers come first so that touches they take are already in taken_ when
    // deliverToViews looks.
    GestureRecognizer::dispatchTouches(*this, event, began, moved, ended, cancelled);
    if (!*alive) return;
    // A handler may close this very window: stop touching it then.
    deliverToViews(TouchPhase::Began, began, event);
    if (!*alive) return;
    deliverToViews(TouchPhase::Moved, moved, event);
    if (!*alive) return;
    deliverToViews(TouchPhase::Ended, ended, event);
    if (!*alive) return;
    deliverToViews(TouchPhase::Cancelled, cancelled, event);
}

void Window::forgetLiftedFingers() {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        TouchPhase ph = it->second->phase;
        if (ph == TouchPhase::Ended || ph == TouchPhase::Cancelled) {
            // Both sets hold bare addresses, so the marks must go with the touch: a later Touch
            // created at the same address would otherwise inherit them.
            taken_.erase(it->second.get());
            delivered_.erase(it->second.get());
            it = fingers_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// The touches by the view each belongs to, views in the order their first touch came; touches
// whose view is gone are left out. The views are not held: one view's handler may let go of
// another, which must then get nothing.
struct TouchGroup {
    // Only compared, never dereferenced; the weak pointer is what reaches the view.
    const View* key;
    std::weak_ptr<View> view;
    TouchSet touches;
};
std::vector<TouchGroup> groupByView(const TouchSet& touches) {
    std::vector<TouchGroup> groups;
    for (const auto& t : touches) {
        ViewPtr v = t->view.lock();
        if (!v) continue;
        // Touches on views A, B, A give two groups: A with the first and third touch, then B with
        // the second.
        auto g = std::find_if(groups.begin(), groups.end(), [&](auto& e) { return e.key == v.get(); });
        if (g == groups.end()) groups.push_back({v.get(), v, {t}});
        else g->touches.push_back(t);
    }
    return groups;
}

}  // namespace

Event Window::currentEvent(double now) const {
    Event event;
    event.timestamp = now;
    // Fingers lifting in the current batch are still in fingers_ while handlers run, so the event
    // includes them with their final phase.
    for (auto& [f, t] : fingers_) event.touches.push_back(t);
    return event;
}

// Works in two passes: the first picks the touches and updates the marks, the second calls the
// handlers. Each view is locked again just before its call, because an earlier handler may have
// released it.
void Window::deliverToViews(TouchPhase phase, const TouchSet& touches, const Event& event) {
    TouchSet going;
    for (const auto& t : touches) {
        if (taken_.count(t.get())) continue;
        ViewPtr v = t->view.lock();
        if (!v) continue;
        if (phase == TouchPhase::Began) {
            // A view that does not take several touches gets only the first of them.
            if (!v->isMultipleTouchEnabled()) {
                bool busy = false;
                // If finger 1 was delivered to this view and finger 2 begins there, finger 2 goes
                // into taken_, so its moves and end are skipped too. This also holds for two
                // fingers in one batch, as the first is marked delivered before the second is
                // looked at. A touch taken by a recogniser stays in delivered_ and keeps the view
                // busy until it lifts.
                for (auto& [f, other] : fingers_)
                    if (other != t && delivered_.count(other.get()) && other->view.lock() == v) busy = true;
                if (busy) {
                    taken_.insert(t.get());
                    continue;
                }
            }
            delivered_.insert(t.get());
        }
        going.push_back(t);
    }
    for (auto& group : groupByView(going)) {
        ViewPtr v = group.view.lock();
        if (!v) continue;
        const TouchSet& set = group.touches;
        // Tested for each group at its turn, since a handler called earlier in this loop may have
        // removed the view.
        if (v->window() != this) {
            touchesLeftWithView(*v, set, phase, event);
            continue;
        }
        switch (phase) {
            case TouchPhase::Began: v->touchesBegan(set, &event); break;
            case TouchPhase::Moved: v->touchesMoved(set, &event); break;
            case TouchPhase::Ended: v->touchesEnded(set, &event); break;
            default: v->touchesCancelled(set, &event); break;
        }
    }
}

void Window::touchesLeftWithView(View& view, const TouchSet& touches, TouchPhase phase, const Event& event) {
    TouchSet seen;
    for (const auto& t : touches) {
        // Marking the touch as taken is what silences its later phases. A touch that is just
        // ending is reported as cancelled, not ended.
        taken_.insert(t.get());
        if (phase == TouchPhase::Began) delivered_.erase(t.get());  // it never saw them begin
        else if (delivered_.count(t.get())) seen.push_back(t);
    }
    if (!seen.empty()) view.touchesCancelled(seen, &event);
}

void Window::takeTouchesFromViews(const TouchSet& touches) {
    TouchSet fresh;
    // The insert succeeds only the first time, so taking a touch twice cancels it once. Touches
    // not yet delivered are marked as well, which keeps their began from reaching the view.
    for (const auto& t : touches)
        if (taken_.insert(t.get()).second && delivered_.count(t.get())) fresh.push_back(t);
    // A touch taken before its view saw it began has nothing to cancel.
    Event event = currentEvent(RunLoop::main().now());
    for (auto& group : groupByView(fresh))
        if (ViewPtr v = group.view.lock()) v->touchesCancelled(group.touches, &event);
}

// --- rendering ---

void Window::treeNeedsUpdate() {
    // Many changes before the run loop gets to the posted task share one layout.
    if (updateScheduled_) return;
    updateScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        // Cleared before the layout, so that a change made during it can schedule another pass.
        updateScheduled_ = false;
        layoutIfNeeded();
    });
}

ImagePtr Window::renderImage(double scale) {
    if (scale <= 0) scale = Screen::main().scale();
    AnimationDriver::shared().update();
    layoutIfNeeded();
    return snapshotImage(scale, true);
}

ImagePtr Window::renderScreen(double scale) {
    if (scale <= 0) scale = Screen::main().scale();
    AnimationDriver::shared().update();
    // The screen's last frame, when its caller let it go, lends its memory to the next one.
    static ImagePtr lastFrame;
    std::unique_ptr<GraphicsContext> frame = GraphicsContext::reusing(std::move(lastFrame), Screen::main().bounds().size, scale, true);
    GraphicsContext& ctx = *frame;
    // An opaque context starts black, a reused one cleared to black.
    for (Window* w : Application::shared().visibleWindowsBackToFront()) {
        w->layoutIfNeeded();
        // Each window draws from its own origin. Without the restore, a window at (0, 20) would
        // push those drawn after it 20 points down.
        ctx.save();
        Rect f = w->frame();
        ctx.translate(f.x(), f.y());
        w->drawViewHierarchy(ctx);
        ctx.restore();
    }
    Application& app = Application::shared();
    // Drawn after the windows, so it covers them whatever their level.
    if (app.isStatusBarVisible()) drawStatusBar(ctx, Screen::main().bounds().width(), app.visibleStatusBarStyle());
    lastFrame = ctx.takeImage();
    return lastFrame;
}

void Window::writeScreenPNG(const std::string& path, double scale) {
    renderScreen(scale)->writeToFile(path, ImageFormat::PNG);
}

void Window::writePNG(const std::string& path, double scale) { renderImage(scale)->writeToFile(path, ImageFormat::PNG); }

}  // namespace phone
