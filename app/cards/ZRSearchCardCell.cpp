/*
 * Builds a clear table row with one white label, which gets its frame at layout time because the
 * constructor doesn't know the row's width.
 */
#include "app/cards/ZRSearchCardCell.h"

#include "phone/ui/Label.h"

ZRSearchCardCell::ZRSearchCardCell() : phone::TableViewCell(kIdentifier) {
    setBackgroundColor(phone::Color::clear());
    contentView()->setBackgroundColor(phone::Color::clear());
    selectedBackgroundView()->setBackgroundColor(phone::Color(0, 0, 0, 0.08));
    cardNameLabel_ = std::make_shared<phone::Label>();
    cardNameLabel_->setTextColor(phone::Color::white());
    cardNameLabel_->setFont(phone::Font::systemFont(16));
    cardNameLabel_->setTextAlignment(phone::TextAlignment::Left);
    cardNameLabel_->setBackgroundColor(phone::Color::clear());
    contentView()->addSubview(cardNameLabel_);
}

void ZRSearchCardCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const phone::Rect b = contentView()->bounds();
    // The label keeps 30 points free on both sides and follows each width change: a 320-point row
    // gives it 260 points from x = 30.
    cardNameLabel_->setFrame(phone::Rect(30, 0, b.width() - 60, b.height()));
}
