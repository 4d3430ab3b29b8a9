/*
 * Builds the whole card in the constructor and afterwards only animates it. The BMI text is
 * measured first, because its height decides the card's height and the place of the bottom button.
 * Taps on the dim area or on either button end in close, which fades and shrinks the card, removes
 * it and then runs an optional follow-up; the curve button uses that to move on to another page.
 */
#include "app/stats/ZRIndexPageWeightCardTipsView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/ImageHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

namespace {
phone::Color tipsHex(const char* hex, double alpha = 1) { return ColorHelper::colorWithHexString(hex, static_cast<float>(alpha)); }
}  // namespace

std::string ZRIndexPageWeightCardTipsView::bmiText(const ZRWeightResult& result) {
    auto& weights = ZRWeightService::sharedService();
    double bmi = weights.counterBMIWithWeight(result.currentValue);
    std::string verdict = weights.getDesByBMI(bmi).value_or("");
    // A BMI that is not a number is kept out of the format, leaving the target sentence or
    // nothing. Otherwise 21.46 shows as BMI=21.5 followed by the verdict.
    if (std::isnan(bmi)) return result.isGetTarget() ? "今天达成了目标。" : "";
    return result.isGetTarget() ? zrTextFormat("今天达成了目标，BMI=%0.1f,%s。", bmi, verdict.c_str())
                                : zrTextFormat("BMI=%0.1f,%s", bmi, verdict.c_str());
}

ZRIndexPageWeightCardTipsView::ZRIndexPageWeightCardTipsView(std::shared_ptr<ZRWeightResult> weightResult)
    : phone::Control(phone::Screen::main().bounds()), weightResult_(std::move(weightResult)) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    const double s = DeviceHelper::adaptScale(), cw = 295 * s;
    // A null result is accepted: the card then has no BMI text and shows a weight of 0.0.
    const std::string bmi = weightResult_ ? bmiText(*weightResult_) : "";
    const phone::Font bmiFont = phone::Font::systemFont(12);
    // The 74 is a margin of 37 on both sides, the same 37 at which the labels start.
    phone::Size fitted = StringHelper::textSizeWithFontConstrainedToSize(bmi, bmiFont, {cw - 74, 1000}).ceiled();
    // The 144 is 30 above the weight, 22 for it, 12 between the labels, 30 below the BMI text and
    // 50 for the button. With s = 1 and text 15 high, the card is 164 + 15 + 144 = 323 high; the
    // text ends at 243 and the button starts at 273.
    const double ch = 164 * s + fitted.height + 144;
    container_ = std::make_shared<phone::View>(phone::Rect((bounds().width() - cw) / 2, (bounds().height() - ch) / 2, cw, ch));
    container_->setBackgroundColor(phone::Color::white());
    addSubview(container_);
    // The picture takes touches, so a tap on it does not close the card.
    auto picture = std::make_shared<phone::Control>(phone::Rect(0, 0, cw, 164 * s));
    auto pictureImage = std::make_shared<phone::ImageView>(picture->bounds());
    pictureImage->setImage(phone::imageNamed("target_weight_tip_come"));
    picture->addSubview(pictureImage);
    container_->addSubview(picture);
    curveButton_ = std::make_shared<phone::Button>(phone::Rect(cw - 102, 10, 92, 23));
    curveButton_->setBackgroundColor(tipsHex("000000", 0.2));
    curveButton_->layer()->setCornerRadius(11.5);
    curveButton_->layer()->setMasksToBounds(true);
    curveButton_->setTitle(std::string("查看体重曲线"));
    curveButton_->setTitleColor(tipsHex("ffffff"));
    curveButton_->titleLabel()->setFont(phone::Font::systemFont(12));
    curveButton_->setBackgroundImage(ImageHelper::imageWithColor(phone::Color(0, 0, 0, 0.15)), phone::ControlStateHighlighted);
    curveButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { goToStatistial(); });
    picture->addSubview(curveButton_);
    weightLabel_ = std::make_shared<phone::Label>(phone::Rect(37, picture->frame().maxY() + 30, 200, 22));
    weightLabel_->setFont(phone::Font::systemFont(18));
    weightLabel_->setTextColor(tipsHex("f9414d"));
    weightLabel_->setText(zrTextFormat("体重%0.1fkg", weightResult_ ? weightResult_->currentValue : 0.0));
    container_->addSubview(weightLabel_);
    bmiLabel_ = std::make_shared<phone::Label>(phone::Rect(37, weightLabel_->frame().maxY() + 12, fitted.width, fitted.height));
    bmiLabel_->setFont(bmiFont);
    bmiLabel_->setTextColor(tipsHex("787878"));
    bmiLabel_->setNumberOfLines(0);
    bmiLabel_->setText(bmi);
    container_->addSubview(bmiLabel_);
    okButton_ = std::make_shared<phone::Button>(phone::Rect(0, ch - 50, cw, 50));
    okButton_->setTitle(std::string("我知道了"));
    okButton_->titleLabel()->setFont(phone::Font::systemFont(15));
    okButton_->setTitleColor(tipsHex("f5d039"));
    okButton_->setBackgroundImage(ImageHelper::imageWithColor(tipsHex("dcdcdc")), phone::ControlStateHighlighted);
    okButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    container_->addSubview(okButton_);
    // Added after the button, whose top edge it shares, so that the button's background does not
    // cover it.
    auto separator = std::make_shared<phone::View>(phone::Rect(0, okButton_->frame().minY(), cw, 1));
    separator->setBackgroundColor(tipsHex("dcdcdc"));
    container_->addSubview(separator);
}

void ZRIndexPageWeightCardTipsView::show() {
    auto* window = phone::Window::keyWindow();
    if (!window) return;
    window->addSubview(shared_from_this());
    // The start state is set outside the animation, so the block has a change to run: from
    // transparent at 85% size to opaque at full size.
    setAlpha(0);
    container_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    auto self = std::static_pointer_cast<ZRIndexPageWeightCardTipsView>(shared_from_this());
    phone::animateWithDuration(0.5, [self] {
        self->setAlpha(1);
        self->container_->setTransform(phone::AffineTransform::identity());
    });
}

void ZRIndexPageWeightCardTipsView::close(std::function<void()> then) {
    auto self = std::static_pointer_cast<ZRIndexPageWeightCardTipsView>(shared_from_this());
    phone::animateWithDuration(0.5, [self] {
        self->setAlpha(0);
        self->container_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    }, [self, then](bool) {
        // The card leaves the window before the follow-up runs. hide passes nullptr, which becomes
        // an empty function and is skipped.
        self->removeFromSuperview();
        if (then) then();
    });
}

void ZRIndexPageWeightCardTipsView::hide() { close(nullptr); }

void ZRIndexPageWeightCardTipsView::goToStatistial() {
    // The block is copied at the tap, so a later change of the field has no effect on this close.
    // With an unset block the card still closes.
    auto block = goToStatisticalPageBlock;
    close([block] {
        if (block) block();
    });
}
