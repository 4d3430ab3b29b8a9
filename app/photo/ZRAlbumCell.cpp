/*
 * Builds the fixed parts of an album row once and stretches its two text lines whenever the row is
 * laid out; the album list fills in the texts and the cover.
 */
#include "app/photo/ZRAlbumCell.h"

#include "app/Category/ColorHelper.h"

ZRAlbumCell::ZRAlbumCell() : phone::TableViewCell(kReuseIdentifier) {
    contentView()->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    headerImageView_ = std::make_shared<phone::ImageView>(phone::Rect(15, 10, 70, 70));
    // The cover fills the square without distortion, so a photo that is not square overflows it
    // and has to be clipped.
    headerImageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    headerImageView_->setClipsToBounds(true);
    headerImageView_->layer()->setBorderWidth(1);
    headerImageView_->layer()->setBorderColor(ColorHelper::rgbColorWithRed(238, 238, 238));
    albumsNameLab_ = std::make_shared<phone::Label>(phone::Rect(100, 22, 200, 22));
    albumsNameLab_->setFont(phone::Font::systemFont(17));
    albumsNameLab_->setTextColor(ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f));
    photoNumLab_ = std::make_shared<phone::Label>(phone::Rect(100, 50, 200, 18));
    photoNumLab_->setFont(phone::Font::systemFont(13));
    photoNumLab_->setTextColor(ColorHelper::rgbColorWithRed(178, 178, 178));
    contentView()->addSubview(headerImageView_);
    contentView()->addSubview(albumsNameLab_);
    contentView()->addSubview(photoNumLab_);
}

// The texts start at 100 and stop 15 short of the right edge, hence 115: a content width of 375
// gives 260. Below 115 the width is held at 0 instead of turning negative.
void ZRAlbumCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    double w = contentView()->bounds().size.width;
    albumsNameLab_->setFrame(phone::Rect(100, 22, std::max(0.0, w - 115), 22));
    photoNumLab_->setFrame(phone::Rect(100, 50, std::max(0.0, w - 115), 18));
}
