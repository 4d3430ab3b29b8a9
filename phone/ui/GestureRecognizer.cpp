/*
 * Routes a window's touches to the recognisers of the touched view and its ancestors, and settles
 * which of them win. A table keyed by view address holds the attached recognisers; a shared arena
 * lists those taking part in the current touches. dispatchTouches fills the arena and calls the
 * touch hooks, whose setState calls go through GestureArena::request to begin, wait or fail. A
 * Pass counts nesting, so finished recognisers are reset only when the outermost one ends.
 */
#include "phone/ui/GestureRecognizer.h"

#include <algorithm>
#include <map>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/UiError.h"
#include "phone/ui/View.h"
#include "phone/ui/Window.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

using S = GestureRecognizerState;

namespace {

using Entry = UiState::Data::Gestures::Attached;

std::map<const View*, Entry>& table() { return UiState::shared().data().gestures.byView; }

// Drops the entries of views that are gone (a new view may reuse the address). The recognisers
// go after the table is whole again: what their actions held may reach the table as it goes.
void purge() {
    auto& t = table();
    std::vector<Entry> gone;
    for (auto it = t.begin(); it != t.end();) {
        if (it->second.view.expired()) {
            gone.push_back(std::move(it->second));
            it = t.erase(it);
        } else {
            ++it;
        }
    }
}

// The key is only an address, so an entry counts only if its weak pointer still locks to this very
// view; a leftover is erased. The pointer returned is good until the entry is erased, so look it
// up again after running actions.
Entry* entryOf(const View& view) {
    auto& t = table();
    auto it = t.find(&view);
    if (it == t.end()) return nullptr;
    auto v = it->second.view.lock();
    if (v.get() != &view) {
        t.erase(it);
        return nullptr;
    }
    return &it->second;
}

bool isActive(S s) { return s == S::Began || s == S::Changed; }
// Cancelled is left out: in request, a requirement in that state neither fails nor delays the
// recogniser that asks.
bool isRecognized(S s) { return s == S::Began || s == S::Changed || s == S::Ended; }
bool isTerminal(S s) { return s == S::Ended || s == S::Cancelled || s == S::Failed; }

}  // namespace

struct GestureArena {
    // Strong references: a recogniser detached from its view lives on here until cleanup takes it
    // out.
    static std::vector<GestureRecognizerPtr>& members() { return UiState::shared().data().gestures.arena; }
    static int& depth() { return UiState::shared().data().gestures.depth; }
    static bool& orphansDropped() { return UiState::shared().data().gestures.orphansDropped; }

    // Recognisers compete only over a common touch; gestures under different fingers may run side
    // by side.
    static bool shareTouch(const GestureRecognizer& a, const GestureRecognizer& b) {
        for (const auto& t : a.touches_)
            if (std::find(b.touches_.begin(), b.touches_.end(), t) != b.touches_.end()) return true;
        return false;
    }

    static bool dependsOn(const GestureRecognizer& r, const GestureRecognizer& other) {
        for (const auto& w : r.requiredToFail_)
            if (w.lock().get() == &other) return true;
        return false;
    }

    // Runs no action of r. The pending start is cleared first, so onFailed cannot start r again
    // while it walks the arena.
    static void fail(GestureRecognizer& r) {
        r.hasPending_ = false;
        r.state_ = S::Failed;
        onFailed(r);
    }

    // Whether the recogniser's view is still there, in the window whose touches it follows.
    static bool attached(const GestureRecognizer& r) {
        auto v = r.view_.lock();
        return v && (!r.window_ || v->window() == r.window_);
    }

