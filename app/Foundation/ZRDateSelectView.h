#pragma once
// A white bottom sheet for picking a day from tomorrow on: a yellow bar with "取消" and "完成"
// over a date picker. It does not move itself: its owner shows and hides it and keeps isShow.
#include <functional>
#include <memory>

#include "phone/foundation/Date.h"
#include "phone/ui/Button.h"
#include "phone/ui/DatePicker.h"
#include "phone/ui/View.h"

class ZRDateSelectView : public phone::View {
public:
    static constexpr double kBarHeight = 54;

    explicit ZRDateSelectView(const phone::Rect& frame);

    bool isShow = false;
    bool isStartTime = false;
    std::function<void()> cancelBtnClick;
    std::function<void(phone::Date date, bool isStartTime)> completeBtnClick;

    phone::Date defaultDate() const { return defaultDate_; }
    // Stores the date and moves the picker to it without animation.
    void setDefaultDate(phone::Date date);

    phone::DatePicker* datePicker() const { return datePicker_.get(); }
    phone::Button* cancelButton() const { return cancelButton_.get(); }
    phone::Button* doneButton() const { return doneButton_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::View> bar_;
    std::shared_ptr<phone::Button> cancelButton_;
    std::shared_ptr<phone::Button> doneButton_;
    std::shared_ptr<phone::DatePicker> datePicker_;
    phone::Date defaultDate_;
};
