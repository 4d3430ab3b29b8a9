/*
 * Lays out two rows, whitening above smoothing, each with its text at the left and its control at
 * the right, and reports the user's input as router events. The buttons are told apart by tags
 * from 1000 to 1004. lastClickBtnTag_ remembers the chosen one, and the reported level is worked
 * out from the tag.
 */
#include "app/photo/ZRGrindingOperationView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Layer.h"
#include "phone/ui/Screen.h"

ZRGrindingOperationView::ZRGrindingOperationView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(ColorHelper::colorWithHexString("151516"));
    setUpSubviews();
}

void ZRGrindingOperationView::setUpSubviews() {
    // The width comes from the screen and the height from the frame, so the rows are laid out for
    // a panel as wide as the screen.
    const double width = phone::Screen::main().bounds().size.width;
    const double height = bounds().size.height;
    const phone::Font font = phone::Font::systemFont(14);
    const phone::Size white = StringHelper::textSizeWithFont("美白", font);
    const phone::Size grind = StringHelper::textSizeWithFont("磨皮", font);
    const double g = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 20 : (width < 375 ? 38 : 45);
    const phone::Color dim = ColorHelper::colorWithHexString("ffffff", 0.6f);
    // Centres both texts and the gap between them as one block. With a height of 200, texts 17
    // high and a gap of 45, the first starts at (200 - 17 - 17 - 45) / 2 = 60.5 and the second at
    // 122.5.
    whiteLabel_ = std::make_shared<phone::Label>(
        phone::Rect(15, (height - white.height - grind.height - g) / 2, white.width, white.height));
    grindingLabel_ = std::make_shared<phone::Label>(phone::Rect(15, whiteLabel_->frame().maxY() + g, grind.width, grind.height));
    for (auto [label, text] : {std::pair{whiteLabel_.get(), "美白"}, std::pair{grindingLabel_.get(), "磨皮"}}) {
        label->setText(text);
        label->setFont(font);
        label->setTextColor(dim);
        label->setTextAlignment(phone::TextAlignment::Left);
    }
    addSubview(whiteLabel_);
    addSubview(grindingLabel_);

    const double right = whiteLabel_->frame().maxX();
    // Leaves 20 between text and slider and 15 at the right edge. The buttons below use the same
    // margins, so both rows line up.
    const double sw = width - right - 20 - 15;
    slider_ = std::make_shared<phone::Slider>(phone::Rect(0, 0, sw, 31));
    slider_->setCenter(phone::Point(right + 20 + sw / 2, whiteLabel_->center().y));
    slider_->setMinimumValue(0);
    slider_->setMaximumValue(1);
    slider_->setValue(0);
    slider_->setMinimumTrackTintColor(ColorHelper::colorWithHexString("febb41"));
    slider_->setMaximumTrackTintColor(ColorHelper::colorWithHexString("535353"));
    slider_->setThumbImage(phone::imageNamed("slider"));
    slider_->setAccessibilityLabel("美白");
    slider_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { sliderDidChange(static_cast<phone::Slider&>(c)); });
    addSubview(slider_);

    // Five squares share what is left after the margins and four gaps of 14 (56). With a width of
    // 375 and right at 43, s is 241 / 5 = 48.2, and the last button ends at 43 + 20 + 241 + 56 =
    // 360, 15 from the edge.
    const double s = (width - right - 20 - 15 - 56) / 5;
    for (int i = 0; i < 5; ++i) {
        auto b = std::make_shared<phone::Button>(phone::Rect(0, 0, s, s));
        b->setCenter(phone::Point(right + 20 + s / 2 + (s + 14) * i, grindingLabel_->center().y));
        b->setTag(1000 + i);
        b->setTitle(std::to_string(i));
        b->layer()->setCornerRadius(8);
        b->setClipsToBounds(true);
        paintButton(*b, i == 0);
        b->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { btnClick(static_cast<phone::Button&>(c)); });
        addSubview(b);
        buttons_.push_back(b);
    }
    // Must name the button painted as selected in the loop, since btnClick ignores a tap on the
    // button with this tag.
    lastClickBtnTag_ = 1000;
}

void ZRGrindingOperationView::paintButton(phone::Button& b, bool selected) {
    b.setBackgroundColor(ColorHelper::colorWithHexString(selected ? "FEBB41" : "09090a"));
    b.setTitleColor(selected ? phone::Color(1, 1, 1, 1) : ColorHelper::colorWithHexString("ffffff", 0.3f));
}

void ZRGrindingOperationView::sliderDidChange(phone::Slider& slider) {
    routerEventWithName(ZRBeautifyGrindingWhiteEvent, {ZRBeautifyGrindingWhiteKey(slider.value())});
}

void ZRGrindingOperationView::btnClick(phone::Button& button) {
    if (button.tag() == lastClickBtnTag_) return;
    lastClickBtnTag_ = button.tag();
    // Repaints all five, so the old choice loses its colour without having to be looked up.
    for (const auto& b : buttons_) paintButton(*b, b.get() == &button);
    // Turns the tag into a level that falls as the title rises: button "3" has tag 1003 and
    // reports 2.
    routerEventWithName(ZRBeautifyGrindingDegreeEvent, {ZRBeautifyGrindingDegreeKey(1005 - button.tag())});
}
