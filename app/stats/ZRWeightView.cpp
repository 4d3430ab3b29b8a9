/*
 * Lays out the weight entry panel in its constructor, leaves it shrunk and transparent, and lets
 * showInView grow it into place. Each ruler movement arrives in scrollViewDidScroll, which writes
 * the weight label, reads the rounded weight back from that text and then refreshes the BMI line.
 * Recording hands over the same label text as a number. Tapping beside the panel cancels; both
 * ways out end in hideAnimationIsShowTip, which removes the view after the closing animation. The
 * panel must be owned by a shared_ptr before it is shown or closed, since both use
 * shared_from_this.
 */
#include "app/stats/ZRWeightView.h"

#include <cmath>
#include <cstdlib>

#include "app/Category/ColorHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRRuleView.h"
#include "app/stats/ZRStatsNotifications.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"

namespace {
phone::Color weightViewHex(const char* hex, double alpha = 1) { return ColorHelper::colorWithHexString(hex, static_cast<float>(alpha)); }
}  // namespace

ZRWeightView::ZRWeightView(const phone::Rect& frame) : phone::View(frame) {
    auto cards = ZRCardService::sharedService().allWeightCards();
    auto user = ZRDataService::sharedService().user();
    double latest = !cards.empty() ? cards.back()->weightResult->currentValue : (user ? user->weight() : 0);
    // Rounds to the one decimal that the panel shows and reports: 65.26 becomes 652.6, then 653,
    // then 65.3.
    currentWeight_ = std::round(latest * 10) / 10;

    const auto screen = phone::Screen::main().bounds().size;
    const double w = screen.width, h = screen.height, b = frame.width() - 50;
    // Narrow screens get a lower panel and tighter gaps.
    const bool small = w / 375 < 1;
    const double a = small ? 325 : 350, s = small ? 10 : 20, t = small ? 30 : 45;
    // Added before content_ and therefore behind it: taps beside the panel close it, while taps on
    // the panel do not land here.
    backdrop_ = std::make_shared<phone::Control>(bounds());
    backdrop_->setBackgroundColor(phone::Color::clear());
    backdrop_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    addSubview(backdrop_);
    // Centred on the screen size rather than on the frame. With a frame and screen width of 375
    // the panel is 325 wide and starts at x = 25.
    content_ = std::make_shared<phone::View>(phone::Rect((w - b) / 2, (h - a) / 2, b, a));
    content_->setBackgroundColor(phone::Color::white());
    addSubview(content_);

    targetButton_ = std::make_shared<phone::Button>(phone::Rect());
    targetButton_->setImage(phone::imageNamed("weight_ic_triangle"));
    targetButton_->setTitleEdgeInsets({0, -15, 0, 0});
    targetButton_->setBackgroundColor(weightViewHex("#fff8cc"));
    targetButton_->setTitleColor(weightViewHex("#222222", 0.8));
    targetButton_->titleLabel()->setFont(phone::Font::systemFont(12));
    targetButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(0, 0, 0, 0.15)), phone::ControlStateHighlighted);
    targetButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { targetBtnClick(); });
    content_->addSubview(targetButton_);
    // Needs only content_ and targetButton_, so it can run before the labels and the ruler are
    // made.
    reload();

    const double captionHeight = std::ceil(StringHelper::textSizeWithFont("当前体重", phone::Font::systemFont(w * 20 / 375)).height);
    caption_ = std::make_shared<phone::Label>(phone::Rect(0, 60, b, captionHeight));
    caption_->setText("当前体重");
    caption_->setTextAlignment(phone::TextAlignment::Center);
    caption_->setFont(phone::Font::systemFont(20));
    caption_->setTextColor(weightViewHex("#222222", 0.7));
    content_->addSubview(caption_);
    weightLabel_ = std::make_shared<phone::Label>(phone::Rect(0, caption_->frame().maxY() + s, b, 42));
    weightLabel_->setTextAlignment(phone::TextAlignment::Center);
    weightLabel_->setFont(phone::Font::systemFont(w * 35 / 375));
    weightLabel_->setTextColor(weightViewHex("#f9414d"));
    content_->addSubview(weightLabel_);
    ruler_ = std::make_shared<ZRRuleView>(phone::Rect(0, weightLabel_->frame().maxY() + t - 4, b, 70));
    const auto ink = weightViewHex("#222222", 0.5);
    ruler_->shortSymbolColor = ink;
    ruler_->middleSymbolColor = ink;
    ruler_->longSymbolColor = ink;
    ruler_->textColor = ink;
    ruler_->shortSymbolHeight = 17;
    ruler_->middleSymbolHeight = 31;
    ruler_->longSymbolHeight = 42;
    ruler_->textFont = phone::Font::systemFont(16);
    ruler_->setRangeFrom(20, 200, 0.1, 10);
    content_->addSubview(ruler_);
    // Lies over the ruler, so it must not take touches; otherwise a drag that starts on the
    // pointer would not scroll the ruler.
    auto pointer = std::make_shared<phone::ImageView>(phone::Rect((b - 18) / 2, ruler_->frame().minY() - 17, 18, 60));
    pointer->setImage(phone::imageNamed("target_weight__arrow"));
    pointer->setUserInteractionEnabled(false);
    content_->addSubview(pointer);
    const double rb = ruler_->frame().maxY();
    // Centres the 13-point line in the space between the ruler and the 50-point record button.
    // With a = 350 and rb = 230, 57 points stay free and y is 258.5.
    bmiLabel_ = std::make_shared<phone::Label>(phone::Rect(0, (a - rb - 50 - 13) / 2 + rb, b, 13));
    bmiLabel_->setTextAlignment(phone::TextAlignment::Center);
    bmiLabel_->setFont(phone::Font::systemFont(13));
    bmiLabel_->setTextColor(weightViewHex("#222222", 0.8));
    ViewHelper::fitOneLineHeight(*bmiLabel_);
    content_->addSubview(bmiLabel_);
    recordButton_ = std::make_shared<phone::Button>(phone::Rect(0, a - 50, b, 50));
    recordButton_->setTitle(std::string("记录体重"));
    recordButton_->setTitleColor(weightViewHex("#222222", 0.6));
    recordButton_->setBackgroundColor(weightViewHex("#ffe000"));
    recordButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(0, 0, 0, 0.15)), phone::ControlStateHighlighted);
    recordButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { recordBtnClick(); });
    content_->addSubview(recordButton_);

    // The delegate is set only now because its callback writes weightLabel_ and bmiLabel_. The
    // direct call after setCurrentValue fills both labels even if setting the value does not
    // report a scroll.
    ruler_->delegate = this;
    ruler_->setCurrentValue(currentWeight_);
    scrollViewDidScroll(*ruler_->scrollView());
    // Comes after the layout, which works in unscaled sizes. This is the state from which
    // showInView animates.
    content_->setTransform(phone::AffineTransform::scale(0.01, 0.01));
    content_->setAlpha(0);
}

