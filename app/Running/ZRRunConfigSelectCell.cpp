/*
 * Creates the two subviews once and hides the check mark at first; the pages that own the list set
 * the text and show or hide the mark afterwards. Geometry is worked out in layoutSubviews, so new
 * text needs a new layout pass.
 */
#include "app/Running/ZRRunConfigSelectCell.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "phone/ui/ImageNamed.h"

ZRRunConfigSelectCell::ZRRunConfigSelectCell(std::string reuseIdentifier) : phone::TableViewCell(std::move(reuseIdentifier)) {
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    label_ = std::make_shared<phone::Label>();
    label_->setTextColor(ColorHelper::colorWithHexString("#48484d"));
    label_->setFont(FontHelper::customFontOfSize(18));
    label_->setTextAlignment(phone::TextAlignment::Center);
    contentView()->addSubview(label_);
    selectImageView_ = std::make_shared<phone::ImageView>(phone::imageNamed("icon_dh"));
    selectImageView_->setHidden(true);
    contentView()->addSubview(selectImageView_);
}

void ZRRunConfigSelectCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const phone::Rect b = contentView()->bounds();
    const phone::Size t = label_->sizeThatFits(b.size);
    // The title is measured anew here, so its frame follows the current text.
    label_->setFrame(phone::Rect((b.width() - t.width) / 2, (b.height() - t.height) / 2, t.width, t.height));
    const phone::Size m = selectImageView_->image() ? selectImageView_->image()->size() : phone::Size();
    // The mark ends 47 from the right edge: in a row 375 wide, a picture 20 wide starts at 308.
    // Without a picture the size is zero.
    selectImageView_->setFrame(phone::Rect(b.width() - 47 - m.width, (b.height() - m.height) / 2, m.width, m.height));
}
