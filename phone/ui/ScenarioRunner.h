#pragma once
// The scenario runner: drives the screens as a user would, from a small script or from C++.
//
// Script syntax, one step per line; '#' starts a comment (outside quotes); blank lines are
// skipped; texts are in double quotes (\" and \\ inside them):
//
//   tap "登录"                  tap the view showing this text or accessibility label (an exact
//                               match first, else one containing it; the frontmost wins)
//   tap 100 200                 tap a point (screen points)
//   drag 100 400 100 100 0.3    press at (100, 400), move to (100, 100) over 0.3 s, lift
//   type "13800000000"          type into the first responder (it must take text input)
//   wait 2.5                    let 2.5 s pass on the run loop's clock (on the virtual clock,
//                               the pending work of other threads finishes first and after)
//   screenshot out.png          write what is on screen as a PNG (relative to the output folder)
//   expect "今日"               a visible view shows a text containing this one
//   expect-not "…"              no visible view shows it
//   alert-tap "确定"            tap the button of this title on the alert in front
//   open-url "app://x?y=1"      the system asks the app to open a URL (Application::handleOpenURL)
//   shortcut "Run"              the user picks a home-screen shortcut of that type
//   background, foreground      the app leaves the screen, or comes back
//
// Further steps (a pushed notification, ...) are added with addStep by the pieces that deliver
// them.
//
// A tap lasts 0.05 s; two taps closer than 0.35 s at one place count as a double tap. Gestures
// take their time on the run loop's clock, the virtual one or the real one. After each step the
// run loop runs what is due. A step that fails (an expectation, no such view or button, a
// malformed line) stops the run; the result names the line and the step. A gesture that fails on
// its way (or is stopped) lifts its fingers: the next touch finds them up.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "phone/graphics/Geometry.h"

namespace phone {

class View;
class Window;

// A failed step (thrown by the C++ steps; runScript turns it into a result).
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScenarioResult {
    bool passed = true;
    std::string source;  // the script's name or path
    int line = 0;        // 1-based line of the failed step
    std::string step;    // the failed line as written
    std::string message;
    int stepsRun = 0;
    // With skipping on (setSkipsStepsThatCannotBeDone): "line: step: message" of each step skipped.
    std::vector<std::string> skipped;
    // "file:line: step: message", or "passed (N steps)" ("passed (N steps, M skipped)").
    std::string describe() const;
};

class ScenarioRunner {
public:
    // The texts a view shows, for tap and expect (labels, buttons and accessibility labels are
    // known already; text fields and other views register theirs).
    using TextProvider = std::function<std::vector<std::string>(const View&)>;
    static void addTextProvider(TextProvider provider);
    // Steps of other parts of the platform (push, sharing, URLs, ...): a line starting with
    // `keyword` runs `handler` with the words after it, quoted texts still marked as texts
    // (textArgument() reads one, numberArgument() a number; both throw ScenarioFailure, as a
    // handler does to fail its step). Adding a keyword again replaces its handler, a null handler
    // takes it out; the runner's own keywords throw UiError::InvalidArgument. The UI state's reset
    // drops them, as it drops text providers.
    using StepHandler = std::function<void(ScenarioRunner& runner, const std::vector<std::string>& arguments)>;
    static void addStep(const std::string& keyword, StepHandler handler);
    static std::string textArgument(const std::string& word);
    static double numberArgument(const std::string& word);
    // Work of other threads that a wait on the virtual clock lets finish first (true while some
    // is open), such as replies on their way: that clock moves at once, the threads do not. A
    // wait lets it finish, for at most kPendingWorkSeconds of real time, before and after the
    // clock moves. The UI state's reset drops them too.
    using PendingWork = std::function<bool()>;
    static void addPendingWork(PendingWork open);
    static constexpr double kPendingWorkSeconds = 35;  // a little above HTTP's idle timeout

