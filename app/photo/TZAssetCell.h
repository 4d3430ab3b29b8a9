#pragma once
// The cells of the picker's photo grid: a photo (or a video with its duration in a strip along
// the bottom), and the camera cell that ends the camera roll. A photo cell loads its picture at
// its own width when it gets its item, cancelling the request of the item it showed before, and
// drops a picture that arrives for an item it no longer shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/photo/TZAssetModel.h"
#include "phone/graphics/Image.h"
#include "phone/ui/CollectionView.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class TZAssetCell : public phone::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TZAssetCell";
    explicit TZAssetCell(const phone::Rect& frame = phone::Rect(0, 0, 92, 92));

    const TZAssetModelPtr& model() const { return model_; }
    void setModel(TZAssetModelPtr model);
    std::function<void(bool isSelected)> didSelectPhotoBlock;

    phone::ImageView* imageView() const { return imageView_.get(); }
    phone::View* bottomView() const { return bottomView_.get(); }
    phone::Label* timeLength() const { return timeLength_.get(); }
    int32_t imageRequestID() const { return requestID_; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    TZAssetModelPtr model_;
    std::string representedAssetIdentifier_;
    int32_t requestID_ = 0;
    std::shared_ptr<phone::ImageView> imageView_;
    std::shared_ptr<phone::View> bottomView_;
    std::shared_ptr<phone::Label> timeLength_;
};

class TZAssetCameraCell : public phone::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TZAssetCameraCell";
    explicit TZAssetCameraCell(const phone::Rect& frame = phone::Rect(0, 0, 92, 92));
    phone::ImageView* imageView() const { return imageView_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::ImageView> imageView_;
};

// A picture of the picker's own set ("takePicture.png").
phone::ImagePtr imageNamedFromMyBundle(const std::string& name);