    // Lets go of the touches of a recogniser whose view left, without a word to its actions; the
    // next cleanup resets it (stopping its timers). Those waiting for it to fail go on, at once
    // inside a dispatch, else on the main loop's next turn: the caller is in the middle of
    // taking views away and runs no action of anyone.
    static void drop(GestureRecognizer& r, bool settleNow) {
        r.touches_.clear();
        // No view any more, destroyed or detached by removeFromView: cleanup will purge the table.
        // A living view that only left the window keeps its entry.
        if (r.view_.expired()) orphansDropped() = true;
        if (isActive(r.state_)) {
            // Set directly, so no action fires. Nobody needs telling either: begin already failed
            // those pending on r.
            r.state_ = S::Cancelled;
            return;
        }
        if (r.state_ != S::Possible) return;
        r.hasPending_ = false;
        r.state_ = S::Failed;
        if (settleNow) return onFailed(r);
        std::weak_ptr<GestureRecognizer> weak = r.shared_from_this();
        RunLoop::main().post([weak] {
            auto failed = weak.lock();
            if (!failed) return;
            // Makes cleanup follow whatever onFailed starts. The failed recogniser may have been
            // reset by now; onFailed copes, as it skips requirements outside the arena.
            Pass pass;
            onFailed(*failed);
        });
    }

    // One pass over the arena: cleaned up when the outermost ends.
    struct Pass {
        Pass() { ++depth(); }
        ~Pass() {
            // An action run during a dispatch may call setState, so depth goes 1, 2, 1, 0. Only
            // the last step cleans up, and no recogniser is reset under a loop still using it.
            if (--depth() == 0) cleanup();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    // Every setState comes through here. Moves that fit no case are ignored, such as Changed while
    // still Possible or Ended after Failed.
    static void request(GestureRecognizer& r, S s) {
        S old = r.state_;
        if (s == S::Possible) return;
        if (s != S::Failed && r.inArena_ && !attached(r)) return drop(r, true);
        if (old == S::Possible && (s == S::Began || s == S::Ended)) {
            // Already waiting for others: a second Began or Ended neither replaces pending_ nor
            // asks the delegate again.
            if (r.hasPending_) return;
            if (r.delegate_ && !r.delegate_->gestureRecognizerShouldBegin(r)) return fail(r);
            bool waiting = false;
            for (const auto& w : r.requiredToFail_) {
                auto o = w.lock();
                // A requirement outside the arena follows no gesture now, so it is not waited for.
                if (!o || !o->inArena_) continue;
                if (isRecognized(o->state_)) return fail(r);
                if (o->state_ == S::Possible) waiting = true;
            }
            if (waiting) {
                r.hasPending_ = true;
                // Stays Possible and remembers which start was asked for. A tap that asks for
                // Ended while its requirement is undecided keeps Ended here, and onFailed passes
                // it to begin once that one fails.
                r.pending_ = s;
                return;
            }
            begin(r, s);
            return;
        }
        if (s == S::Failed) {
            if (old == S::Failed) return;
            return fail(r);
        }
        if (s == S::Cancelled) {
            if (isActive(old)) {
                r.state_ = S::Cancelled;
                r.fireActions();
            } else if (old == S::Possible) {
                // An undecided one has told its actions nothing, so it fails instead, which also
                // lets those waiting for it go on.
                fail(r);
            }
            return;
        }
        if ((s == S::Changed || s == S::Ended) && isActive(old)) {
            r.state_ = s;
            r.fireActions();
        }
    }

    static void begin(GestureRecognizer& r, S s) {
        // Checked again: the delegate asked in request may have taken the view away, and a start
        // from onFailed has not passed request's check.
        if (!attached(r)) return drop(r, true);
        // A copy, because the delegates, fail and the actions below can change the arena; it also
        // keeps each recogniser alive.
        auto all = members();
        for (auto& o : all)
            if (o.get() != &r && isActive(o->state_) && shareTouch(r, *o) && !r.allowsSimultaneousWith(*o))
                return fail(r);
        // Set before the others fail: their onFailed calls must see r as recognised, and so fail
        // what depends on r instead of starting it.
        r.state_ = s;
        auto keep = r.shared_from_this();
        for (auto& o : all) {
            if (o.get() == &r || o->state_ != S::Possible) continue;
            // A pending dependent fails even if it shares no touch or may run alongside r. One
            // that has not asked yet is refused later, in request.
            bool dependent = o->hasPending_ && dependsOn(*o, r);
            if (dependent || (shareTouch(r, *o) && !r.allowsSimultaneousWith(*o))) fail(*o);
        }
        // Done before the actions run, so the views have lost the touches by then. A delayed start
        // may come after the last finger lifted, with nothing to take.
        if (r.cancelsTouchesInView_ && r.window_ && !r.touches_.empty()) r.window_->takeTouchesFromViews(r.touches_);
        r.fireActions();
    }

    // Looks again at all the requirements of each recogniser pending on f. With two of them, one
    // failed and one still Possible, it goes on waiting; if either has recognised, it fails.
    static void onFailed(GestureRecognizer& f) {
        auto all = members();
        for (auto& o : all) {
            if (!o->hasPending_ || !dependsOn(*o, f)) continue;
            bool waiting = false, blocked = false;
            for (const auto& w : o->requiredToFail_) {
                auto q = w.lock();
                if (!q || !q->inArena_) continue;
                if (isRecognized(q->state_)) blocked = true;
                else if (q->state_ == S::Possible) waiting = true;
            }
            if (blocked) {
                fail(*o);
            } else if (!waiting) {
                // Cleared before begin, since cleanup passes over anything still pending.
                o->hasPending_ = false;
                S p = o->pending_;
                begin(*o, p);
            }
        }
    }

    static void cleanup() {
        auto& m = members();
        auto all = m;
        for (auto& r : all) {
            // A finished recogniser stays until its last finger lifts, so the rest of that touch
            // cannot start it anew. A Possible one stays even without touches, as it may still be
            // waiting.
            if (!isTerminal(r->state_) || !r->touches_.empty() || r->hasPending_) continue;
            r->state_ = S::Possible;
            r->inArena_ = false;
            r->window_ = nullptr;
            m.erase(std::remove(m.begin(), m.end(), r), m.end());
            r->reset();
        }
        if (orphansDropped()) {
            orphansDropped() = false;
            // Lets go of the copies first, so that purge can free the recognisers of views that
            // are gone.
            all.clear();
            purge();
        }
    }
};

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action) {
    if (action) actions_.push_back(std::move(action));
}

View* GestureRecognizer::view() const { return view_.lock().get(); }

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        if (isActive(state_)) setState(S::Cancelled);
        else if (state_ == S::Possible && inArena_) setState(S::Failed);
    }
}

