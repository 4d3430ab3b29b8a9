/*
 * Dresses the base tile as an empty slot by hiding the bar and the result and adding a plus and
 * three dashed edges. The base layout runs first, then the slot's own parts are placed over it.
 */
#include "app/calendar/ZRCalendarRecordScheduleItemView.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarRecordScheduleItemView::ZRCalendarRecordScheduleItemView() {
    setBackgroundColor(phone::Color::clear());
    titleLabel_->setBackgroundColor(ColorHelper::colorWithHexString("babdc2"));
    progressView_->setHidden(true);
    resultLabel_->setHidden(true);
    plus_ = std::make_shared<phone::ImageView>(phone::imageNamed("home_note_ic_plus"));
    addSubview(plus_);
    // There is no bottom edge, because the coloured title strip closes the tile there.
    for (auto* dash : {&top_, &left_, &right_}) {
        *dash = std::make_shared<ZRDashView>();
        (*dash)->dashColor = ColorHelper::colorWithHexString("babdc2");
        addSubview(*dash);
    }
    left_->direction = 1;
    right_->direction = 1;
}

void ZRCalendarRecordScheduleItemView::layoutSubviews() {
    ZRCalendarRecordItemView::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    // The base setRecordItem returns before setting a title when the item has no card, so the text
    // is set here.
    titleLabel_->setText("添加待办卡");
    plus_->setFrame(phone::Rect((w - 25) / 2, (h - 25) / 2, 25, 25));
    top_->setFrame(phone::Rect(0, 0, w, 2));
    left_->setFrame(phone::Rect(0, 0, 2, h));
    right_->setFrame(phone::Rect(w - 2, 0, 2, h));
}
