/*
 * Shows a panel over a host view, with three actions that spring out of one point: recording
 * weight, running, and punching an exercise card. showInView attaches the panel, builds the
 * buttons and spreads them, so punchButtonCenter and animateDirection must be set before it. From
 * there a tap either opens a sub-panel inside this one or fades the panel out and announces the
 * choice by notification. Control and sub-panel callbacks hold the panel weakly, while the closing
 * animations hold it strongly so that it lives until it has left its superview.
 */
#include "app/cards/ZRPunchCardView.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Foundation/ZRCardNotifications.h"
#include "app/cards/ZRPunchCardCollectionView.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Records/ZRWeightTarget.h"
#include "app/stats/ZRWeightView.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/SpringAnimation.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/VisualEffectView.h"

namespace {

// The recogniser belongs to a child of the panel, so it holds the panel weakly to avoid a cycle.
// The static cast means weakPanel must point to a ZRPunchCardView.
void punchCardViewOnTap(phone::View& view, std::weak_ptr<phone::View> weakPanel) {
    phone::addGestureRecognizer(view, std::make_shared<phone::TapGestureRecognizer>([weakPanel](phone::GestureRecognizer&) {
        if (auto panel = std::static_pointer_cast<ZRPunchCardView>(weakPanel.lock())) panel->hide();
    }));
}

}  // namespace

// Only the backdrop is made here. The buttons need shared_from_this, which does not work inside a
// constructor, so they wait for showInView.
ZRPunchCardView::ZRPunchCardView(const phone::Rect& frame, std::vector<std::shared_ptr<ZRCalendarCard>> selectedCards,
                                 const phone::Rect& startCardFrame, const phone::Rect& emptyCardFrame)
    : phone::View(frame),
      selectedCards_(std::move(selectedCards)),
      startCardFrame_(startCardFrame),
      emptyCardFrame_(emptyCardFrame) {
    setBackgroundColor(phone::Color::clear());
    // Order of adding is order of depth: blur at the back, the dimming mask over it, the container
    // with the controls on top.
    blurView_ = std::make_shared<phone::VisualEffectView>(bounds());
    addSubview(blurView_);
    maskView_ = std::make_shared<phone::View>(bounds());
    maskView_->setBackgroundColor(phone::Color::white(0, 0.2));
    addSubview(maskView_);
    containerView_ = std::make_shared<phone::View>(bounds());
    containerView_->setBackgroundColor(phone::Color::clear());
    addSubview(containerView_);

    // These handlers capture a raw this, so the tokens are kept and removed in the destructor.
    // weightView_ stays null until the weight button is tapped, hence the checks.
    auto& nc = phone::NotificationCenter::defaultCenter();
    observers_.push_back(nc.addObserver(kZRHideWeightViewNotification, [this](const phone::Notification&) {
        if (weightView_) weightView_->hide();
    }));
    observers_.push_back(nc.addObserver(kZRReloadWeightViewNotification, [this](const phone::Notification&) {
        if (weightView_) weightView_->reload();
    }));
}

ZRPunchCardView::~ZRPunchCardView() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
}

// Every action button starts centred on the same point; showInView moves them apart and hide
// brings them back.
std::shared_ptr<phone::Button> ZRPunchCardView::makeActionButton() {
    auto b = std::make_shared<phone::Button>(phone::Rect(0, 0, kButtonWidth, kButtonHeight));
    b->setCenter(punchButtonCenter);
    containerView_->addSubview(b);
    return b;
}

// No frame is set here; the caller has to place the label.
std::shared_ptr<phone::Button> ZRPunchCardView::makeLabel(const std::string& title, double fontSize,
                                                          phone::TextAlignment alignment) {
    // A label that takes taps: a plain button showing only its title.
    auto l = std::make_shared<phone::Button>();
    l->setTitle(title);
    l->setTitleColor(phone::Color::white());
    l->titleLabel()->setFont(phone::Font::systemFont(fontSize));
    l->setContentHorizontalAlignment(alignment == phone::TextAlignment::Right ? phone::ContentHorizontalAlignment::Right
                                                                              : phone::ContentHorizontalAlignment::Left);
    containerView_->addSubview(l);
    return l;
}

std::shared_ptr<phone::Button> ZRPunchCardView::makeSmallButton(const std::string& image) {
    // With a height of 35 the button ends 28 points above the container's bottom edge; the radius
    // of 17.5 is half its side and makes it a circle.
    const double y = containerView_->bounds().size.height - 63;
    auto b = std::make_shared<phone::Button>(phone::Rect(20, y, 35, 35));
    b->setImage(phone::imageNamed(image));
    b->setBackgroundColor(phone::Color::white(0, 0.2));
    b->layer()->setCornerRadius(17.5);
    b->setClipsToBounds(true);
    containerView_->addSubview(b);
    return b;
}

