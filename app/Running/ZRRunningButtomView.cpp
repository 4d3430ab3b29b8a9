/*
 * Switches one bar between three looks: running (pause and lock), paused (continue and stop side
 * by side) and locked (a strip with a knob to drag). paused_ and the lock flag are kept apart, so
 * a run can pause or resume under the lock and unlocking picks the right buttons from paused_.
 * Taps on pause and continue change the bar first and then call the host's block; a tap on stop
 * only calls the block, and locking stays inside the bar.
 */
#include "app/Running/ZRRunningButtomView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

ZRRunningButtomView::ZRRunningButtomView(const phone::Rect& frame) : phone::View(frame) { setUpSubviews(); }

// Adds the button to the bar as well, so the order of calls is the stacking order. A null
// highlighted name leaves the button without a picture of its own for that state.
std::shared_ptr<ZRExpandButton> ZRRunningButtomView::makeButton(const phone::Rect& frame, const char* image,
                                                                const char* highlighted, const char* label) {
    auto b = std::make_shared<ZRExpandButton>(frame);
    b->setImage(phone::imageNamed(image));
    if (highlighted) b->setImage(phone::imageNamed(highlighted), phone::ControlStateHighlighted);
    b->setAccessibilityLabel(label);
    addSubview(b);
    return b;
}

void ZRRunningButtomView::setUpSubviews() {
    setBackgroundColor(phone::Color::white());
    const double w = bounds().width(), h = bounds().height();
    const double p = kButtonSize;
    const phone::Rect centred{(w - p) / 2, (h - p) / 2, p, p};
    // Puts the icon in the middle, to within half a point, of the space between the centred button
    // and the bar's right edge.
    lockScreenBtn_ = makeButton({w - ((w - p) / 2 - 20) / 2 - 20, (h - 20) / 2, 21, 26}, "running_lock", nullptr, "锁屏");
    lockScreenBtn_->setExpandMargin(20);
    pauseBtn_ = makeButton(centred, "running_puase", "running_puase_click", "暂停");
    // Stop and continue start hidden exactly where pause is, so that pausing seems to split one
    // button into two.
    stopBtn_ = makeButton(centred, "running_stop", "running_stop_click", "结束");
    stopBtn_->setHidden(true);
    startBtn_ = makeButton(centred, "running_start", "running_start_click", "继续");
    startBtn_->setHidden(true);

    pauseBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { pauseBtnClick(*pauseBtn_); });
    startBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { startBtnClick(*startBtn_); });
    stopBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { stopBtnClick(*stopBtn_); });
    lockScreenBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { lockScreenBtnClick(*lockScreenBtn_); });

    // The lock strip: a track with the target at its right end and the knob left of it.
    const double s = phone::Screen::main().bounds().width() * 215 / 375;
    // On a screen 375 wide the strip is 215 long, and in a bar of that width it runs from 80 to
    // 295.
    backView_ = std::make_shared<phone::View>(phone::Rect{std::ceil((w - s) / 2), std::ceil((h - 50) / 2), s, 50});
    backView_->setBackgroundColor(ColorHelper::colorWithHexString("#e6e6e6"));
    backView_->layer()->setCornerRadius(25);
    backView_->setClipsToBounds(true);
    backView_->setHidden(true);
    addSubview(backView_);

    // Leaves 3.5 points to the strip's right end, the same as above and below it: x is 248.5 and
    // the centre 270 in the example.
    anchorImageView_ = std::make_shared<phone::ImageView>(phone::Rect{w - (w - s) / 2 - 3.5 - 43, (h - 43) / 2, 43, 43});
    anchorImageView_->setImage(phone::imageNamed("lockScreen_zestrel"));
    anchorImageView_->layer()->setCornerRadius(21.5);
    anchorImageView_->setClipsToBounds(true);
    anchorImageView_->setHidden(true);
    addSubview(anchorImageView_);

    // The knob is higher than the strip and starts 10 points left of it, so it is a sibling of
    // backView_, which would clip it. Its centre is 96 in the example.
    moveImageView_ = std::make_shared<phone::ImageView>(phone::Rect{(w - s) / 2 - 10, (h - 58) / 2, 52, 58});
    moveImageView_->setImage(phone::imageNamed("lockScreen_monkey"));
    moveImageView_->setUserInteractionEnabled(true);
    moveImageView_->setAccessibilityLabel("解锁");
    moveImageView_->setHidden(true);
    addSubview(moveImageView_);
    phone::addGestureRecognizer(*moveImageView_, std::make_shared<phone::PanGestureRecognizer>(
                                                     [this](phone::GestureRecognizer& g) {
                                                         panOperate(static_cast<phone::PanGestureRecognizer&>(g));
                                                     }));
    // The resting centre is the left limit of a drag and the place the knob returns to.
    restCenter_ = moveImageView_->center();
    lastX_ = restCenter_.x;

    const phone::Font font = phone::Font::systemFont(15);
    const double tw = StringHelper::textSizeWithFont(kUnlockText, font).width + 5 + 8;
    tipView_ = std::make_shared<phone::View>(phone::Rect{(s - tw) / 2, (50 - 15) / 2.0, tw, 15});
    tipView_->setBackgroundColor(phone::Color::clear());
    backView_->addSubview(tipView_);
    // tipView_ and the shimmering view are both children of backView_, so the frame carries over
    // unchanged.
    shimmeringView_ = std::make_shared<phone::ShimmeringView>(tipView_->frame());
    auto text = std::make_shared<phone::Label>(phone::Rect{0, 0, tw, 15});
    text->setText(kUnlockText);  // its own localisation key
    text->setTextAlignment(phone::TextAlignment::Center);
    text->setTextColor(ColorHelper::colorWithHexString("#69696f"));
    text->setFont(font);
    shimmeringView_->setContentView(text);
    shimmeringView_->setShimmeringSpeed(75);
    shimmeringView_->setShimmeringAnimationOpacity(0);
    shimmeringView_->setShimmeringPauseDuration(0.2);
    shimmeringView_->setShimmering(true);
    backView_->addSubview(shimmeringView_);
}

