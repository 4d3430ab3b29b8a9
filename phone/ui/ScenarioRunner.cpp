/*
 * Plays scripts of UI steps against the app's windows, one line at a time. Each line is split into
 * words and dispatched by runLine(), whose steps find views by their text, send touches through
 * the windows or call the application, and let the main run loop and animations catch up through
 * settle(). A step that cannot be done throws ScenarioFailure, which runScript() turns into a
 * skipped entry or a failed result. Text providers, added steps and pending work sit in the shared
 * UI state, so all runners see the same ones. ScenarioStepFeed queues single lines under a mutex
 * and runs them on the main run loop.
 */
#include "phone/ui/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/AnimationDriver.h"
#include "phone/ui/Application.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/Responder.h"
#include "phone/ui/StatusBar.h"
#include "phone/ui/TextInputTarget.h"
#include "phone/ui/UiError.h"
#include "phone/ui/Window.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {

std::vector<ScenarioRunner::TextProvider>& providers() { return UiState::shared().data().textProviders; }

std::map<std::string, ScenarioRunner::StepHandler>& extraSteps() { return UiState::shared().data().scenarioSteps; }

std::vector<ScenarioRunner::PendingWork>& pendingWork() { return UiState::shared().data().pendingWork; }

// Must name the keywords runLine() handles itself: it tests those before the added steps, so a
// handler registered under one of them would never run.
const char* const kOwnSteps[] = {"tap",      "drag",       "type",      "wait",     "screenshot", "expect",
                                 "expect-not", "alert-tap", "open-url", "shortcut", "background", "foreground"};

std::vector<std::string> textsOf(const View& v) {
    std::vector<std::string> out;
    if (!v.accessibilityLabel().empty()) out.push_back(v.accessibilityLabel());
    if (auto l = dynamic_cast<const Label*>(&v); l && !l->text().empty()) out.push_back(l->text());
    for (auto& p : providers()) {
        auto more = p(v);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// A hidden or nearly transparent ancestor hides the view too. Alpha is tested view by view, not
// multiplied: 0.05 inside 0.05 still counts as shown.
bool isShown(const View& v, const Window& w) {
    for (const View* p = &v; p; p = p->superview()) {
        if (p->isHidden() || p->alpha() < 0.01) return false;
        if (p == &w) break;
    }
    Rect r = v.convertRectToView(v.bounds(), nullptr);
    // Overlapping the window's bounds in part is enough.
    return r.standardized().intersects(w.bounds());
}

// Views with texts in drawing order (later ones are in front).
void collect(View& v, const Window& w, std::vector<std::pair<View*, std::vector<std::string>>>& out) {
    // Leaves out the whole subtree, since nothing below a hidden view is drawn.
    if (v.isHidden() || v.alpha() < 0.01) return;
    auto texts = textsOf(v);
    if (!texts.empty() && isShown(v, w)) out.push_back({&v, std::move(texts)});
    // Runs even when `v` itself was not collected: a subview may have a text or lie on screen
    // where its parent does not.
    for (const auto& s : v.subviews()) collect(*s, w, out);
}

// Splits a line into words; a quoted text is one word. '#' outside quotes ends the line.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Looked at only where a word starts, so `a#b` stays one word.
        if (c == '#') break;
        std::string w;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char d = line[i++];
                // A backslash takes the next character literally: \" gives a quote and \n gives
                // the letter n.
                if (d == '\\' && i < n) { w += line[i++]; continue; }
                if (d == '"') { closed = true; break; }
                w += d;
            }
            if (!closed) throw ScenarioFailure("unterminated quoted text");
            // The mark keeps the text "5" apart from the number 5, and an empty text apart from no
            // word at all.
            words.push_back("\"" + w);  // a leading quote marks a text
            continue;
        }
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        words.push_back(w);
    }
    return words;
}

bool isText(const std::string& w) { return !w.empty() && w[0] == '"'; }

double number(const std::string& w) {
    if (isText(w)) throw ScenarioFailure("expected a number, got a text");
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // The word must be used up whole: "12px" stops at the p and is refused. strtod also reads
    // "inf" and "nan", which are no use as positions or durations.
    if (w.empty() || *end != '\0' || !std::isfinite(v)) throw ScenarioFailure("expected a number, got \"" + w + "\"");
    return v;
}