// Held weakly: a requirement that has been destroyed no longer counts. Requiring itself is
// ignored, as it would wait for its own failure.
void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (other && other.get() != this) requiredToFail_.push_back(other);
}

// Touches at (10, 20) and (30, 40) sum to (40, 60), and times 1/2 give (20, 30).
Point GestureRecognizer::centroid() const {
    if (touches_.empty()) return lastLocation_;
    Point sum;
    for (const auto& t : touches_) sum = sum + t->location;
    return sum * (1.0 / touches_.size());
}

Point GestureRecognizer::locationInView(const View* v) const {
    Point p = centroid();
    return v ? v->convertPointFromView(p, nullptr) : p;
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* v) const {
    if (index >= touches_.size()) throwUiError(UiError::IndexOutOfRange, "no touch at index " + std::to_string(index));
    return touches_[index]->locationInView(v);
}

double GestureRecognizer::now() const { return RunLoop::main().now(); }

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    setState(isActive(state_) ? S::Cancelled : S::Failed);
}

// One yes from either side is enough, so permission set on one recogniser covers the pair.
bool GestureRecognizer::allowsSimultaneousWith(GestureRecognizer& other) {
    if (simultaneous_ && simultaneous_(other)) return true;
    if (other.simultaneous_ && other.simultaneous_(*this)) return true;
    if (delegate_ && delegate_->gestureRecognizerShouldRecognizeSimultaneously(*this, other)) return true;
    if (other.delegate_ && other.delegate_->gestureRecognizerShouldRecognizeSimultaneously(other, *this)) return true;
    return false;
}

void GestureRecognizer::fireActions() {
    auto keep = shared_from_this();
    // A copy, as an action may add or remove targets; one added now first runs at the next firing.
    auto actions = actions_;
    for (auto& a : actions) {
        // An action before this one may have taken the view away.
        if (inArena_ && !GestureArena::attached(*this)) return GestureArena::drop(*this, true);
        a(*this);
    }
}