// The step card is not offered when one is already among the selected cards or when the device
// does not support it. Null entries in the list are skipped.
bool ZRPunchCardView::walkCardHidden() const {
    for (const auto& c : selectedCards_)
        if (c && c->isWalkCard()) return true;
    return !ZRHealthDataService::sharedService().isDeviceSupportM7();
}

// Needs the panel to be held by a shared pointer. Each call adds a fresh set of controls and
// recognisers, so it is meant to run once per panel.
void ZRPunchCardView::buildFan() {
    std::weak_ptr<phone::View> weak = shared_from_this();
    punchCardViewOnTap(*maskView_, weak);
    punchCardViewOnTap(*containerView_, weak);
    // Turns a member function into a control handler that does nothing once the panel is gone, so
    // a button and its label can share one action.
    auto on = [weak](void (ZRPunchCardView::*method)()) {
        return [weak, method](phone::Control&) {
            if (auto self = std::static_pointer_cast<ZRPunchCardView>(weak.lock())) (self.get()->*method)();
        };
    };

    weightButton_ = makeActionButton();
    weightButton_->setImage(phone::imageNamed("punch_weight"));
    weightButton_->setImage(phone::imageNamed("punch_weight_highlight"), phone::ControlStateHighlighted);
    // The run button gets no image and its label no text at this point, because both depend on the
    // stored running type.
    runButton_ = makeActionButton();
    punchButton_ = makeActionButton();
    punchButton_->setImage(phone::imageNamed("punch_card"));
    punchButton_->setImage(phone::imageNamed("punch_card_highlight"), phone::ControlStateHighlighted);
    weightLabel_ = makeLabel("记录体重", 15, phone::TextAlignment::Right);
    runLabel_ = makeLabel("", 15, phone::TextAlignment::Right);
    punchLabel_ = makeLabel("运动打卡", 15, phone::TextAlignment::Right);
    // Must follow the creation of runLabel_: the method checks only runButton_ before it uses
    // both.
    reloadPunchCardViewUI();
    for (auto* b : {weightButton_.get(), weightLabel_.get()})
        b->addAction(phone::ControlEventTouchUpInside, on(&ZRPunchCardView::weightButtonClick));
    for (auto* b : {runButton_.get(), runLabel_.get()})
        b->addAction(phone::ControlEventTouchUpInside, on(&ZRPunchCardView::runButtonClick));
    for (auto* b : {punchButton_.get(), punchLabel_.get()})
        b->addAction(phone::ControlEventTouchUpInside, on(&ZRPunchCardView::punchButtonClick));

    runSettingButton_ = makeSmallButton("run_setting_icon");
    runSettingLabel_ = makeLabel("跑步设置", 12, phone::TextAlignment::Left);
    runSettingLabel_->setFrame(phone::Rect(runSettingButton_->frame().maxX() + 5, runSettingButton_->frame().y(), 50, 35));
    walkButton_ = makeSmallButton("run_walk_icon");
    walkLabel_ = makeLabel("添加计步卡", 12, phone::TextAlignment::Left);
    walkLabel_->setFrame(phone::Rect(walkButton_->frame().maxX() + 5, walkButton_->frame().y(), 80, 35));
    // Both small buttons start at the same place and the walk button was added later, so it would
    // lie on top. Raising the settings pair lets the walk pair slide out from behind it.
    containerView_->bringSubviewToFront(runSettingButton_.get());
    containerView_->bringSubviewToFront(runSettingLabel_.get());
    for (auto* b : {runSettingButton_.get(), runSettingLabel_.get()})
        b->addAction(phone::ControlEventTouchUpInside, on(&ZRPunchCardView::runSettingButtonClick));
    for (auto* b : {walkButton_.get(), walkLabel_.get()})
        b->addAction(phone::ControlEventTouchUpInside, on(&ZRPunchCardView::walkButtonClick));
    const bool noWalk = walkCardHidden();
    walkButton_->setHidden(noWalk);
    walkLabel_->setHidden(noWalk);
}

// Does nothing before the buttons exist, and can be called again to pick up a changed running
// type. A stored 2 means indoor; any other value shows the outdoor look.
void ZRPunchCardView::reloadPunchCardViewUI() {
    if (!runButton_) return;
    const bool indoor = phone::UserDefaults::standard().integerForKey(kZRRuningTypeKey) == 2;
    runButton_->setImage(phone::imageNamed(indoor ? "punch_run_indoor" : "punch_run"));
    runButton_->setImage(phone::imageNamed(indoor ? "punch_run_indoor_highlight" : "punch_run_highlight"),
                         phone::ControlStateHighlighted);
    runLabel_->setTitle(std::string(indoor ? "室内跑步" : "户外跑步"));
}