std::string text(const std::string& w) {
    if (!isText(w)) throw ScenarioFailure("expected a quoted text, got " + w);
    return w.substr(1);
}

void arity(const std::vector<std::string>& words, size_t n) {
    // words[0] is the keyword, hence one more than the arguments.
    if (words.size() != n + 1)
        throw ScenarioFailure(words[0] + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
}

}  // namespace

std::string ScenarioResult::describe() const {
    if (passed && !skipped.empty())
        return "passed (" + std::to_string(stepsRun) + " steps, " + std::to_string(skipped.size()) + " skipped)";
    if (passed) return "passed (" + std::to_string(stepsRun) + " steps)";
    // Reads like `login.txt:7: tap "OK": no view shows "OK"`.
    return source + ":" + std::to_string(line) + ": " + step + ": " + message;
}

void ScenarioRunner::addTextProvider(TextProvider provider) {
    // An empty function is dropped here because textsOf() calls the providers unchecked.
    if (provider) providers().push_back(std::move(provider));
}

// Registers or replaces the handler of a keyword for all runners; an empty handler removes it. The
// runner's own keywords throw before anything is changed.
void ScenarioRunner::addStep(const std::string& keyword, StepHandler handler) {
    for (const char* own : kOwnSteps)
        if (keyword == own) throwUiError(UiError::InvalidArgument, "the scenario step \"" + keyword + "\" is the runner's own");
    if (keyword.empty()) return;
    if (!handler) {
        extraSteps().erase(keyword);
        return;
    }
    extraSteps()[keyword] = std::move(handler);
}

std::string ScenarioRunner::textArgument(const std::string& word) { return text(word); }

double ScenarioRunner::numberArgument(const std::string& word) { return number(word); }

ScenarioRunner::ScenarioRunner(std::shared_ptr<Window> window) : window_(std::move(window)) {}

// An unreadable file gives a failed result rather than an exception. The binary mode leaves line
// ends as they are; runScript() drops a trailing carriage return.
ScenarioResult ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScenarioResult r;
        r.passed = false;
        r.source = path;
        r.message = "cannot read the scenario file";
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runScript(ss.str(), path);
}

ScenarioResult ScenarioRunner::runScript(const std::string& script, const std::string& name, int firstLine) {
    ScenarioResult result;
    result.source = name;
    std::istringstream lines(script);
    std::string line;
    // One below the first line, because the loop counts up before it looks at a line.
    int number = firstLine - 1;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        const std::string step = first == std::string::npos ? line : line.substr(first);
        try {
            // Inside the try, so an unterminated quote is reported with its line like any other
            // failed step.
            auto words = tokenize(line);
            // Blank and comment lines are neither counted as steps nor announced to beforeStep_.
            if (words.empty()) continue;
            if (beforeStep_) beforeStep_(number, step);
            runLine(words);
            // Reached only when the step did not throw, so skipped and failed steps are not in the
            // count.
            ++result.stepsRun;
        } catch (const ScenarioFailure& e) {
            // The step could not be done: random steps go on past it.
            if (skipsFailedSteps_ && !RunLoop::main().isStopping()) {
                result.skipped.push_back(std::to_string(number) + ": " + step + ": " + e.what());
                continue;
            }
            // A stopping run loop ends the run even when failed steps are skipped: later steps
            // that let time pass would fail as well.
            result.passed = false;
            result.line = number;
            result.step = step;
            result.message = e.what();
            return result;
        } catch (const std::exception& e) {
            // An error of the code under test ends the run.
            result.passed = false;
            result.line = number;
            result.step = step;
            result.message = e.what();
            return result;
        }
    }
    return result;
}