void GestureRecognizer::setState(S s) {
    // Called from a timer, this is the outermost pass and its end cleans up; inside a dispatch it
    // only nests.
    GestureArena::Pass pass;
    GestureArena::request(*this, s);
}

// --- attaching ---

void GestureRecognizer::addToView(View& view, std::shared_ptr<GestureRecognizer> r) {
    requireMainThread("addGestureRecognizer");
    if (!r) return;
    purge();
    auto shared = view.weak_from_this().lock();
    if (!shared) throwUiError(UiError::ViewNotShared, "gesture recognisers attach to views held by a shared_ptr");
    // A recogniser has one view at a time. Detaching comes before the new entry is fetched,
    // because it may cancel a running gesture and so run actions that change the table.
    if (View* old = r->view()) removeFromView(*old, r.get());
    Entry& e = table()[&view];
    e.view = shared;
    view.hadGestureRecognizers_ = true;
    r->view_ = shared;
    e.list.push_back(std::move(r));
}

void GestureRecognizer::removeFromView(View& view, const GestureRecognizer* r) {
    requireMainThread("removeGestureRecognizer");
    Entry* e = entryOf(view);
    if (!e) return;
    auto it = std::find_if(e->list.begin(), e->list.end(), [&](auto& p) { return p.get() == r; });
    if (it == e->list.end()) return;
    auto gone = *it;
    // A running gesture hears it is cancelled while its view is still its own.
    if (isActive(gone->state_)) gone->setState(S::Cancelled);
    // Looked up again: the cancel action may have changed the table and left e dangling.
    if (Entry* now = entryOf(view)) {
        auto& list = now->list;
        list.erase(std::remove(list.begin(), list.end(), gone), list.end());
    }
    if (gone->view() != &view) return;  // the action attached it elsewhere
    gone->view_.reset();
    if (gone->inArena_) {
        GestureArena::Pass pass;
        GestureArena::drop(*gone, false);
    }
}

std::vector<GestureRecognizerPtr> GestureRecognizer::recognizersOf(const View& view) {
    Entry* e = entryOf(view);
    // A copy, so dispatchTouches can walk it while delegates attach or detach recognisers.
    return e ? e->list : std::vector<GestureRecognizerPtr>{};
}

// --- dispatch ---

