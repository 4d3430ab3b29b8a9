/*
 * Builds the four subviews of a management row once and positions them from the content view's
 * size at each layout pass; the texts and hidden flags are left to whoever fills the row.
 */
#include "app/cards/ZRCardManageCell.h"

#include "phone/ui/ImageNamed.h"

ZRCardManageCell::ZRCardManageCell(const std::string& reuseIdentifier) : phone::TableViewCell(reuseIdentifier) {
    cardNameLab_ = std::make_shared<phone::Label>();
    cardNameLab_->setFont(phone::Font::systemFont(17));
    contentView()->addSubview(cardNameLab_);
    cardIdentifierLab_ = std::make_shared<phone::Label>();
    cardIdentifierLab_->setFont(phone::Font::systemFont(14));
    cardIdentifierLab_->setTextColor(phone::Color::fromRGB255(178, 178, 178));
    cardIdentifierLab_->setTextAlignment(phone::TextAlignment::Right);
    contentView()->addSubview(cardIdentifierLab_);
    card_arrow_ = std::make_shared<phone::ImageView>(phone::imageNamed("more"));
    contentView()->addSubview(card_arrow_);
    // On top of each row, so that a row without it (the first) leaves no line above the list.
    cell_line_ = std::make_shared<phone::View>();
    cell_line_->setBackgroundColor(phone::Color(0.78, 0.78, 0.8));
    contentView()->addSubview(cell_line_);
}

void ZRCardManageCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    cardNameLab_->setFrame(phone::Rect(15, 0, w / 2, h));
    // Right-aligned, so the text ends 40 points before the right edge, left of the arrow's centre:
    // at a width of 375 the label spans 175 to 335 and the arrow is centred at 355.
    cardIdentifierLab_->setFrame(phone::Rect(w - 200, 0, 160, h));
    card_arrow_->setCenter(phone::Point(w - 20, h / 2));
    cell_line_->setFrame(phone::Rect(15, 0, w - 15, 0.5));
}
