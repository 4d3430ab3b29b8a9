/*
 * Shows one day header: setDateItem stores the item and sets the text, and layoutSubviews later
 * reads the item to choose the length of the rail line.
 */
#include "app/calendar/ZRTimeLineDateCell.h"

#include "app/Category/ColorHelper.h"

ZRTimeLineDateCell::ZRTimeLineDateCell(const std::string& identifier) : phone::TableViewCell(identifier) {
    const phone::Color grey = ColorHelper::colorWithHexString("b1b1b0");
    setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    contentView()->setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    lineView_ = std::make_shared<phone::View>();
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("eaebec"));
    contentView()->addSubview(lineView_);
    dot_ = std::make_shared<phone::View>(phone::Rect(20, 15, 5, 5));
    dot_->setBackgroundColor(grey);
    dot_->layer()->setCornerRadius(2.5);
    contentView()->addSubview(dot_);
    dateLabel_ = std::make_shared<phone::Label>(phone::Rect(40, 12, 120, 13));
    dateLabel_->setFont(phone::Font::systemFont(12));
    dateLabel_->setTextColor(grey);
    contentView()->addSubview(dateLabel_);
}

void ZRTimeLineDateCell::setDateItem(const std::shared_ptr<ZRTimeLineDateItem>& item) {
    item_ = item;
    dateLabel_->setText(item ? item->dateString : "");
    // The line's frame depends on firstDate, so a reused cell must be laid out again.
    setNeedsLayout();
}

void ZRTimeLineDateCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double h = bounds().height();
    // The line spans 15 to 24, the bottom of a row with the default height; x 22 puts it in the
    // middle of the dot, which spans 20 to 25.
    if (item_ && item_->firstDate) lineView_->setFrame(phone::Rect(22, 15, 1, 9));
    else lineView_->setFrame(phone::Rect(22, 0, 1, h));
}