void GestureRecognizer::dispatchTouches(Window& window, const Event& event, const TouchSet& began,
                                        const TouchSet& moved, const TouchSet& ended, const TouchSet& cancelled) {
    auto& members = GestureArena::members();
    GestureArena::Pass pass;

    // Groups the new touches by recogniser, so two fingers landing together arrive in one
    // touchesBegan call, with both already in touches_.
    std::vector<std::pair<GestureRecognizerPtr, TouchSet>> fresh;
    for (const auto& t : began) {
        // The views are held: a delegate asked below may take some away.
        std::vector<View*> chain;
        std::vector<ViewPtr> held;
        for (View* v = t->view.lock().get(); v; v = v->superview()) {
            chain.push_back(v);
            held.push_back(v->weak_from_this().lock());
        }
        // The deepest view that keeps its taps. With a label inside a button inside a panel, the
        // button's own recognisers get the touch, while those of the panel that yield to controls
        // do not.
        const View* keeper = nullptr;
        for (View* v : chain)
            if (!keeper && v->keepsTapsFromAncestorRecognizers()) keeper = v;
        bool aboveKeeper = false;
        for (View* v : chain) {
            // A delegate asked lower down may have taken this view out of the window.
            if (v->window() != &window) break;
            for (auto& r : recognizersOf(*v)) {
                if (!r->enabled_ || r->hasPending_) continue;
                if (aboveKeeper && r->yieldsToControls()) continue;
                // One that has finished but still has a finger down takes no new touch.
                if (r->state_ != S::Possible && !isActive(r->state_)) continue;
                if (r->delegate_ && !r->delegate_->gestureRecognizerShouldReceiveTouch(*r, *t)) continue;
                r->touches_.push_back(t);
                if (!r->inArena_) {
                    r->inArena_ = true;
                    members.push_back(r);
                }
                r->window_ = &window;
                auto f = std::find_if(fresh.begin(), fresh.end(), [&](auto& e) { return e.first == r; });
                if (f == fresh.end()) fresh.push_back({r, {t}});
                else f->second.push_back(t);
            }
            if (v == keeper) aboveKeeper = true;
        }
    }
    for (auto& [r, set] : fresh) {
        if (!GestureArena::attached(*r)) {
            GestureArena::drop(*r, true);
            continue;
        }
        // Asked again, because a recogniser earlier in this loop may have begun and made this one
        // fail.
        if (r->state_ == S::Possible || isActive(r->state_)) {
            if (!r->hasPending_) r->touchesBegan(set, event);
        }
        r->lastLocation_ = r->centroid();
    }

    auto forEach = [&](const TouchSet& changed, int phase) {
        if (changed.empty()) return;
        auto all = members;
        for (auto& r : all) {
            TouchSet mine;
            for (const auto& t : changed)
                if (std::find(r->touches_.begin(), r->touches_.end(), t) != r->touches_.end()) mine.push_back(t);
            if (mine.empty()) continue;
            if (!GestureArena::attached(*r)) {
                GestureArena::drop(*r, true);
                continue;
            }
            bool live = (r->state_ == S::Possible || isActive(r->state_)) && !r->hasPending_;
            if (live) {
                if (phase == 0) r->touchesMoved(mine, event);
                else if (phase == 1) r->touchesEnded(mine, event);
                else r->touchesCancelled(mine, event);
            }
            // Saved before the touches are removed, so that centroid can still answer once the
            // last finger is up.
            r->lastLocation_ = r->centroid();
            if (phase != 0) {
                // Done after the hook, which still sees these touches, and also for recognisers
                // that were not live: cleanup waits until touches_ is empty.
                for (const auto& t : mine)
                    r->touches_.erase(std::remove(r->touches_.begin(), r->touches_.end(), t), r->touches_.end());
            }
        }
    };
    forEach(moved, 0);
    forEach(ended, 1);
    forEach(cancelled, 2);
}

void GestureRecognizer::viewsLeftWindow(const Window* window) {
    if (!window || GestureArena::members().empty()) return;
    GestureArena::Pass pass;
    auto all = GestureArena::members();
    for (auto& r : all)
        if (r->window_ == window && !GestureArena::attached(*r)) GestureArena::drop(*r, false);
}

void GestureRecognizer::viewDestroyed(const View& view) {
    if (!RunLoop::main().isLoopThread()) return;
    auto& t = table();
    auto it = t.find(&view);
    // A shared view's weak pointers have expired by the time its destructor runs, so an entry that
    // still locks is not this view's.
    if (it == t.end() || !it->second.view.expired()) return;
    Entry gone = std::move(it->second);  // goes after the table is whole again
    t.erase(it);
}

void GestureRecognizer::windowWillClose(Window& window) {
    auto all = GestureArena::members();
    for (auto& r : all) {
        if (r->window_ != &window) continue;
        // With window_ cleared, attached asks only for a living view, so the Cancelled actions
        // still run, unlike in drop.
        r->window_ = nullptr;
        r->touches_.clear();
        if (isActive(r->state_)) r->setState(S::Cancelled);
        else if (r->state_ == S::Possible) r->setState(S::Failed);
    }
    // Recognisers that had already finished got no setState above, so they are reset here when no
    // pass is running.
    if (GestureArena::depth() == 0) GestureArena::cleanup();
}

void GestureRecognizer::resetAll() {
    auto all = std::move(GestureArena::members());
    // A moved-from vector has no specified contents, so it is emptied explicitly before the reset
    // hooks run.
    GestureArena::members().clear();
    for (auto& r : all) {
        r->state_ = S::Possible;
        r->touches_.clear();
        r->inArena_ = false;
        r->hasPending_ = false;
        r->window_ = nullptr;
        r->reset();
    }
    GestureArena::depth() = 0;
    GestureArena::orphansDropped() = false;
    purge();
}

}  // namespace phone