void ZRPunchCardView::showInView(phone::View& view) {
    view.addSubview(shared_from_this());
    buildFan();

    // Final centre lines, top to bottom: weight, run, exercise punch.
    const double y0 = punchButtonCenter.y;
    // With y0 = 600 and a spacing of 80, direction 1 gives 600, 680 and 760, the weight button
    // staying at the start point. Any other direction gives 440, 520 and 600, and the exercise
    // button stays.
    const double up = animateDirection == 1 ? 0 : -2 * kButtonSpacing;
    const double ys[3] = {y0 + up, y0 + up + kButtonSpacing, y0 + up + 2 * kButtonSpacing};
    phone::Button* buttons[3] = {weightButton_.get(), runButton_.get(), punchButton_.get()};
    phone::Button* labels[3] = {weightLabel_.get(), runLabel_.get(), punchLabel_.get()};
    // The label farthest from the GO button starts 10 points right, the middle one 5.
    const double startShift[3] = {animateDirection == 1 ? 0.0 : 10.0, 5.0, animateDirection == 1 ? 10.0 : 0.0};
    for (int i = 0; i < 3; ++i) {
        auto spring = phone::SpringAnimation::create("position.y");
        spring->fromValue = y0;
        spring->toValue = ys[i];
        spring->springBounciness = 10;
        buttons[i]->layer()->addAnimation(spring, "spring");
        // The spring only animates the layer from y0; the centre is set to the same end value so
        // that the button really rests there when the spring is done.
        buttons[i]->setCenter(phone::Point(punchButtonCenter.x, ys[i]));
        // The label is 100 wide and starts 110 left of the button, which leaves a gap of 10 once
        // its start shift is animated away.
        const double left = buttons[i]->frame().x() - 110;
        labels[i]->setFrame(phone::Rect(left + startShift[i], ys[i], 100, 20));
    }
    auto self = std::static_pointer_cast<ZRPunchCardView>(shared_from_this());
    // The arrays hold raw pointers; capturing self keeps the panel, and with it the buttons and
    // labels, alive for the animation.
    phone::animateWithDuration(kAnimationSeconds, [self, labels, buttons] {
        for (int i = 0; i < 3; ++i) {
            phone::Rect f = labels[i]->frame();
            f.origin.x = buttons[i]->frame().x() - 110;
            labels[i]->setFrame(f);
        }
        self->blurView_->setEffect(phone::BlurEffect{phone::BlurEffectStyle::Light});
        // The settings label runs from 60 to 110, so the walk button lands at x = 128 and its
        // label at 128 + 35 + 5 = 168.
        const double x = self->runSettingLabel_->frame().maxX() + 18;
        phone::Rect wb = self->walkButton_->frame();
        wb.origin.x = x;
        self->walkButton_->setFrame(wb);
        phone::Rect wl = self->walkLabel_->frame();
        wl.origin.x = x + wb.size.width + 5;
        self->walkLabel_->setFrame(wl);
    });
}