// Half the gap plus half a button from the middle, so the inner edges lie kPairGap apart; stop
// mirrors this on the right.
phone::Point ZRRunningButtomView::pausedStartCenter() const {
    return {bounds().width() / 2 - kPairGap / 2 - kButtonSize / 2, bounds().height() / 2};
}

phone::Point ZRRunningButtomView::pausedStopCenter() const {
    return {bounds().width() / 2 + kPairGap / 2 + kButtonSize / 2, bounds().height() / 2};
}

void ZRRunningButtomView::pauseBtnClick(phone::Button& sender) {
    // The bar is already in its paused state when the host's block runs.
    puase();
    if (pauseBtnClickBlock) pauseBtnClickBlock(sender);
}

void ZRRunningButtomView::startBtnClick(phone::Button& sender) {
    start();
    if (startBtnClickBlock) startBtnClickBlock(sender);
}

// The bar does not change: the host asks first and ends the run itself.
void ZRRunningButtomView::stopBtnClick(phone::Button& sender) {
    if (stopBtnClickBlock) stopBtnClickBlock(sender);
}

// paused_ is left alone, so unlocking can restore the buttons that fit the run.
void ZRRunningButtomView::lockScreenBtnClick(phone::Button&) {
    showLockView();
    isLockSereen_ = true;
}

void ZRRunningButtomView::puase() {
    paused_ = true;
    pauseBtn_->setHidden(true);
    lockScreenBtn_->setHidden(true);
    // The pair appears at once and glides apart from wherever it stands, normally the centre.
    phone::animateWithDuration(kMoveSeconds, [this] {
        stopBtn_->setHidden(false);
        startBtn_->setHidden(false);
        startBtn_->setCenter(pausedStartCenter());
        stopBtn_->setCenter(pausedStopCenter());
    });
}

void ZRRunningButtomView::start() {
    paused_ = false;
    const phone::Point centre{bounds().width() / 2, bounds().height() / 2};
    // The pair closes up first; only the completion swaps it for pause and lock, so both sets are
    // not visible together.
    phone::animateWithDuration(kMoveSeconds, [this, centre] {
        startBtn_->setCenter(centre);
        stopBtn_->setCenter(centre);
    }, [this](bool) {
        // Paused again or locked while the pair moved: that state's buttons stand.
        if (paused_ || isLocked()) return;
        stopBtn_->setHidden(true);
        startBtn_->setHidden(true);
        pauseBtn_->setHidden(false);
        lockScreenBtn_->setHidden(false);
    });
}

