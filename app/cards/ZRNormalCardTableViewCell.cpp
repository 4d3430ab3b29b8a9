/*
 * Builds a row that carries both of its states at once, a plus and a tick icon and an optional
 * custom mark, and switches between them by hiding views. The setters change visibility alone,
 * while positions are worked out at layout from the measured width of the name.
 */
#include "app/cards/ZRNormalCardTableViewCell.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

// A new row starts as an unticked catalogue card: the custom mark and the tick are hidden.
ZRNormalCardTableViewCell::ZRNormalCardTableViewCell() : phone::TableViewCell(kIdentifier) {
    cardNameLabel_ = std::make_shared<phone::Label>();
    cardNameLabel_->setFont(phone::Font::systemFont(16));
    cardNameLabel_->setTextColor(ColorHelper::colorWithHexString("222222"));
    contentView()->addSubview(cardNameLabel_);
    customLabel_ = std::make_shared<phone::Label>();
    customLabel_->setText("(自定义)");
    customLabel_->setFont(phone::Font::systemFont(13));
    customLabel_->setTextColor(ColorHelper::colorWithHexString("b2b2b2"));
    customLabel_->setHidden(true);
    contentView()->addSubview(customLabel_);
    addIcon_ = std::make_shared<phone::ImageView>(phone::imageNamed("ic_card_add"));
    addedIcon_ = std::make_shared<phone::ImageView>(phone::imageNamed("ic_card_added"));
    addedIcon_->setHidden(true);
    contentView()->addSubview(addIcon_);
    contentView()->addSubview(addedIcon_);
}

void ZRNormalCardTableViewCell::setIsCustomCard(bool custom) { customLabel_->setHidden(!custom); }

void ZRNormalCardTableViewCell::setTicked(bool ticked) {
    addIcon_->setHidden(ticked);
    addedIcon_->setHidden(!ticked);
}

void ZRNormalCardTableViewCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const phone::Rect b = contentView()->bounds();
    // The mark follows the name's measured width: a name 80 wide puts it at 15 + 80 + 6 = 101.
    const phone::Size name = cardNameLabel_->sizeThatFits(phone::Size(b.width() - 120, b.height()));
    cardNameLabel_->setFrame(phone::Rect(15, 0, name.width, b.height()));
    customLabel_->setFrame(phone::Rect(15 + name.width + 6, 0, 70, b.height()));
    // Both icons share one centre, so ticking swaps them in place.
    for (auto* icon : {addIcon_.get(), addedIcon_.get()}) icon->setCenter(phone::Point(b.width() - 30, b.height() / 2));
}
