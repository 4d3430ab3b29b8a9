#pragma once
// The bottom button panel of a run: pause and lock while running; stop and start side by side
// while paused; and the lock view that covers the buttons until it is slid to the right. The
// pause and start buttons switch the panel's own layout before they call their block; the stop
// button only calls its block. Main thread only.
#include <functional>
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Slider.h"
#include "phone/ui/View.h"

class ZRRunningButtomView : public phone::View {
public:
    using Block = std::function<void(phone::Button& sender)>;
    static constexpr double kMoveSeconds = 0.2;

    // Shows the pause and lock buttons; start and stop hidden.
    explicit ZRRunningButtomView(const phone::Rect& frame);

    Block pauseBtnClickBlock;
    Block startBtnClickBlock;
    Block stopBtnClickBlock;

    // The paused layout: pause and lock hidden, stop and start side by side.
    void puase();
    // The running layout: stop and start move to the centre, then pause and lock show instead.
    void start();
    // The same moves with all four buttons hidden behind the lock view; the state is remembered
    // for when the lock view is slid away.
    void pauseWhenIsLockScreen();
    void startWhenIsLockScreen();
    // YES while the lock view opened by the panel's own lock button is up.
    bool isLockSereen() const { return isLockSereen_; }
    // Hides the buttons and shows the lock view, without setting isLockSereen.
    void showLockView();
    // The slide that unlocks: the lock view goes and the remembered layout's buttons come back.
    void unlock();

    phone::Button* pauseButton() const { return pauseBtn_.get(); }
    phone::Button* startButton() const { return startBtn_.get(); }
    phone::Button* stopButton() const { return stopBtn_.get(); }
    phone::Button* lockButton() const { return lockBtn_.get(); }
    phone::Slider* lockView() const { return lockView_.get(); }
    bool isPaused() const { return paused_; }

private:
    std::shared_ptr<phone::Button> makeButton(const char* label, const phone::Color& colour);
    void placeButtons(bool paused);
    void showButtons(bool paused);

    std::shared_ptr<phone::Button> pauseBtn_, startBtn_, stopBtn_, lockBtn_;
    std::shared_ptr<phone::Slider> lockView_;
    bool isLockSereen_ = false;
    bool paused_ = false;
};