void ZRPunchCardView::hide() {
    // Several paths can ask to close, such as a tap on the background and the weight panel's
    // cancel. Only the first one counts, and a panel that is not on screen is left alone.
    if (closing_ || !superview()) return;
    closing_ = true;
    auto self = std::static_pointer_cast<ZRPunchCardView>(shared_from_this());
    phone::animateWithDuration(
        kAnimationSeconds,
        [self] {
            // The controls are created together in buildFan, so the weight button stands for all
            // of them.
            if (self->weightButton_) {
                phone::Button* buttons[3] = {self->weightButton_.get(), self->runButton_.get(), self->punchButton_.get()};
                phone::Button* labels[3] = {self->weightLabel_.get(), self->runLabel_.get(), self->punchLabel_.get()};
                const bool down = self->animateDirection == 1;
                const double shift[3] = {down ? 0.0 : 10.0, 5.0, down ? 10.0 : 0.0};
                for (int i = 0; i < 3; ++i) {
                    buttons[i]->setCenter(self->punchButtonCenter);
                    phone::Rect f = labels[i]->frame();
                    f.origin.x += shift[i];
                    labels[i]->setFrame(f);
                }
                self->walkButton_->setFrame(self->runSettingButton_->frame());
                phone::Rect wl = self->walkLabel_->frame();
                wl.origin.x = self->runSettingButton_->frame().maxX() + 5;
                self->walkLabel_->setFrame(wl);
            }
            self->blurView_->setEffect(std::nullopt);
            self->maskView_->setAlpha(0);
            // The blur view fades by losing its effect, so its alpha is left untouched.
            for (const auto& v : self->subviews())
                if (v != self->blurView_) v->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}

// Waits one fade length before fading, so the panel is gone after twice kFadeSeconds. The posted
// task holds the panel until then.
void ZRPunchCardView::cancel() {
    auto self = std::static_pointer_cast<ZRPunchCardView>(shared_from_this());
    phone::RunLoop::main().postAfter(kFadeSeconds, [self] {
        phone::animateWithDuration(kFadeSeconds, [self] { self->setAlpha(0); },
                                   [self](bool) { self->removeFromSuperview(); });
    });
}

// The follow-up runs when the fade has ended but before the panel leaves its superview; an empty
// function is allowed.
void ZRPunchCardView::fadeOutThen(std::function<void()> then) {
    auto self = std::static_pointer_cast<ZRPunchCardView>(shared_from_this());
    phone::animateWithDuration(kFadeSeconds, [self] { self->setAlpha(0); },
                               [self, then](bool) {
                                   if (then) then();
                                   self->removeFromSuperview();
                               });
}

void ZRPunchCardView::weightButtonClick() {
    ZRAnalysisService::sharedService().recordEvent("calendar_punch_weight_card");
    // Capturing the container alone is enough here, as the animation touches nothing else of the
    // panel.
    auto container = containerView_;
    phone::animateWithDuration(kFadeSeconds, [container] { container->setAlpha(0); });
    weightView_ = std::make_shared<ZRWeightView>(bounds());
    std::weak_ptr<phone::View> weak = shared_from_this();
    // The panel owns the weight view, so a strong capture in its blocks would keep both alive
    // forever.
    weightView_->recordWeightBtnBlock = [weak](double kg) {
        if (auto self = std::static_pointer_cast<ZRPunchCardView>(weak.lock())) self->recordWeight(kg);
    };
    // Leaving the weight panel closes the whole punch panel.
    weightView_->cancelBlock = [weak] {
        if (auto self = std::static_pointer_cast<ZRPunchCardView>(weak.lock())) self->hide();
    };
    weightView_->showInView(*this);
}

void ZRPunchCardView::recordWeight(double kilograms) {
    postWeightRecord(kilograms);
    cancel();
}

// Without a weight card nothing is recorded. Without a current target the result keeps its default
// target fields and carries just the weight, the card's result id and the date.
void ZRPunchCardView::postWeightRecord(double kilograms) {
    auto card = ZRCardService::sharedService().getWeightCard();
    if (card) {
        auto result = std::make_shared<ZRWeightResult>();
        result->resultId = card->resultId;
        result->currentValue = kilograms;
        if (auto target = ZRWeightService::sharedService().currentTarget()) {
            // The target's figures are copied into the result, so the record still has them after
            // the reset below.
            result->targetValue = target->targetValue;
            result->initValue = target->initValue;
            result->beginDate = target->beginTime;
        }
        result->setCurrentDate(phone::Date::now());
        card->weightResult = result;
        kZRAddCanlendarCardNotification.post(card);
        // The record goes first; a reached target is deleted after it.
        if (result->isGetTarget()) ZRWeightService::sharedService().reset();
    }
}

void ZRPunchCardView::runButtonClick() {
    fadeOutThen([] { phone::NotificationCenter::defaultCenter().post(kZRGoToRunNotification); });
}

// The grid gets its parent, the cards already chosen and the free slot's frame before it loads and
// animates. The container is only made transparent and stays in the panel beneath the grid.
void ZRPunchCardView::punchButtonClick() {
    ZRAnalysisService::sharedService().recordEvent("calendar_punch_card");
    auto container = containerView_;
    phone::animateWithDuration(kFadeSeconds, [container] { container->setAlpha(0); });
    collectionView_ = std::make_shared<ZRPunchCardCollectionView>(bounds());
    collectionView_->setParentView(std::static_pointer_cast<ZRPunchCardView>(shared_from_this()));
    collectionView_->selectedCards = selectedCards_;
    collectionView_->emptyCardFrame = emptyCardFrame_;
    collectionView_->reloadData();
    addSubview(collectionView_);
    collectionView_->startAnimation();
}

void ZRPunchCardView::walkButtonClick() {
    ZRAnalysisService::sharedService().recordEvent("calendar_punch_walk_card");
    auto& health = ZRHealthDataService::sharedService();
    // Without authorisation the panel stays open behind the alert, and the user can tap again
    // afterwards.
    if (!health.isAuthorizeM7()) {
        health.showAuthorizeM7Alert();
        return;
    }
    fadeOutThen([] {
        // The card is fetched only after the fade; if the service returns none, the panel still
        // closes and nothing is posted.
        if (auto walk = ZRCardService::sharedService().getWalkCard())
            kZRAddCanlendarCardNotification.post(walk);
    });
}

// Only posts the request. Unlike the run button, it leaves the panel open.
void ZRPunchCardView::runSettingButtonClick() {
    phone::NotificationCenter::defaultCenter().post(kZRJumpRunSetViewController);
}