ZRWeightView::~ZRWeightView() {
    // The delegate is a plain pointer and the ruler is shared through ruleView(), so it may
    // outlive the panel and must not keep pointing at it.
    if (ruler_) ruler_->delegate = nullptr;
}

void ZRWeightView::reload() {
    // A view's frame includes its transform, so the width is divided by the horizontal scale to
    // get the layout width. While the panel is shrunk, 3.25 / 0.01 gives 325 again. The lower
    // bound keeps a zero scale from dividing by zero.
    const double b = content_->frame().width() / std::max(1e-9, content_->transform().a);
    auto target = ZRWeightService::sharedService().currentTarget();
    if (target) {
        // The tab sits flush with the panel's right edge, and its width depends on the text. The
        // image insets contain that width (120 here, 100 below), so the two have to change
        // together.
        targetButton_->setFrame(phone::Rect(b - 120, 15, 120, 30));
        targetButton_->setImageEdgeInsets({0, 0, 0, -(70 + 120)});
        targetButton_->setTitle(zrTextFormat("目标体重:%0.1fkg", target->targetValue));
    } else {
        targetButton_->setFrame(phone::Rect(b - 100, 15, 100, 30));
        targetButton_->setImageEdgeInsets({0, 0, 0, -(52 + 100)});
        targetButton_->setTitle(std::string("点击设置目标"));
    }
    // Done after the frame is set, because the two states differ in width. Only the left corners
    // are rounded, as the right side meets the panel's edge.
    ViewHelper::roundingCorners(*targetButton_, phone::RectCornerTopLeft | phone::RectCornerBottomLeft, 15);
}

