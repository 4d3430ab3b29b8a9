/*
 * Builds a bar with two buttons over a date picker and hands the taps to the owner through two
 * optional callbacks. The constructor creates everything once; the button actions read the
 * callbacks and isStartTime at the moment of the tap, so the owner can set them after
 * construction. Later layout passes resize the picker alone, while the bar keeps the screen width
 * it was built with.
 */
#include "app/Foundation/ZRDateSelectView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "phone/ui/Screen.h"

ZRDateSelectView::ZRDateSelectView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::white());
    const double w = phone::Screen::main().bounds().width();
    bar_ = std::make_shared<phone::View>(phone::Rect(0, 0, w, kBarHeight));
    bar_->setBackgroundColor(ColorHelper::colorWithHexString("ffe000"));
    addSubview(bar_);

    const phone::Color titleColor = ColorHelper::colorWithHexString("222222", 0.7f);
    auto button = [&](const char* title, const phone::Rect& f, phone::ContentHorizontalAlignment align) {
        auto b = std::make_shared<phone::Button>(f);
        b->setTitle(std::string(title));
        b->setTitleColor(titleColor);
        b->titleLabel()->setFont(phone::Font::systemFont(16));
        b->setContentHorizontalAlignment(align);
        bar_->addSubview(b);
        return b;
    };
    cancelButton_ = button("取消", {15, 0, 100, kBarHeight}, phone::ContentHorizontalAlignment::Left);
    doneButton_ = button("完成", {w - 115, 0, 100, kBarHeight}, phone::ContentHorizontalAlignment::Right);
    cancelButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        if (cancelBtnClick) cancelBtnClick();
    });
    doneButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) {
        // The date is the picker's current one, not defaultDate_, which does not follow the user's
        // choice.
        if (completeBtnClick) completeBtnClick(datePicker_->date(), isStartTime);
    });

    datePicker_ = std::make_shared<phone::DatePicker>(phone::Rect(0, kBarHeight, frame.width(), frame.height() - kBarHeight));
    datePicker_->setDatePickerMode(phone::DatePickerMode::Date);
    datePicker_->setLocale("zh_Hans_CN");
    // One value serves as minimum, shown date and default, so the three agree at the start.
    const phone::Date tomorrow = ZRDateHelper::sharedHelper().nextDayWithDate(phone::Date::now());
    datePicker_->setMinimumDate(tomorrow);
    datePicker_->setDate(tomorrow);
    defaultDate_ = tomorrow;
    addSubview(datePicker_);
}

void ZRDateSelectView::setDefaultDate(phone::Date date) {
    defaultDate_ = date;
    datePicker_->setDate(date, false);
}

void ZRDateSelectView::layoutSubviews() {
    const phone::Rect b = bounds();
    // A view lower than the bar gives the picker a height of 0 instead of a negative one.
    datePicker_->setFrame({0, kBarHeight, b.width(), std::max(0.0, b.height() - kBarHeight)});
}
