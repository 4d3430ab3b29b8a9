#pragma once
// What the outdoor and the indoor run screens do alike: the 3-2-1 countdown before a run, the
// panels sliding in after it, the hint under the settings button, the bottom panel's pause and
// resume (under the lock view while the screen is locked), the voice of a pause, the screen's
// lock after the start, and the end of a run (its result screen, or the too-short message).
// Each screen keeps its own state and hands in a watch of its guard: work that comes back after
// the screen has gone does nothing. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class ZRExpandButton;
class ZRRunningButtomView;
class ZRRunningResult;

// The countdown's digits: each springs in with its voice, then bursts out, then the next. The
// digits are white on the run screen's pale page, so each wears a dark outline.
class ZRRunCountdown {
public:
    static constexpr double kBurstSeconds = 0.5;
    static constexpr double kOutlineWidth = 3;

    // The digit picture of that name with the outline (kOutlineWidth points of dark grey around
    // its white strokes, the picture grown by as much on each side); made once per picture.
    // nullptr when there is no such picture.
    static phone::ImagePtr digitPicture(const std::string& name);

    // The digits' pictures still to show, the next first.
    std::vector<std::string> digits;
    const std::shared_ptr<phone::ImageView>& image() const { return image_; }
    // The layer of the digit showing, which carries the spring.
    std::shared_ptr<phone::Layer> popView() const { return image_ ? image_->layer() : nullptr; }

    // Shows the next digit centred at `centre` in `host`, then the ones after it, and calls
    // `done` when the last has gone. After each animation it stops quietly when the screen has
    // gone or `stopped` answers true (the run started meanwhile).
    void showNext(phone::View& host, phone::Point centre, ZRObserverGuard::Watch alive, std::function<bool()> stopped,
                  std::function<void()> done);
    // Drops the digits left and takes the one showing away.
    void cancel();

private:
    // The digit springs to full size, then bursts out.
    void countdownPopAnimation(phone::View* host, phone::Point centre, ZRObserverGuard::Watch alive,
                               std::function<bool()> stopped, std::function<void()> done);
    std::shared_ptr<phone::ImageView> image_;
};

namespace ZRRunScreenParts {

constexpr double kShowPanelsSeconds = 0.5;
constexpr double kTipSeconds = 0.3;
constexpr double kLockDelay = 1.5;

struct Panels {
    std::shared_ptr<phone::View> top, middle, bottom, background;
};

// The panels' entrance after the countdown: the top panel comes down to y 0 (`topHeight`
// high), the middle one fades in, the bottom one rises into place with the background; then,
// while the screen is there, the background settles above the bottom panel and `settled` runs.
// `alsoAnimate` joins the entrance.
void slideInPanels(const Panels& panels, double topHeight, double bottomHeight, ZRObserverGuard::Watch alive,
                   std::function<void()> alsoAnimate, std::function<void()> settled);

// The settings button at the top right of a run screen's top panel, added to `top`; a tap runs
// `tap` with it.
std::shared_ptr<ZRExpandButton> addSettingButton(phone::View& top, std::function<void(phone::Button&)> tap);
// The hint under the settings button: `text` on a white label below an arrow, at the host's
// right edge `y` points down; it fades and grows in after kTipSeconds.
std::shared_ptr<phone::View> showTip(phone::View& host, const std::string& text, double y, int tag);
// Shrinks the hint in `tip` away and takes it out; then, while the screen is there, empties
// `tip` unless a newer hint has taken its place. Nothing happens when `tip` is empty.
void hideTip(std::shared_ptr<phone::View>& tip, ZRObserverGuard::Watch alive);

// The bottom panel's buttons for a pause (or a resume), kept under the lock view while locked.
void showPaused(ZRRunningButtomView& bottom, bool paused);
// The voice of a pause, automatic or by hand; answers whether it was by hand.
bool announcePause(bool automatic);
// The voice of the run's distance: each multiple of `frequency` metres once (`said` keeps the
// kilometres said), and only within 100 m past it: one passed by more between two updates is
// not said.
void announceDistance(int metres, int frequency, double totalTime, std::vector<float>& said);
// With the lock setting on, `lock` runs kLockDelay seconds after the start while the screen is there.
void lockAfterStart(ZRObserverGuard::Watch alive, std::function<void()> lock);

// Asks `question` before ending the run ("确定" or "继续跑步"); "确定" runs `stop` while the
// screen is there.
void confirmStop(const std::string& question, ZRObserverGuard::Watch alive, std::function<void()> stop);
// A run with a result: its closing clip; the run card takes the result (id, calories, today's
// date and time, the run); the result screen, as opened from a run, is pushed without
// animation; the run is stored and uploaded.
void openResult(phone::ViewController& screen, const std::shared_ptr<ZRRunningResult>& result);
// A run too short to count: the sorry clip, the analytics event, `message`, and the screen
// leaves (its navigation controller when it has one), then `dismissed` runs.
void endTooShort(phone::ViewController& screen, const std::string& message, std::function<void()> dismissed);

}  // namespace ZRRunScreenParts
