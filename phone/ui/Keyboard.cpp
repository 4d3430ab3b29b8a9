/*
 * Keeps a visible flag and tells observers of each change through the notification center, with
 * frames computed from the main screen's current bounds. A change posts its "will" notification at
 * once and queues the "did" one, which is posted only if no later change has raised the
 * generation.
 */
#include "phone/ui/Keyboard.h"

#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Screen.h"
#include "phone/ui/UiState.h"

namespace phone {

namespace {
Json rectJson(const Rect& r) {
    return Json{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}
}  // namespace

Keyboard& Keyboard::shared() { return UiState::shared().keyboard(); }

Rect Keyboard::shownFrame() const {
    Rect s = Screen::main().bounds();
    return Rect(0, s.height() - kHeight, s.width(), kHeight);
}

Rect Keyboard::hiddenFrame() const {
    Rect s = Screen::main().bounds();
    return Rect(0, s.height(), s.width(), kHeight);
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::post(const char* name, const Rect& begin, const Rect& end) {
    Json info{{kFrameBeginUserInfoKey, rectJson(begin)},
              {kFrameEndUserInfoKey, rectJson(end)},
              {kAnimationDurationUserInfoKey, kAnimationDuration}};
    NotificationCenter::defaultCenter().post(name, {}, std::move(info));
}

void Keyboard::show() {
    if (visible_) return;
    // Flipped before posting, so an observer that reads frame() or calls show() again during the
    // post meets the new state.
    visible_ = true;
    unsigned g = ++generation_;
    Rect begin = hiddenFrame(), end = shownFrame();
    post(kWillShowNotification, begin, end);
    RunLoop::main().postAfter(kAnimationDuration, [this, g, begin, end] {
        // If show() takes generation 1 and hide() takes 2 within 0.25 s, this finds 1 != 2 and
        // posts nothing.
        if (g == generation_) post(kDidShowNotification, begin, end);
    });
}

void Keyboard::hide() {
    if (!visible_) return;
    visible_ = false;
    unsigned g = ++generation_;
    Rect begin = shownFrame(), end = hiddenFrame();
    post(kWillHideNotification, begin, end);
    RunLoop::main().postAfter(kAnimationDuration, [this, g, begin, end] {
        if (g == generation_) post(kDidHideNotification, begin, end);
    });
}

void Keyboard::reset() {
    visible_ = false;
    // Silences a "did" notification still queued; the reset itself posts none.
    ++generation_;
    language_ = "en-US";
}

}  // namespace phone