// For a pause that comes while the strip is up: the buttons move to their paused places but keep
// their visibility, ready for showOperateBtns.
void ZRRunningButtomView::pauseWhenIsLockScreen() {
    paused_ = true;
    phone::animateWithDuration(kMoveSeconds, [this] {
        startBtn_->setCenter(pausedStartCenter());
        stopBtn_->setCenter(pausedStopCenter());
    });
}

void ZRRunningButtomView::startWhenIsLockScreen() {
    paused_ = false;
    const phone::Point centre{bounds().width() / 2, bounds().height() / 2};
    phone::animateWithDuration(kMoveSeconds, [this, centre] {
        startBtn_->setCenter(centre);
        stopBtn_->setCenter(centre);
    }, [this](bool) {
        // If the runner unlocked during the move, showOperateBtns has already chosen the buttons
        // and they are left alone.
        if (isLocked()) hideOperateBtns();
    });
}

void ZRRunningButtomView::hideOperateBtns() {
    for (auto* b : {pauseBtn_.get(), startBtn_.get(), stopBtn_.get(), lockScreenBtn_.get()}) b->setHidden(true);
}

// Depends on paused_ alone: paused shows continue and stop, running shows pause and lock.
void ZRRunningButtomView::showOperateBtns() {
    startBtn_->setHidden(!paused_);
    stopBtn_->setHidden(!paused_);
    pauseBtn_->setHidden(paused_);
    lockScreenBtn_->setHidden(paused_);
}

void ZRRunningButtomView::showLockView() {
    hideOperateBtns();
    // The shimmering text is not listed because it is inside backView_ and appears and disappears
    // with it.
    for (phone::View* v : {backView_.get(), static_cast<phone::View*>(anchorImageView_.get()),
                           static_cast<phone::View*>(moveImageView_.get()), tipView_.get()})
        v->setHidden(false);
}

// Changes the views only; panOperate clears the lock flag.
void ZRRunningButtomView::hideLockView() {
    showOperateBtns();
    for (phone::View* v : {backView_.get(), static_cast<phone::View*>(anchorImageView_.get()),
                           static_cast<phone::View*>(moveImageView_.get()), tipView_.get()})
        v->setHidden(true);
}

void ZRRunningButtomView::moveKnobBack() {
    // The text returns only once the knob is back.
    phone::animateWithDuration(kKnobBackSeconds, [this] { moveImageView_->setCenter(restCenter_); },
                               [this](bool) { shimmeringView_->setHidden(false); });
}

void ZRRunningButtomView::panOperate(phone::PanGestureRecognizer& pan) {
    const double x = pan.locationInView(this).x;
    const double r = restCenter_.x, a = anchorImageView_->center().x;
    shimmeringView_->setHidden(true);
    const auto state = pan.state();
    // A drag the system took away leaves no knob half-way along the strip.
    if (x < r || state == phone::GestureRecognizerState::Cancelled) {
        // A finger left of the resting place ends the attempt in any state, even before it is
        // lifted.
        moveKnobBack();
        return;
    }
    if (state == phone::GestureRecognizerState::Changed) {
        const phone::Point c = moveImageView_->center();
        // Moves the knob by the finger's step since the last event, so it does not jump to the
        // finger: centre 96 and a finger going from 110 to 125 give 111.
        const double nx = x + c.x - lastX_;
        // A step that would leave the range from the resting place to 10 points past the target is
        // dropped, not shortened.
        if (r < nx && nx <= a + 10) moveImageView_->setCenter({nx, c.y});
    } else if (state == phone::GestureRecognizerState::Ended) {
        // Letting go within 10 points of the target is enough: with the target at 270, 260 unlocks
        // and 259 slides back.
        if (moveImageView_->center().x < a - 10) {
            moveKnobBack();
        } else {
            hideLockView();
            isLockSereen_ = false;
            // Put back without animation, since the strip is already hidden, so the next lock
            // starts with the knob at the left and the text showing.
            moveImageView_->setCenter(restCenter_);
            shimmeringView_->setHidden(false);
        }
    }
    // Also stored when the drag begins, so the first move is measured from where the finger went
    // down.
    lastX_ = x;
}