    // Drives `window` (and the windows above it, such as alerts); nullptr drives whatever is on
    // screen.
    explicit ScenarioRunner(std::shared_ptr<Window> window = nullptr);

    ScenarioResult runFile(const std::string& path);
    // The script's lines are numbered from `firstLine` (a feed's line is its number in the feed).
    ScenarioResult runScript(const std::string& script, const std::string& name = "scenario", int firstLine = 1);
    // Where relative screenshot paths go (the current folder by default).
    void setOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }
    // For steps made at random: a step that cannot be done (it throws ScenarioFailure: no view
    // shows the text, nothing takes typed text, no alert is up) is skipped, and the run goes on;
    // an exception of the code under test still ends the run.
    void setSkipsStepsThatCannotBeDone(bool skips) { skipsFailedSteps_ = skips; }
    // Called before each step with its line and text (a host prints them: a crash then shows the
    // step it came in).
    void setBeforeStep(std::function<void(int line, const std::string& step)> before) { beforeStep_ = std::move(before); }

    // --- steps (each throws ScenarioFailure when it cannot be done) ---
    void tap(const std::string& text);
    void tapAt(Point p);
    void drag(Point from, Point to, double seconds);
    void type(const std::string& text);
    void wait(double seconds);
    void screenshot(const std::string& path);
    void expectText(const std::string& text);
    void expectNoText(const std::string& text);
    void alertTap(const std::string& title);
    void openURL(const std::string& url);
    void shortcut(const std::string& type);
    void enterBackground();
    void enterForeground();

    // Lets `seconds` pass between a gesture's touches: the virtual clock moves, or on the real
    // clock the loop runs for that long. Throws ScenarioFailure once the loop is stopping.
    void pass(double seconds);
    // Fingers 0, 1, ... on `window`, moving together for `seconds`: `at(t)` gives each one's place
    // (screen points) at t from 0 to 1. They go down at 0, move 60 times a second and lift at 1.
    // Should the gesture fail on its way (a handler throws, the loop stops) the fingers still down
    // are cancelled before the failure goes on; a window that closes under them ends the gesture.
    using FingerPath = std::function<std::vector<Point>(double t)>;
    void moveFingers(Window& window, const FingerPath& at, double seconds);

    bool isTextOnScreen(const std::string& text);
    // The frontmost visible view showing `text` (exactly, or containing it), or nullptr.
    View* findViewWithText(const std::string& text);

private:
    void runLine(const std::vector<std::string>& words);
    std::vector<Window*> windowsFrontToBack() const;
    Window* windowAt(Point p) const;
    void tapIn(Window& w, Point local);
    void settle();
    void finishPendingWork();

    std::shared_ptr<Window> window_;
    std::string outputFolder_;
    bool skipsFailedSteps_ = false;
    std::function<void(int, const std::string&)> beforeStep_;
};

// Steps that come a line at a time from another thread (a terminal or a pipe: the host's
// --stdin-steps), run on the main loop one after another. A line that comes while a step runs
// (inside its wait, which runs the loop) waits until that step has ended: steps never run inside
// each other, and their outcomes come in the order of their lines. Once the loop is stopping, the
// lines left are not run.
class ScenarioStepFeed {
public:
    // `report` gets each line and its outcome on the main loop (the result's source is `name`, its
    // line the line's number in the feed); the runner drives `window` (nullptr: what is on screen).
    using Report = std::function<void(const std::string& line, const ScenarioResult& result)>;
    ScenarioStepFeed(std::string name, Report report, std::shared_ptr<Window> window = nullptr);
    // Lines not run yet are dropped.
    ~ScenarioStepFeed();
    ScenarioStepFeed(const ScenarioStepFeed&) = delete;
    ScenarioStepFeed& operator=(const ScenarioStepFeed&) = delete;

    // Any thread.
    void addLine(std::string line);
    // The runner the lines go to, to set it up (main thread).
    ScenarioRunner& runner();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace phone