void ScenarioRunner::runLine(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    if (cmd == "tap") {
        // The number of words picks the form: `tap "5"` looks for the text 5, `tap 5 9` touches
        // that point.
        if (w.size() == 2) tap(text(w[1]));
        else if (w.size() == 3) tapAt({number(w[1]), number(w[2])});
        else throw ScenarioFailure("tap takes a quoted text or x y");
    } else if (cmd == "drag") {
        arity(w, 5);
        drag({number(w[1]), number(w[2])}, {number(w[3]), number(w[4])}, number(w[5]));
    } else if (cmd == "type") {
        arity(w, 1);
        type(text(w[1]));
    } else if (cmd == "wait") {
        arity(w, 1);
        wait(number(w[1]));
    } else if (cmd == "screenshot") {
        arity(w, 1);
        // A bare word will do for a path; one with spaces needs quotes.
        screenshot(isText(w[1]) ? text(w[1]) : w[1]);
    } else if (cmd == "expect") {
        arity(w, 1);
        expectText(text(w[1]));
    } else if (cmd == "expect-not") {
        arity(w, 1);
        expectNoText(text(w[1]));
    } else if (cmd == "alert-tap") {
        arity(w, 1);
        alertTap(text(w[1]));
    } else if (cmd == "open-url") {
        arity(w, 1);
        openURL(text(w[1]));
    } else if (cmd == "shortcut") {
        arity(w, 1);
        shortcut(text(w[1]));
    } else if (cmd == "background") {
        arity(w, 0);
        enterBackground();
    } else if (cmd == "foreground") {
        arity(w, 0);
        enterForeground();
    } else if (auto extra = extraSteps().find(cmd); extra != extraSteps().end()) {
        // The handler gets the words after the keyword with the quote marks still on texts;
        // textArgument() and numberArgument() check and unwrap them.
        extra->second(*this, std::vector<std::string>(w.begin() + 1, w.end()));
        settle();  // what the step set off arrives before the next one
    } else {
        throw ScenarioFailure("unknown step \"" + cmd + "\"");
    }
}

// --- finding ---

std::vector<Window*> ScenarioRunner::windowsFrontToBack() const {
    auto all = Application::shared().visibleWindowsBackToFront();
    std::vector<Window*> out;
    // With a window set, only that window and those at a strictly higher level take part. Given
    // levels 0 (ours), 0 and 5, the answer is the one at 5, then ours.
    if (window_) {
        bool visible = std::find(all.begin(), all.end(), window_.get()) != all.end();
        // A window that is not visible still takes part, as the rearmost.
        if (!visible) all.insert(all.begin(), window_.get());
        for (Window* w : all)
            if (w == window_.get() || w->windowLevel() > window_->windowLevel()) out.push_back(w);
    } else {
        out = all;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Goes through the windows from the front. Within one window an exact text wins over a partial
// one, but a partial match in a front window wins over an exact one behind it. The pointer
// returned is not owned and lasts only as long as the view.
View* ScenarioRunner::findViewWithText(const std::string& wanted) {
    settle();
    View* partial = nullptr;
    for (Window* w : windowsFrontToBack()) {
        std::vector<std::pair<View*, std::vector<std::string>>> found;
        collect(*w, *w, found);
        // collect() lists views in drawing order, so going backwards starts with the frontmost.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            for (const auto& t : it->second) {
                if (t == wanted) return it->first;
                // The first partial match is kept while the rest of the window is searched for an
                // exact one. With "Log" wanted, "Login" is remembered and a "Log" further back is
                // still returned.
                if (!partial && t.find(wanted) != std::string::npos) partial = it->first;
            }
        }
        if (partial) return partial;
    }
    return nullptr;
}

bool ScenarioRunner::isTextOnScreen(const std::string& text) { return findViewWithText(text) != nullptr; }

Window* ScenarioRunner::windowAt(Point p) const {
    for (Window* w : windowsFrontToBack()) {
        Rect f = w->frame();
        if (!f.contains(p)) continue;
        // A window with no view to take the touch lets the point through to the next one behind.
        // The hit test wants window coordinates, hence the subtraction.
        if (w->viewForTouchAt(p - f.origin)) return w;
    }
    return nullptr;
}

// --- steps ---

void ScenarioRunner::settle() {
    // The order matters: posted work may start animations or change views, animations move them,
    // and layout comes last so that it takes in both.
    RunLoop::main().runPending();
    AnimationDriver::shared().update();
    for (Window* w : Window::allWindows()) w->layoutIfNeeded();
}

