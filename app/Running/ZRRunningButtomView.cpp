#include "app/Running/ZRRunningButtomView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/Animation.h"

namespace {
constexpr double kZRButtomButtonSize = 80;
constexpr double kZRButtomSideOffset = 70;  // the paused pair's centres from the middle
}  // namespace

ZRRunningButtomView::ZRRunningButtomView(const phone::Rect& frame) : phone::View(frame) {
    pauseBtn_ = makeButton("暂停", ColorHelper::rgbColorWithRed(255, 131, 102));
    startBtn_ = makeButton("继续", ColorHelper::rgbColorWithRed(255, 131, 102));
    stopBtn_ = makeButton("结束", ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f));
    lockBtn_ = makeButton("锁屏", ColorHelper::rgbColorWithRed(34, 34, 34, 0.6f));
    lockBtn_->setBounds({0, 0, kZRButtomButtonSize / 2, kZRButtomButtonSize / 2});
    lockBtn_->layer()->setCornerRadius(kZRButtomButtonSize / 4);

    pauseBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        puase();
        if (pauseBtnClickBlock) pauseBtnClickBlock(*pauseBtn_);
    });
    startBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        start();
        if (startBtnClickBlock) startBtnClickBlock(*startBtn_);
    });
    stopBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        if (stopBtnClickBlock) stopBtnClickBlock(*stopBtn_);
    });
    lockBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        isLockSereen_ = true;
        showLockView();
    });

    double w = frame.width(), h = frame.height();
    lockView_ = std::make_shared<phone::Slider>(phone::Rect{30, (h - 40) / 2, w - 60, 40});
    lockView_->setAccessibilityLabel("解锁");
    lockView_->setHidden(true);
    lockView_->addAction(phone::ControlEventValueChanged, [this](phone::Control&) {
        if (lockView_->value() >= lockView_->maximumValue() * 0.95) unlock();
    });
    lockView_->addAction(phone::ControlEventTouchUpInside | phone::ControlEventTouchUpOutside,
                         [this](phone::Control&) { lockView_->setValue(lockView_->minimumValue(), true); });
    addSubview(lockView_);

    placeButtons(false);
    showButtons(false);
}

std::shared_ptr<phone::Button> ZRRunningButtomView::makeButton(const char* label, const phone::Color& colour) {
    auto b = std::make_shared<phone::Button>(phone::Rect{0, 0, kZRButtomButtonSize, kZRButtomButtonSize});
    b->setAccessibilityLabel(label);
    b->setBackgroundColor(colour);
    b->layer()->setCornerRadius(kZRButtomButtonSize / 2);
    addSubview(b);
    return b;
}

void ZRRunningButtomView::placeButtons(bool paused) {
    double cx = bounds().width() / 2, cy = bounds().height() / 2;
    double side = paused ? kZRButtomSideOffset : 0;
    stopBtn_->setCenter({cx - side, cy});
    startBtn_->setCenter({cx + side, cy});
    pauseBtn_->setCenter({cx, cy});
    lockBtn_->setCenter({cx + kZRButtomSideOffset + kZRButtomButtonSize / 2, cy});
}

void ZRRunningButtomView::showButtons(bool paused) {
    pauseBtn_->setHidden(paused);
    lockBtn_->setHidden(paused);
    stopBtn_->setHidden(!paused);
    startBtn_->setHidden(!paused);
}

void ZRRunningButtomView::puase() {
    paused_ = true;
    showButtons(true);
    placeButtons(false);
    phone::animateWithDuration(kMoveSeconds, [this] { placeButtons(true); });
}

void ZRRunningButtomView::start() {
    paused_ = false;
    phone::animateWithDuration(kMoveSeconds, [this] { placeButtons(false); }, [this](bool) {
        if (!lockView_->isHidden() || paused_) return;  // locked meanwhile, or paused again
        showButtons(false);
    });
}

void ZRRunningButtomView::pauseWhenIsLockScreen() {
    paused_ = true;
    placeButtons(true);
    for (auto* b : {pauseBtn_.get(), startBtn_.get(), stopBtn_.get(), lockBtn_.get()}) b->setHidden(true);
}

void ZRRunningButtomView::startWhenIsLockScreen() {
    paused_ = false;
    placeButtons(false);
    for (auto* b : {pauseBtn_.get(), startBtn_.get(), stopBtn_.get(), lockBtn_.get()}) b->setHidden(true);
}

void ZRRunningButtomView::showLockView() {
    for (auto* b : {pauseBtn_.get(), startBtn_.get(), stopBtn_.get(), lockBtn_.get()}) b->setHidden(true);
    lockView_->setValue(lockView_->minimumValue());
    lockView_->setHidden(false);
}

void ZRRunningButtomView::unlock() {
    isLockSereen_ = false;
    lockView_->setHidden(true);
    placeButtons(paused_);
    showButtons(paused_);
}
