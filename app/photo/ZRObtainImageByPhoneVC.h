#pragma once
// The album-and-crop screen: the chosen photo under a square crop window with a guide grid
// (drag it, pinch it larger, turn it by quarter turns; after each gesture it is moved and grown
// back to cover the square), the album's photos as a grid below, the album list behind the
// title, "下一步" to cut the square and hand it to the beautify screen, and a tab to the camera.
// One of the two children of the obtain-photo container. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationView.h"
#include "app/Records/ZRShareRunningData.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/photo/TZAlbumModel.h"
#include "app/photo/ZRCropGestures.h"
#include "app/photo/ZRAlbumPhotoViewController.h"
#include "app/photo/ZRAlbumsViewController.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/Button.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ViewController.h"

class ZRObtainImageByPhoneVC : public phone::ViewController,
                               public ZRAlbumPhotoViewControllerDelegate,
                               public ZRAlbumsViewControllerDelegate,
                               public phone::AlertViewDelegate {
public:
    static constexpr double kTopBarHeight = 60;
    static constexpr int kAccessAlertTag = 11;
    // "下一步" with no photo shown.
    static constexpr const char* kNoPhotoToast = "请先选择一张照片";

    std::optional<ZRShareRunningData> shareRunningData;
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::function<void(phone::ImagePtr)> getImage;
    std::function<void()> changeToCamera;

    bool prefersStatusBarHidden() const override { return true; }

    // The children's answers.
    void selectedAlbumPhotoViewCell(ZRAlbumPhotoCell& cell, const TZAssetModelPtr& asset) override;
    void selectedAlbumGroup(const TZAlbumModelPtr& album, const std::string& albumName) override;
    void alertViewClickedButtonAtIndex(phone::AlertView& alert, int buttonIndex) override;

    // Actions.
    void backBtnClick();
    void selectedAlbumAction();
    void cameraBtnClick();
    void nextStepClick();
    void revolveClick();
    void panOperating(phone::GestureRecognizer& pan);
    void pinchOperating(phone::GestureRecognizer& pinch);
    // The limits after a gesture, on the picture view.
    void limitMinImageView(phone::View& view);
    void limitImageViewBorder(phone::View& view);

    // Shows a picture under the crop square (replacing the one shown).
    void setUpOriginalImageView(const phone::ImagePtr& image);
    void setalbumGroups(std::vector<TZAlbumModelPtr> groups);
    void setupAssetModels(std::vector<TZAssetModelPtr> models);

    // What tests and the gallery look at.
    phone::ImageView* originalImageView() const { return originalImageView_.get(); }
    phone::Button* titleButton() const { return titleButton_.get(); }
    phone::ImageView* arrowIV() const { return arrowIV_.get(); }
    phone::View* gridView() const { return gridView_.get(); }
    phone::Button* revolveBtn() const { return revolveBtn_.get(); }
    phone::View* tabBar() const { return tabBar_.get(); }
    phone::View* photoSelectView() const { return photoSelectView_.get(); }
    ZRAlbumPhotoViewController* albumPhotoVC() const { return albumPhotoVC_.get(); }
    const std::vector<TZAlbumModelPtr>& albumGroups() const { return albumGroups_; }
    double kImageWHScale() const { return gestures_.whScale(); }
    int64_t revolveCount() const { return gestures_.revolveCount(); }
    // The square cut by the last "下一步".
    const phone::ImagePtr& lastCut() const { return lastCut_; }
    // The last pan point (this screen's own).
    phone::Point lastPanPoint() const { return gestures_.lastPanPoint(); }

protected:
    void viewDidLoad() override;

private:
    void setUpNaviagtionView();
    void settitleButtonView(const std::string& title);
    void setUpGridView();
    void setUpOperateBtns();
    void setUpPhotoCameraView();
    void setUpPhotoSelectView();
    void loadAlbums();
    void showOriginalOf(const TZAssetModelPtr& model);
    // After a gesture that may have grown the photo: a sharper copy when it needs one.
    void refreshShownPhoto();
    // Puts a new picture view for a photo of `photoSize` (upright) showing `image`: the photo
    // itself (kept in memory), or with `asset` a copy read from the library's file.
    void showPhotoView(const phone::ImagePtr& image, phone::Size photoSize, const phone::PhotoAssetPtr& asset);
    double barHeight() const;
    // The crop square in the screen's view: (0, 60, W, W).
    static phone::Rect cropSquare();

    std::shared_ptr<ZRNavigationView> navView_;
    std::shared_ptr<phone::Button> titleButton_;
    std::shared_ptr<phone::ImageView> arrowIV_;
    std::shared_ptr<ZRAlbumPhotoViewController> albumPhotoVC_;
    std::vector<TZAlbumModelPtr> albumGroups_;
    std::shared_ptr<phone::ImageView> originalImageView_;
    phone::ImagePtr originalImage_;  // the photo itself; the view shows a copy sized for it
    // A library photo larger than the square shows is not kept whole (a 12 MP one is 48 MB): the
    // view shows a copy read from its file at the size it needs (again when a pinch needs more),
    // and the cut reads it again at full size.
    phone::PhotoAssetPtr originalAsset_;
    phone::Size originalPixels_;     // the asset's, upright
    uint64_t photoGeneration_ = 0;   // which picture view an answer is for
    std::shared_ptr<phone::View> gridView_;
    std::shared_ptr<phone::Button> revolveBtn_, nextBtn_;
    std::shared_ptr<phone::View> tabBar_;
    std::shared_ptr<phone::View> photoSelectView_;
    std::shared_ptr<phone::AlertView> accessAlert_;
    ZRCropGestures gestures_{[] { return cropSquare(); }};
    phone::ImagePtr lastCut_;
};
