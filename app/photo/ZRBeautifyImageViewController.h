#pragma once
// The beautify screen: the square photo of a check-in or a run, with skin smoothing and
// whitening, a lookup-table filter and its strength, a frame over the picture and stickers that
// carry the run's or the card's data. The panels below send their choices up as router events,
// which end here. "保存" renders the picture area (photo, logo, frame, stickers without their
// handles), writes it to the saved-photos album, opens the share screen and hands the picture to
// `imageBlock`. The app's name stands at the picture's top right, and inside a frame's opening
// where the frame would lie over it there.
//
// Smoothing and whitening run one at a time on the screen's own serial queue, and only the
// latest request's picture is shown: quick taps never show an older level after a newer one.
// While another screen covers it (the share screen), the screen lets go of the pictures it can
// make again the same (the shown and filtered picture, the smoothing's result, the frame and
// the filter's table), packs the shot and the smoothing's source as PNG bytes, and makes them
// all again, identical to the bit, before it shows.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRShareRunningData.h"
#include "app/photo/ZRBeautifyOperationView.h"
#include "app/photo/ZRFilterService.h"
#include "app/photo/ZRPicBeautifyService.h"
#include "app/photo/ZRStickerService.h"
#include "app/photo/ZRStickerStageView.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/graphics/Image.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class ZRNavigationView;
class ZRExpandButton;

class ZRBeautifyImageViewController : public phone::ViewController, public phone::AlertViewDelegate {
public:
    static constexpr int kFrameTag = 1111;
    static constexpr const char* kSaveFailedMessage = "照片保存失败";
    // The most of a frame's colour (its alpha) that may lie over the app's name.
    static constexpr double kWatermarkCover = 0.1;

    // Where the app's name (75 x 24) stands on a square picture of `side` points under the frame
    // picture `overlay` (nullptr: none): 25 points in from the top right, or else the nearest
    // place, 4 points clear of the frame, where the frame lays at most kWatermarkCover over it.
    static phone::Rect watermarkFrame(const phone::Image* overlay, double side);

    phone::ImagePtr tailoredImage;
    std::optional<ZRShareRunningData> shareRunningData;
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::function<void(phone::ImagePtr)> imageBlock;

    ~ZRBeautifyImageViewController() override;
    bool prefersStatusBarHidden() const override { return true; }
    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override;

    void addFrameWith(const phone::UserInfo& info);
    void addFilterWith(const phone::UserInfo& info);
    void addFilterDegreeWith(const phone::UserInfo& info);
    void grindingImageWithDegree(const phone::UserInfo& info);
    void grindingImageWithWhite(const phone::UserInfo& info);
    void stickerWith(const phone::UserInfo& info);
    void backBtnClick();
    void finishBtnClick();
    void alertViewClickedButtonAtIndex(phone::AlertView& alert, int index) override;

    phone::ImageView* imageView() const { return imageView_.get(); }
    phone::ImageView* watermarkView() const { return watermarkView_.get(); }
    ZRStickerStageView* stickerView() const { return stickerView_.get(); }
    ZRBeautifyOperationView* beautifyOperationView() const { return operationView_.get(); }
    ZRNavigationView* navigationView() const { return navigationView_.get(); }
    ZRExpandButton* saveButton() const { return saveButton_.get(); }
    const phone::ImagePtr& grindingImage() const { return grindingImage_; }
    const std::string& filterLookUpTable() const { return filterLookUpTable_; }
    double filterCurrentDegree() const { return filterCurrentDegree_; }
    double navHeight() const { return navHeight_; }
    // Smoothing and whitening requests whose picture has not come back yet.
    int pendingBeautifyRequests() const { return pending_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void setUpNaviagtionView();
    void setUpImageView();
    void setUpBeautifyOperationView();
    void showPicture();
    phone::ImagePtr renderPicture();
    void releaseShownPictures();
    void restoreShownPictures();
    void unpackShot();
    // The photo album's answer to saving `picture`.
    void image(const phone::ImagePtr& picture, const phone::Error* error);
    using Work = std::function<phone::ImagePtr(ZRPicBeautifyService&)>;
    void runOnBeautifyQueue(Work work);
    ZRPicBeautifyService& picBeautifyService();
    ZRFilterService& filterService();
    ZRStickerService& stickerService();

    std::shared_ptr<phone::ImageView> imageView_, watermarkView_;
    std::shared_ptr<ZRStickerStageView> stickerView_;
    std::shared_ptr<ZRBeautifyOperationView> operationView_;
    std::shared_ptr<ZRNavigationView> navigationView_;
    std::shared_ptr<ZRExpandButton> saveButton_;
    std::shared_ptr<phone::AlertView> alert_;
    std::optional<ZRFilterService> filterService_;
    std::shared_ptr<ZRPicBeautifyService> picBeautifyService_;
    std::optional<ZRStickerService> stickerService_;
    std::shared_ptr<phone::DispatchQueue> beautifyQueue_;
    phone::ImagePtr grindingImage_;
    std::string filterLookUpTable_;
    std::string frameName_;
    // The shot as PNG bytes while the screen is covered before any smoothing or whitening.
    std::string packedShot_;
    double packedShotScale_ = 1;
    bool picturesReleased_ = false;
    double filterCurrentDegree_ = 0;
    double navHeight_ = 60;
    uint64_t latestRequest_ = 0;
    int pending_ = 0;
};
