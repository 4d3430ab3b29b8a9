/*
 * Lays out and fills one row of the call list. The constructor creates the three labels once,
 * setItem replaces their texts and the status colour for each record, and layoutSubviews places
 * them from the current width.
 */
#include "app/Shell/APIDebug/ZRAPIDebugListCell.h"

#include "app/Category/DateHelper.h"

ZRAPIDebugListCell::ZRAPIDebugListCell(std::string reuseIdentifier) : phone::TableViewCell(std::move(reuseIdentifier)) {
    setAccessoryType(phone::TableViewCellAccessoryType::DisclosureIndicator);
    urlLabel_ = std::make_shared<phone::Label>();
    urlLabel_->setFont(phone::Font::systemFont(16));
    dateLabel_ = std::make_shared<phone::Label>();
    dateLabel_->setFont(phone::Font::systemFont(16));
    dateLabel_->setTextColor(phone::Color(0.5, 0.5, 0.5, 1));
    statusLabel_ = std::make_shared<phone::Label>();
    statusLabel_->setFont(phone::Font::systemFont(16));
    statusLabel_->setTextAlignment(phone::TextAlignment::Right);
    for (auto* l : {&urlLabel_, &dateLabel_, &statusLabel_}) contentView()->addSubview(*l);
}

// Sets each varying property on every call, since a reused cell still carries the previous record.
// An item without a record gives empty texts and counts as failed.
void ZRAPIDebugListCell::setItem(const ZRAPIDebugListItem& item) {
    const auto& info = item.debugInfo;
    urlLabel_->setText(info ? info->url : std::string());
    dateLabel_->setText(info ? DateHelper::commonFormatString(info->date)
                             : std::string());
    const bool ok = info && info->succeed;
    statusLabel_->setText(ok ? "成功" : "失败");
    statusLabel_->setTextColor(ok ? phone::Color(0, 0.6, 0, 1) : phone::Color(0.9, 0, 0, 1));
    setNeedsLayout();
}

void ZRAPIDebugListCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double statusWidth = 40;
    // At a width of 320 the URL and date are 255 wide and end at 270, 10 points before the status
    // label at 280. The status is centred vertically at (64 - 20) / 2 = 22.
    urlLabel_->setFrame({15, 10, w - 15 - statusWidth - 10, 22});
    dateLabel_->setFrame({15, 34, w - 15 - statusWidth - 10, 20});
    statusLabel_->setFrame({w - statusWidth, (kHeight - 20) / 2, statusWidth, 20});
}