namespace {

// `w` while it is still a window: a touch may close it (an alert's button).
Window* stillOpen(const Window& w) {
    // Only the address of `w` is compared and nothing is read through it, because the window may
    // already be gone.
    for (Window* x : Window::allWindows())
        if (x == &w) return x;
    return nullptr;
}

// A gesture's fingers are lifted should it fail on its way: left down, every later touch of
// theirs was refused ("finger 0 is already down") and the app took no touch again.
// Only the gesture's own: a finger that was down before it (the desktop's mouse) stays as it is.
class LiftOnFailure {
public:
    LiftOnFailure(const Window& w, size_t fingers) : window_(w), failures_(std::uncaught_exceptions()) {
        for (size_t f = 0; f < fingers; ++f)
            if (!w.touchForFinger(static_cast<int>(f))) ours_.push_back(static_cast<int>(f));
    }
    ~LiftOnFailure() {
        // Compares with the count at construction instead of testing for zero, so an exception
        // already unwinding when the gesture began is not taken for the gesture's own.
        if (std::uncaught_exceptions() == failures_) return;
        for (int f : ours_) {
            // Looked up again for each finger, since a cancel handler may close the window.
            Window* w = stillOpen(window_);
            if (!w) return;
            // An exception leaving a destructor during unwinding would end the process.
            try {
                w->touchCancel(f);
            } catch (...) {
                // The failure already on its way is the one to report; the window forgets a
                // cancelled finger whatever its handlers throw.
            }
        }
    }
    LiftOnFailure(const LiftOnFailure&) = delete;
    LiftOnFailure& operator=(const LiftOnFailure&) = delete;

private:
    const Window& window_;
    std::vector<int> ours_;
    int failures_;
};

}  // namespace

// Lets time go by for the app: a virtual clock is advanced, a real one runs the loop until the
// time is up. Stopping is thrown as a failure, which unwinds a gesture under way and has its
// fingers lifted.
void ScenarioRunner::pass(double seconds) {
    RunLoop& loop = RunLoop::main();
    if (loop.isVirtualClock()) loop.advance(seconds);
    else loop.runUntil([] { return false; }, seconds);
    if (loop.isStopping()) throw ScenarioFailure("the host is stopping");
}

void ScenarioRunner::tapIn(Window& w, Point local) {
    {
        LiftOnFailure lift(w, 1);
        w.touchDown(0, local);
        // The finger rests for 0.05 seconds, so timers and posted work can run while the touch is
        // down.
        pass(0.05);
        // The tap may have closed the window (an alert): lift on the window that still holds it.
        if (Window* x = stillOpen(w); x && x->touchForFinger(0)) x->touchUp(0, local);
    }
    settle();
}

// `at` gives each finger's screen position for a t from 0 to 1; a point's index is its finger
// number. The number of points at 0 fixes how many fingers take part, and none means no gesture.
void ScenarioRunner::moveFingers(Window& window, const FingerPath& at, double seconds) {
    const std::vector<Point> start = at(0);
    if (start.empty()) return;
    // Read once: a window that moves during the gesture does not shift the points sent to it.
    const Point o = window.frame().origin;
    // Each finger that is still down, at `t`; none when the window closed.
    auto changes = [&](Window& w, double t, TouchPhase phase) {
        std::vector<Point> points = at(t);
        std::vector<TouchChange> out;
        for (size_t f = 0; f < start.size() && f < points.size(); ++f)
            if (phase == TouchPhase::Began || w.touchForFinger(static_cast<int>(f)))
                out.push_back(TouchChange{static_cast<int>(f), points[f] - o, phase});
        return out;
    };
    {
        LiftOnFailure lift(window, start.size());
        window.sendTouches(changes(window, 0, TouchPhase::Began));
        // Sixty moves a second: 0.5 seconds gives 30 steps. The lower bound of 1 makes a drag of 0
        // seconds still move once, and keeps the division below from dividing by zero.
        const int steps = std::max(1, static_cast<int>(std::lround(std::max(0.0, seconds) * 60)));
        Window* w = &window;
        for (int i = 1; i <= steps && w; ++i) {
            pass(seconds / steps);
            // The time just passed may have closed the window, so it is looked up before it is
            // used.
            w = stillOpen(window);
            if (!w) break;
            auto moved = changes(*w, double(i) / steps, TouchPhase::Moved);
            // None of the fingers is down any more, so there is nothing left to move.
            if (moved.empty()) break;
            w->sendTouches(moved);
        }
        if (w) {
            // The fingers are lifted at the end of the path, where the last move put them. Those
            // no longer down are left out.
            auto lifted = changes(*w, 1, TouchPhase::Ended);
            if (!lifted.empty()) w->sendTouches(lifted);
        }
    }
    settle();
}

