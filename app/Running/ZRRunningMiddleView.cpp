/*
 * Shows the run clock above the distance and the pace, which stand on either side of a divider.
 * The clock labels get fixed frames at construction and afterwards only new text. The distance and
 * pace labels start with a width of 0, so updateUIByDistance() has to run once before they can be
 * seen; it measures and places them anew for each text. The clock and the divider are centred on
 * the screen's width, the two values on the view's, so the view must be as wide as the screen.
 */
#include "app/Running/ZRRunningMiddleView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "phone/ui/Screen.h"

namespace {
phone::Color zrMiddleDark() { return ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f); }
phone::Color zrMiddleDim() { return ColorHelper::rgbColorWithRed(34, 34, 34, 0.6f); }
}  // namespace

ZRRunningMiddleView::ZRRunningMiddleView(const phone::Rect& frame) : phone::View(frame) { setUpSubviews(); }

std::shared_ptr<phone::Label> ZRRunningMiddleView::label(const phone::Rect& frame, double fontSize, bool dim) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setFont(FontHelper::customFontOfSize(fontSize));
    l->setTextColor(dim ? zrMiddleDim() : zrMiddleDark());
    l->setTextAlignment(phone::TextAlignment::Center);
    // Already added here, so callers only store the pointer.
    addSubview(l);
    return l;
}

std::shared_ptr<phone::View> ZRRunningMiddleView::colon(double x) {
    auto c = std::make_shared<phone::View>(phone::Rect{x, 22, 8, 27});
    // Dots at 0 and 19, each 8 high, fill the 27 of the box, which sits about midway down the 70
    // high digits.
    for (double y : {0.0, 19.0}) {
        auto dot = std::make_shared<phone::View>(phone::Rect{0, y, 8, 8});
        dot->setBackgroundColor(zrMiddleDark());
        c->addSubview(dot);
    }
    addSubview(c);
    return c;
}

void ZRRunningMiddleView::setUpSubviews() {
    double sw = phone::Screen::main().bounds().width();
    // The minutes are centred and the rest is built outwards. At sw = 375 minuteX is 147.5, the
    // hours begin at 59.5 and the seconds end at 315.5.
    double minuteX = (sw - 80) / 2;
    minuteLabel_ = label({minuteX, 0, 80, 70}, 70, false);
    colon(minuteX - 8);
    hourLabel_ = label({minuteX - 8 - 80, 0, 80, 70}, 70, false);
    colon(minuteX + 80);
    secondLabel_ = label({minuteX + 88, 0, 80, 70}, 70, false);
    // Two digits must always show: where the number font is wider than the condensed face the
    // labels were sized for, they are drawn smaller rather than cut.
    for (auto* l : {hourLabel_.get(), minuteLabel_.get(), secondLabel_.get()}) {
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumScaleFactor(0.5);
    }
    timeUnitLabel_ = label({0, 74, sw, 14}, 16, true);
    timeUnitLabel_->setText("时间");

    // 88 is the lower edge of the time unit label, 74 + 14; the space below it grows with the
    // screen. At 375 d is 139, at 320 about 131.5.
    double d = 88 + sw * 51 / 375;
    distanceLabel_ = label({0, d, 0, 35}, 35, false);
    distanceUnitLabel_ = label({0, d + 35 + 9, 0, 11}, 11, true);
    distanceUnitLabel_->setText("公里");
    auto divider = std::make_shared<phone::View>(phone::Rect{sw / 2 - 1, d + 6, 2, 19});
    divider->setBackgroundColor(zrMiddleDark());
    addSubview(divider);
    speedLabel_ = label({sw / 2 + 61, d, 0, 35}, 35, false);
    speedUnitLabel_ = label({sw / 2 + 61, d + 35 + 9, 0, 11}, 11, true);
    speedUnitLabel_->setText("分钟/公里");
}

void ZRRunningMiddleView::updateUIByHour(const std::string& hour, const std::string& minute,
                                         const std::string& second) {
    hourLabel_->setText(hour);
    minuteLabel_->setText(minute);
    secondLabel_->setText(second);
}

void ZRRunningMiddleView::updateUIByDistance(const std::string& distance, const std::string& speed) {
    double v = bounds().width();
    // Must match the size the value labels were created with, or the measured widths would not fit
    // their text.
    phone::Font font = FontHelper::customFontOfSize(35);
    auto place = [](phone::Label& value, phone::Label& unit, double x, double width) {
        phone::Rect f = value.frame();
        value.setFrame({x, f.y(), width, f.height()});
        unit.setFrame({x, f.y() + f.height() + 9, width, 11});
    };
    double a = StringHelper::textSizeWithFont(distance, font).width;
    // The distance grows to the left from a fixed right edge 45 before the divider. With v = 375
    // and a = 70 it spans 71.5 to 141.5, and the divider begins at 186.5.
    place(*distanceLabel_, *distanceUnitLabel_, (v - 2) / 2 - 45 - a, a);
    distanceLabel_->setText(distance);
    double b = StringHelper::textSizeWithFont(speed, font).width;
    // The pace keeps its left edge, 45 after the divider: 233.5 at v = 375.
    place(*speedLabel_, *speedUnitLabel_, v / 2 + 1 + 45, b);
    speedLabel_->setText(speed);
}