void ZRWeightView::scrollViewDidScroll(phone::ScrollView&) {
    // Ignores a scroll that arrives before the ruler and the weight label exist.
    if (!ruler_ || !weightLabel_) return;
    weightLabel_->setText(zrTextFormat("%.1fkg", ruler_->currentValue()));
    // Reading the number back from the text keeps the stored weight equal to the one on screen: a
    // ruler value of 65.26 shows "65.3kg", and atof stops at the "k" and returns 65.3.
    currentWeight_ = std::atof(weightLabel_->text().c_str());
    updateBMI();
}

void ZRWeightView::updateBMI() {
    auto& weights = ZRWeightService::sharedService();
    double bmi = weights.counterBMIWithWeight(currentWeight_);
    // Without a computable BMI there is neither a number to colour nor a verdict to look up.
    if (std::isnan(bmi)) {
        bmiLabel_->setText("BMI=--");
        return;
    }
    std::string value = zrTextFormat("%.1lf", bmi);
    // The verdict is taken from the rounded figure, so it fits the number beside it: 23.96 is
    // shown and judged as 24.0.
    std::string verdict = weights.getDesByBMI(std::atof(value.c_str())).value_or("");
    std::string text = zrTextFormat("BMI=%s,%s", value.c_str(), verdict.c_str());
    phone::TextAttributes base;
    base.font = phone::Font::systemFont(13);
    base.color = weightViewHex("#222222", 0.8);
    phone::AttributedString attributed(text, base);
    phone::TextAttributes red;
    red.color = weightViewHex("#f9414d", 0.8);
    // "BMI=" takes the first 4 characters, so the red range starts at the number and is as long as
    // its text: 4 characters for "22.5". A changed prefix needs a new offset.
    attributed.addAttributes(red, {4, value.size()});
    bmiLabel_->setAttributedText(attributed);
}

void ZRWeightView::showInView(phone::View& view) {
    view.addSubview(shared_from_this());
    // The weak pointer lets the panel be destroyed during the animation; the block then does
    // nothing.
    std::weak_ptr<phone::View> content = content_;
    phone::animateWithDuration(0.5, [content] {
        if (auto c = content.lock()) {
            c->setTransform(phone::AffineTransform::identity());
            c->setAlpha(1);
        }
    });
}

void ZRWeightView::hide() {
    // Reports the cancellation before the closing animation starts. Recording does not pass
    // through here, so it does not call cancelBlock.
    if (cancelBlock) cancelBlock();
    hideAnimationIsShowTip(false);
}

void ZRWeightView::recordBtnClick() {
    // Takes the weight from the label, so the opener receives exactly the figure the user saw. The
    // panel closes even when no block is set.
    if (recordWeightBtnBlock) recordWeightBtnBlock(std::atof(weightLabel_->text().c_str()));
    hideAnimationIsShowTip(true);
}

void ZRWeightView::targetBtnClick() {
    // Tells the receiver whether a target exists at the moment of the tap. The panel stays open,
    // and its tab changes only when reload() is called.
    bool isSetTarget = ZRWeightService::sharedService().currentTarget() != nullptr;
    phone::Json info = {{"isSetTarget", isSetTarget}};
    phone::NotificationCenter::defaultCenter().post(kZRGoToTargetWeightViewNotification, info, info);
}

void ZRWeightView::hideAnimationIsShowTip(bool) {
    // The completion block holds this strong reference, so the panel lives until it has left its
    // superview, even if its opener lets go of it earlier. Removal waits for the end of the
    // animation, as the shrinking would not be seen otherwise.
    auto self = shared_from_this();
    std::weak_ptr<phone::View> content = content_;
    phone::animateWithDuration(0.3, [content] {
        if (auto c = content.lock()) {
            c->setTransform(phone::AffineTransform::scale(0.01, 0.01));
            c->setAlpha(0);
        }
    }, [self](bool) { self->removeFromSuperview(); });
}
