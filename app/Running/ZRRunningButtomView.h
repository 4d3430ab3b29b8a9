#pragma once
// The control bar at the bottom of both live run screens: pause and a small lock button while
// running; resume and stop side by side while paused; and a slide-to-unlock strip that covers the
// buttons while the screen is locked against stray touches. The bar only rearranges its buttons
// and reports taps through blocks: the host pauses, resumes or ends the run (asking first), and
// chooses the plain or the locked variant of pause and resume by isLockSereen(). Every position
// is computed from the bar's size when it is built. Main thread only.
#include <functional>
#include <memory>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/ShimmeringView.h"
#include "phone/ui/View.h"

class ZRRunningButtomView : public phone::View {
public:
    using Block = std::function<void(phone::Button& sender)>;
    static constexpr double kMoveSeconds = 0.2;
    static constexpr double kKnobBackSeconds = 0.5;
    static constexpr double kButtonSize = 107;
    static constexpr double kPairGap = 50;  // between resume and stop while paused
    static constexpr const char* kUnlockText = "右滑解锁 >>";

    explicit ZRRunningButtomView(const phone::Rect& frame);

    Block pauseBtnClickBlock;
    Block startBtnClickBlock;
    Block stopBtnClickBlock;

    ZRExpandButton* lockScreenBtn() const { return lockScreenBtn_.get(); }
    ZRExpandButton* pauseBtn() const { return pauseBtn_.get(); }
    ZRExpandButton* stopBtn() const { return stopBtn_.get(); }
    ZRExpandButton* startBtn() const { return startBtn_.get(); }
    // YES from a tap on the lock button until the strip is slid open.
    bool isLockSereen() const { return isLockSereen_; }

    // Running to paused: pause and lock hide, resume and stop move apart (0.2 s).
    // The buttons' taps: the change of the bar, then the host's block with the button.
    void pauseBtnClick(phone::Button& sender);
    void startBtnClick(phone::Button& sender);
    void stopBtnClick(phone::Button& sender);
    void lockScreenBtnClick(phone::Button& sender);
    void puase();
    // Paused to running: resume and stop move to the centre, then pause and lock show.
    void start();
    // The same moves while the strip is up: all four buttons stay hidden.
    void pauseWhenIsLockScreen();
    void startWhenIsLockScreen();
    void hideOperateBtns();
    // Resume and stop while paused, else lock and pause.
    void showOperateBtns();
    // The strip up, the buttons hidden; isLockSereen is left as it was.
    void showLockView();
    void hideLockView();
    // The knob's pan handler.
    void panOperate(phone::PanGestureRecognizer& pan);

    bool isPaused() const { return paused_; }
    bool isLocked() const { return !backView_->isHidden(); }
    phone::View* backView() const { return backView_.get(); }
    phone::ImageView* anchorImageView() const { return anchorImageView_.get(); }
    phone::ImageView* moveImageView() const { return moveImageView_.get(); }
    phone::ShimmeringView* shimmeringView() const { return shimmeringView_.get(); }
    // The knob's rest centre x, and the resume and stop centres while paused.
    double knobRestX() const { return restCenter_.x; }
    phone::Point pausedStartCenter() const;
    phone::Point pausedStopCenter() const;

private:
    std::shared_ptr<ZRExpandButton> makeButton(const phone::Rect& frame, const char* image,
                                               const char* highlighted, const char* label);
    void setUpSubviews();
    void moveKnobBack();

    std::shared_ptr<ZRExpandButton> lockScreenBtn_, pauseBtn_, stopBtn_, startBtn_;
    std::shared_ptr<phone::View> backView_, tipView_;
    std::shared_ptr<phone::ImageView> anchorImageView_, moveImageView_;
    std::shared_ptr<phone::ShimmeringView> shimmeringView_;
    bool isLockSereen_ = false;
    bool paused_ = false;
    phone::Point restCenter_;
    double lastX_ = 0;
};
