/*
 * Lays out a thumbnail with a mark above it and drops the old photo and its request on reuse; the
 * grid decides which photo is shown and whether the mark is visible.
 */
#include "app/photo/ZRAlbumPhotoCell.h"

#include "phone/media/PhotoImageManager.h"
#include "phone/ui/ImageNamed.h"

ZRAlbumPhotoCell::ZRAlbumPhotoCell(const phone::Rect& frame) : phone::CollectionViewCell(frame) {
    photoImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, frame.size.width, frame.size.height));
    photoImageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    photoImageView_->setClipsToBounds(true);
    contentView()->addSubview(photoImageView_);
    // The mark is 22 wide with a 4-point margin, so it starts 26 from the right edge: at 66.75 in
    // a cell 92.75 wide. It is added after the photo to lie on top of it.
    selectedIV_ = std::make_shared<phone::ImageView>(phone::Rect(frame.size.width - 26, 4, 22, 22));
    selectedIV_->setImage(phone::imageNamed("album_photo_selected"));
    selectedIV_->setHidden(true);
    contentView()->addSubview(selectedIV_);
}

void ZRAlbumPhotoCell::prepareForReuse() {
    if (requestID) phone::PhotoImageManager::defaultManager().cancelImageRequest(requestID);
    // Zero stands for no request, which is what the test above relies on.
    requestID = 0;
    representedAssetIdentifier.clear();
    photoImageView_->setImage(nullptr);
}

void ZRAlbumPhotoCell::layoutSubviews() {
    phone::CollectionViewCell::layoutSubviews();
    phone::Size s = bounds().size;
    photoImageView_->setFrame(phone::Rect(0, 0, s.width, s.height));
    selectedIV_->setFrame(phone::Rect(s.width - 26, 4, 22, 22));
}
