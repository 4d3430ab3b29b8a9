/*
 * Stacks a picture and a selection ring in the content view, both made once in the constructor and
 * fitted to the cell again at each layout pass. The code that fills the tile sets the picture and
 * shows or hides the ring through the accessors.
 */
#include "app/photo/ZRFilterCollectionViewCell.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/Layer.h"

ZRFilterCollectionViewCell::ZRFilterCollectionViewCell(const phone::Rect& frame) : phone::CollectionViewCell(frame) {
    imageView_ = std::make_shared<phone::ImageView>(bounds());
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    contentView()->addSubview(imageView_);
    selectFlagView_ = std::make_shared<phone::View>(bounds());
    selectFlagView_->setBackgroundColor(phone::Color(0, 0, 0, 0));
    selectFlagView_->layer()->setBorderWidth(2);
    selectFlagView_->layer()->setBorderColor(ColorHelper::colorWithHexString("ffba42"));
    selectFlagView_->layer()->setCornerRadius(5);
    // The ring covers the whole tile, so it takes no touches that are meant for the tile beneath
    // it.
    selectFlagView_->setUserInteractionEnabled(false);
    contentView()->addSubview(selectFlagView_);
    // awakeFromNib: mark hidden, rounded clipping.
    selectFlagView_->setHidden(true);
    setClipsToBounds(true);
    layer()->setCornerRadius(5);
}

void ZRFilterCollectionViewCell::layoutSubviews() {
    phone::CollectionViewCell::layoutSubviews();
    imageView_->setFrame(contentView()->bounds());
    selectFlagView_->setFrame(contentView()->bounds());
}

// Clears both things the filling code sets, so a recycled tile starts without the last entry's
// picture or ring.
void ZRFilterCollectionViewCell::prepareForReuse() {
    imageView_->setImage(nullptr);
    selectFlagView_->setHidden(true);
}