void ScenarioRunner::tap(const std::string& text) {
    View* v = findViewWithText(text);
    if (!v) throw ScenarioFailure("no view shows \"" + text + "\"");
    Window* w = v->window();
    if (!w) throw ScenarioFailure("the view showing \"" + text + "\" is in no window");
    Rect b = v->bounds();
    // Aims at the middle of the view in window coordinates. The window decides what is hit there,
    // which may be another view lying in front.
    tapIn(*w, v->convertPointToView(b.center(), nullptr));
}

void ScenarioRunner::tapAt(Point p) {
    settle();
    // A point that no window takes is no failure, unlike a text that no view shows.
    if (Window* w = windowAt(p)) tapIn(*w, p - w->frame().origin);
}

void ScenarioRunner::drag(Point from, Point to, double seconds) {
    settle();
    Window* w = windowAt(from);
    if (!w) return;
    // A straight line: from (100, 400) to (100, 200), t = 0.25 gives (100, 350). The window under
    // the start gets the whole drag, even where the path leaves it.
    moveFingers(*w, [&](double t) { return std::vector<Point>{from + (to - from) * t}; }, seconds);
}

void ScenarioRunner::type(const std::string& text) {
    settle();
    // The cast gives null for a missing first responder as well, so both cases end in the same
    // failure.
    auto* target = dynamic_cast<TextInputTarget*>(Responder::currentFirstResponder());
    if (!target) throw ScenarioFailure("the first responder does not take text input");
    // The text goes in with one call, not character by character.
    target->insertText(text);
    settle();
}

void ScenarioRunner::addPendingWork(PendingWork open) {
    // `open` answers true while its work is unfinished. An empty function would throw when it is
    // asked.
    if (open) pendingWork().push_back(std::move(open));
}

void ScenarioRunner::finishPendingWork() {
    auto open = [] {
        for (const auto& o : pendingWork())
            if (o()) return true;
        return false;
    };
    // Runs the loop until nothing is open or the time limit is reached. Running out of time is not
    // reported, so the step goes on with the work still open.
    if (open()) RunLoop::main().runUntil([&] { return !open(); }, kPendingWorkSeconds);
}

void ScenarioRunner::wait(double seconds) {
    // Zero is allowed: it still settles and, on a virtual clock, finishes pending work.
    if (seconds < 0) throw ScenarioFailure("cannot wait a negative time");
    RunLoop& loop = RunLoop::main();
    if (loop.isVirtualClock()) {
        // What the last step sent is answered first, as it would be within the wait on a
        // device; and what the time set off, before the next step looks.
        finishPendingWork();
        loop.advance(seconds);
        finishPendingWork();
    } else {
        loop.runUntil([] { return false; }, seconds);
    }
    if (loop.isStopping()) throw ScenarioFailure("the host is stopping");
    settle();
}

void ScenarioRunner::screenshot(const std::string& path) {
    settle();
    std::string full = path;
    // Only a relative path goes under the output folder: "shots" and "a.png" give "shots/a.png",
    // while "/tmp/a.png" stays as it is.
    if (!outputFolder_.empty() && !path.empty() && path[0] != '/') full = outputFolder_ + "/" + path;
    double scale = Screen::main().scale();
    GraphicsContext ctx(Screen::main().bounds().size, scale, true);
    // Black shows wherever no window covers the screen.
    ctx.setFillColor(Color::black());
    ctx.fillRect(Screen::main().bounds());
    auto windows = windowsFrontToBack();
    // The list runs front to back, so it is painted in reverse to leave the front window on top.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = *it;
        ctx.save();
        // Moves the origin to the window's place on screen; save and restore keep one window's
        // offset from adding to the next.
        ctx.translate(w->frame().x(), w->frame().y());
        w->drawViewHierarchy(ctx);
        ctx.restore();
    }
    Application& app = Application::shared();
    // Drawn last, over the windows.
    if (app.isStatusBarVisible()) drawStatusBar(ctx, Screen::main().bounds().width(), app.visibleStatusBarStyle());
    try {
        // The context's own pixels: a copy was another 4 MB at every screenshot.
        ctx.takeImage()->writeToFile(full, ImageFormat::PNG);
    } catch (const Exception& e) {
        // Thrown again as a step failure, so a runner that skips failed steps goes on past it.
        throw ScenarioFailure("cannot write " + full + ": " + e.what());
    }
}

void ScenarioRunner::expectText(const std::string& text) {
    // Looks once and does not wait for the text to appear; a script has to wait first. Part of a
    // text is enough: "Log" is found in "Login".
    if (!isTextOnScreen(text)) throw ScenarioFailure("\"" + text + "\" is not on screen");
}

