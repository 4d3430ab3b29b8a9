/*
 * Turns one walk result into a popup that covers the screen and closes itself. The static
 * functions choose the texts from two questions, whether the walk is complete and whether it began
 * today, and the constructor uses the same answers for the picture and the target button. show
 * fades the popup in; hide and modifyTarget both go through close, which differs only in whether
 * it posts the notification asking for a new target. A view is good for one closing, since
 * closing_ is not reset.
 */
#include "app/cards/ZRWalkCardResultView.h"

#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Services/ZRValueMatchDescriptionService.h"
#include "app/Records/ZRWalkResult.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

bool ZRWalkCardResultView::isOfToday(const ZRWalkResult& r) {
    auto& helper = ZRDateHelper::sharedHelper();
    // Both dates go through the same helper, so equal strings decide, not the hours elapsed
    // between them.
    return helper.dayStringWithDate(r.beginDate) == helper.dayStringWithDate(phone::Date::now());
}

std::string ZRWalkCardResultView::titleFor(const ZRWalkResult& r) {
    // Completion is tested first: the day matters only for the wording of an unfinished walk.
    if (r.complete()) return "打卡成功了!";
    return isOfToday(r) ? "啊哦，还没打卡哦~" : "啊哦，这张卡没打成功...";
}

std::string ZRWalkCardResultView::detailFor(const ZRWalkResult& r) {
    char buf[256];
    if (r.complete()) {
        // The distance is divided by 1000 before matching, as it is for the fallback text: 3456
        // becomes "3.46公里".
        const auto equal = ZRValueMatchDescriptionService::sharedService().perWeekTotalDistanceMatchDescriptionWithValue(r.distance() / 1000);
        // Without an equivalent the walk is given in kilometres.
        char km[32];
        std::snprintf(km, sizeof km, "%.2f公里", r.distance() / 1000);
        // The cast makes the argument fit %lld on platforms where the 64-bit type is not long
        // long. snprintf cuts a text that would pass the 256 byte buffer.
        std::snprintf(buf, sizeof buf, "走了%lld步,相当于%s", (long long)r.currentValue, equal ? equal->c_str() : km);
        return buf;
    }
    // With a target of 8000 and 6500 steps walked, the text names 1500.
    const long long missing = (long long)(r.targetValue - r.currentValue);
    if (isOfToday(r)) std::snprintf(buf, sizeof buf, "距离打卡还有%lld步，打卡成功后，打开app可以获得能量哦！", missing);
    else std::snprintf(buf, sizeof buf, "距离目标差了%lld步", missing);
    return buf;
}

ZRWalkCardResultView::ZRWalkCardResultView(const std::shared_ptr<ZRWalkResult>& result)
    : phone::Control(phone::Screen::main().bounds()) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    const double s = DeviceHelper::adaptScale();
    const double W = 295 * s, top = 164 * s;
    // The height is provisional, since the final one depends on the detail text measured below.
    // Being a control, the card takes its own taps, so they do not trigger the closing action of
    // the background.
    card_ = std::make_shared<phone::Control>(phone::Rect(0, 0, W, top));
    card_->setBackgroundColor(phone::Color::white());
    addSubview(card_);
    // A null result is allowed: it shows the unfinished picture, empty texts and no target button.
    const bool complete = result && result->complete();
    auto picture = std::make_shared<phone::ImageView>(phone::Rect(0, 0, W, top));
    picture->setImage(phone::imageNamed(complete ? "walk_card_punch_succeed" : "walk_card_punch_not_finish"));
    card_->addSubview(picture);
    if (result && !complete && isOfToday(*result)) {
        modify_ = std::make_shared<phone::Button>(phone::Rect(W - 10 - 70, 10, 70, 23));
        modify_->setImage(phone::imageNamed("walk_card_modify_target"));
        modify_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { modifyTarget(); });
        card_->addSubview(modify_);
    }
    title_ = std::make_shared<phone::Label>(phone::Rect(37, top + 30, W - 74, 22));
    title_->setFont(phone::Font::systemFont(18));
    title_->setTextColor(ColorHelper::colorWithHexString("f9414d"));
    title_->setText(result ? titleFor(*result) : "");
    card_->addSubview(title_);
    detail_ = std::make_shared<phone::Label>();
    detail_->setFont(phone::Font::systemFont(12));
    detail_->setTextColor(ColorHelper::colorWithHexString("787878"));
    detail_->setNumberOfLines(0);
    detail_->setText(result ? detailFor(*result) : "");
    const double dh = detail_->sizeThatFits(phone::Size(W - 74, 1000)).height;
    detail_->setFrame(phone::Rect(37, title_->frame().maxY() + 12, W - 74, dh));
    card_->addSubview(detail_);
    // The 144 points hold 64 of gaps and title above the detail, and 80 below it. With a scale of
    // 1 and a detail 30 high, H is 338: the detail ends at 258, the line lies at 287 and the
    // button fills 288 to 338.
    const double H = top + dh + 144;
    card_->setFrame(phone::Rect((bounds().width() - W) / 2, (bounds().height() - H) / 2, W, H));
    auto line = std::make_shared<phone::View>(phone::Rect(0, H - 51, W, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("dcdcdc"));
    card_->addSubview(line);
    auto ok = std::make_shared<phone::Button>(phone::Rect(0, H - 50, W, 50));
    ok->setTitle(std::string("我知道了"));
    ok->setTitleColor(ColorHelper::colorWithHexString("f5d039"));
    ok->titleLabel()->setFont(phone::Font::systemFont(15));
    ok->setBackgroundImage(ImageHelper::imageWithColor(ColorHelper::colorWithHexString("dcdcdc")), phone::ControlStateHighlighted);
    ok->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    card_->addSubview(ok);
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
}

void ZRWalkCardResultView::show() {
    if (auto* w = phone::Window::keyWindow()) w->addSubview(shared_from_this());
    // Set outside the animation, these are the values it starts from. The view must be held by a
    // shared_ptr, because shared_from_this is used here and in close.
    setAlpha(0);
    card_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    auto self = std::static_pointer_cast<ZRWalkCardResultView>(shared_from_this());
    phone::animateWithDuration(kAnimationSeconds, [self] {
        self->setAlpha(1);
        self->card_->setTransform(phone::AffineTransform());
    });
}

void ZRWalkCardResultView::close(bool setTarget) {
    // A second tap during the fade would otherwise post the notification and run finishBlock
    // again.
    if (closing_) return;
    closing_ = true;
    auto self = std::static_pointer_cast<ZRWalkCardResultView>(shared_from_this());
    phone::animateWithDuration(
        kAnimationSeconds,
        [self] {
            self->setAlpha(0);
            self->card_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
        },
        [self, setTarget](bool) {
            // These steps wait for the fade to end. Observers are told first, then finishBlock
            // runs, and the view is removed last.
            if (setTarget) phone::NotificationCenter::defaultCenter().post(kSetTargetNotification);
            if (self->finishBlock) self->finishBlock();
            self->removeFromSuperview();
        });
}

void ZRWalkCardResultView::hide() { close(false); }

void ZRWalkCardResultView::modifyTarget() { close(true); }
