/*
 * Shows library items in recycled grid cells and keeps late pictures out of cells that have moved
 * on to another item. Setting an item cancels the pending request, updates the video strip and
 * starts a new request, whose answer is checked against the identifier the cell holds by then. The
 * camera cell loads nothing itself and keeps its image view at the size of its bounds.
 */
#include "app/photo/TZAssetCell.h"

#include "app/photo/TZImageManager.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/ui/ImageNamed.h"

TZAssetCell::TZAssetCell(const phone::Rect& frame) : phone::CollectionViewCell(frame) {
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, frame.size.width, frame.size.height));
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    // Added after the image view, the strip lies over the bottom 17 points of the picture;
    // setModel shows it for videos.
    bottomView_ = std::make_shared<phone::View>(phone::Rect(0, frame.size.height - 17, frame.size.width, 17));
    bottomView_->setBackgroundColor(phone::Color(0, 0, 0, 0.8));
    bottomView_->setHidden(true);
    // The label is 5 points narrower than the strip, which leaves a margin to the right of its
    // right-aligned text.
    timeLength_ = std::make_shared<phone::Label>(phone::Rect(0, 0, frame.size.width - 5, 17));
    timeLength_->setFont(phone::Font::boldSystemFont(11));
    timeLength_->setTextColor(phone::Color(1, 1, 1, 1));
    timeLength_->setTextAlignment(phone::TextAlignment::Right);
    bottomView_->addSubview(timeLength_);
    contentView()->addSubview(bottomView_);
}

void TZAssetCell::setModel(TZAssetModelPtr model) {
    model_ = std::move(model);
    // A request ID of 0 means that nothing is pending.
    if (requestID_) phone::PhotoImageManager::defaultManager().cancelImageRequest(requestID_);
    requestID_ = 0;
    const bool video = model_ && model_->type == TZAssetModel::Video;
    bottomView_->setHidden(!video);
    timeLength_->setText(video ? model_->timeLength.value_or("") : std::string());
    if (!model_ || !model_->asset) {
        representedAssetIdentifier_.clear();
        imageView_->setImage(nullptr);
        return;
    }
    const std::string id = TZImageManager::manager().getAssetIdentifier(model_->asset);
    // Setting the same item again keeps its picture on screen while the new request runs; another
    // item's picture is removed at once.
    if (id != representedAssetIdentifier_) imageView_->setImage(nullptr);
    // Stored before the request starts, so an answer delivered during the call itself already
    // matches.
    representedAssetIdentifier_ = id;
    // The request may outlive the cell; the weak pointer lets the answer find that out.
    std::weak_ptr<phone::View> weak = weak_from_this();
    requestID_ = TZImageManager::manager().getPhotoWithAsset(
        model_->asset, bounds().size.width, [weak, id](phone::ImagePtr photo, const phone::PhotoImageInfo&, bool) {
            auto cell = std::static_pointer_cast<TZAssetCell>(weak.lock());
            if (cell && cell->representedAssetIdentifier_ == id) cell->imageView_->setImage(photo);
        });
}

void TZAssetCell::prepareForReuse() {
    if (requestID_) phone::PhotoImageManager::defaultManager().cancelImageRequest(requestID_);
    requestID_ = 0;
    // With the identifier cleared, an answer that slips past the cancelling no longer matches and
    // is dropped.
    representedAssetIdentifier_.clear();
    model_.reset();
    imageView_->setImage(nullptr);
    bottomView_->setHidden(true);
}

// The constructor's frames fit the initial size only, so they are computed again here from the
// current bounds.
void TZAssetCell::layoutSubviews() {
    phone::CollectionViewCell::layoutSubviews();
    const phone::Size s = bounds().size;
    imageView_->setFrame(phone::Rect(0, 0, s.width, s.height));
    bottomView_->setFrame(phone::Rect(0, s.height - 17, s.width, 17));
    timeLength_->setFrame(phone::Rect(0, 0, s.width - 5, 17));
}

TZAssetCameraCell::TZAssetCameraCell(const phone::Rect& frame) : phone::CollectionViewCell(frame) {
    contentView()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    imageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, frame.size.width, frame.size.height));
    imageView_->setContentMode(phone::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setAccessibilityLabel("拍照");
    contentView()->addSubview(imageView_);
}

void TZAssetCameraCell::layoutSubviews() {
    phone::CollectionViewCell::layoutSubviews();
    imageView_->setFrame(bounds());
}

phone::ImagePtr imageNamedFromMyBundle(const std::string& name) { return phone::imageNamed(name); }
