#pragma once
// One sticker on the beautify screen's stage: the picture with a thin border, a delete handle at
// the top left and a resize-and-turn handle at the bottom right (both shown only while it is
// selected). One finger moves it, two fingers turn it, the lower-right handle scales and turns
// it at once. The item extends 13.5 points beyond the picture on every side.
#include <memory>

#include "app/photo/ZRStickerService.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/PanGestureRecognizer.h"
#include "phone/ui/RotationGestureRecognizer.h"
#include "phone/ui/View.h"

class ZRStickerItemViewDelegate {
public:
    virtual ~ZRStickerItemViewDelegate() = default;
    virtual void makeStickerItemBecomeFirstRespond(int32_t stickerId) = 0;
    virtual void removeStickerItem(int32_t stickerId) = 0;
};

class ZRStickerItemView : public phone::View {
public:
    static constexpr double kHandleSize = 27;
    static constexpr double kMaxStep = 50;

    // Made for the sticker and added to the stage.
    static std::shared_ptr<ZRStickerItemView> initWithSuperView(phone::View& superView, int32_t stickerItemId,
                                                                std::shared_ptr<ZRStickerImage> stickerImage);

    bool isOnFirst() const { return isOnFirst_; }
    void setIsOnFirst(bool on);
    int32_t stickerItemId() const { return stickerItemId_; }
    ZRStickerItemViewDelegate* delegate = nullptr;  // the stage; not owned
    double deltaAngle() const { return deltaAngle_; }
    phone::Size minSize() const { return minSize_; }
    phone::ImageView* imageView() const { return imageView_.get(); }
    phone::ImageView* deleteView() const { return deleteView_.get(); }
    phone::ImageView* controlSizeView() const { return controlSizeView_.get(); }
    const std::shared_ptr<ZRStickerImage>& stickerImage() const { return stickerImage_; }

    void tap();
    void handleRotation(phone::RotationGestureRecognizer& r);
    void resizeTranslate(phone::PanGestureRecognizer& pan);
    void translateUsingTouchLocation(phone::Point touchInStage);
    void deleteViewClick();
    void remove();

    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesMoved(const phone::TouchSet& touches, const phone::Event* event) override;
    void layoutSubviews() override;

    // Use initWithSuperView: the gestures attach once the item is shared.
    ZRStickerItemView(const phone::Rect& frame, int32_t stickerItemId, std::shared_ptr<ZRStickerImage> stickerImage);

private:
    void setUpSubViews();
    void selectSelf();
    bool isOnFirst_ = true;
    int32_t stickerItemId_;
    double deltaAngle_ = 0;
    std::shared_ptr<phone::ImageView> imageView_, deleteView_, controlSizeView_;
    std::shared_ptr<ZRStickerImage> stickerImage_;
    phone::Point touchStart_, prevPoint_;
    phone::Size minSize_;
};