void ScenarioRunner::expectNoText(const std::string& text) {
    // Partial matches count here too: "Log" fails while "Login" is shown.
    if (isTextOnScreen(text)) throw ScenarioFailure("\"" + text + "\" is on screen");
}

void ScenarioRunner::alertTap(const std::string& title) {
    settle();
    AlertView* alert = AlertView::frontAlert();
    if (!alert) throw ScenarioFailure("no alert is on screen");
    // Negative when no button has the title.
    int index = alert->indexOfButtonWithTitle(title);
    if (index < 0) throw ScenarioFailure("the alert has no button \"" + title + "\"");
    Button* b = alert->buttonAtIndex(index);
    Window* w = b ? b->window() : nullptr;
    if (!w) throw ScenarioFailure("the alert's button \"" + title + "\" is not on screen");
    // Sends a real touch through the button's window, so the alert goes through the same steps as
    // under a finger.
    tapIn(*w, b->convertPointToView(b->bounds().center(), nullptr));
}

void ScenarioRunner::openURL(const std::string& url) {
    settle();
    Application::shared().handleOpenURL(url);
    // Lets what the link set off arrive before the next step looks.
    settle();
}

void ScenarioRunner::shortcut(const std::string& type) {
    settle();
    ShortcutItem item;
    // Only the type is filled in; the item's other fields keep their defaults.
    item.type = type;
    Application::shared().performShortcutItem(item);
    settle();
}

void ScenarioRunner::enterBackground() {
    settle();
    Application::shared().enterBackground();
    settle();
}

void ScenarioRunner::enterForeground() {
    settle();
    Application::shared().enterForeground();
    settle();
}

// --- a feed of lines ---

struct ScenarioStepFeed::State {
    std::string name;
    Report report;
    ScenarioRunner runner;
    std::mutex m;
    std::deque<std::pair<int, std::string>> lines;  // guarded by m
    int received = 0;                               // guarded by m
    bool running = false;                           // main thread only

    State(std::string n, Report r, std::shared_ptr<Window> w) : name(std::move(n)), report(std::move(r)), runner(std::move(w)) {}

    // Runs the lines that are in, one after another; a call from inside a running step (its wait
    // ran the loop) leaves them to the one running.
    void drain() {
        // `running` needs no lock because drain() is called only from tasks on the main run loop.
        if (running) return;
        running = true;
        // Clears the flag on every way out, also when a report throws; left set, it would keep
        // later lines from ever running.
        struct Done {
            bool& running;
            ~Done() { running = false; }
        } done{running};
        for (;;) {
            // Asked before each line; lines still queued when the loop stops are not run.
            if (RunLoop::main().isStopping()) return;
            std::pair<int, std::string> next;
            {
                // Held only while a line is taken out, not while it runs: a step may take long,
                // and one that adds a line would otherwise lock the mutex twice.
                std::lock_guard<std::mutex> lk(m);
                if (lines.empty()) return;
                next = std::move(lines.front());
                lines.pop_front();
            }
            ScenarioResult result = runner.runScript(next.second, name, next.first);
            // Called for each line run, blank ones included; those pass with no steps.
            if (report) report(next.second, result);
        }
    }
};

ScenarioStepFeed::ScenarioStepFeed(std::string name, Report report, std::shared_ptr<Window> window)
    : state_(std::make_shared<State>(std::move(name), std::move(report), std::move(window))) {}

ScenarioStepFeed::~ScenarioStepFeed() = default;

ScenarioRunner& ScenarioStepFeed::runner() { return state_->runner; }

void ScenarioStepFeed::addLine(std::string line) {
    {
        std::lock_guard<std::mutex> lk(state_->m);
        // Numbered under the same lock that queues it, so numbers follow the queue's order even
        // when several threads add lines.
        state_->lines.emplace_back(++state_->received, std::move(line));
    }
    // The task does not keep the feed's state alive: once the feed is gone, a task still waiting
    // does nothing. While drain() runs, the locked pointer holds the state, even if a step
    // destroys the feed.
    std::weak_ptr<State> weak = state_;
    // One task is posted per line, but the first to run takes all that are queued; the later ones
    // then find the queue empty.
    RunLoop::main().post([weak] {
        if (auto state = weak.lock()) state->drain();
    });
}

}  // namespace phone
