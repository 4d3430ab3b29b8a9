#pragma once
// The picker chain's navigation controller: its album list at the root and, with the library
// authorised, the photo grid of the camera roll above it. A photo tapped in a grid is cropped
// (EditImageViewController), the camera cell takes a picture with the app's own camera, and
// either square goes to the picker's delegate before the picker closes. Without access it shows
// a tip and looks again every 0.2 s until it may open the grid. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/photo/TZAlbumModel.h"
#include "app/photo/TZAssetModel.h"
#include "phone/foundation/Timer.h"
#include "phone/graphics/Image.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/TableView.h"
#include "phone/ui/TableViewCell.h"

class TZImagePickerController;

class TZImagePickerControllerDelegate {
public:
    virtual ~TZImagePickerControllerDelegate() = default;
    // Both optional: the defaults take nothing.
    // The picked and cropped photo, or the camera's picture.
    virtual void imagePickerController(TZImagePickerController& picker, const phone::ImagePtr& image) {
        (void)picker;
        (void)image;
    }
    virtual void imagePickerControllerDidCancel(TZImagePickerController& picker) { (void)picker; }
};

class TZImagePickerController : public phone::NavigationController {
public:
    static constexpr double kDefaultTimeout = 15;
    static constexpr double kAuthorizationCheckSeconds = 0.2;
    static constexpr double kDefaultPreviewWidth = 540;
    static constexpr const char* kAllowPickingVideoKey = "tz_allowPickingVideo";
    static constexpr const char* kAllowPickingImageKey = "tz_allowPickingImage";

    // A count below 1 becomes 9. The delegate is not retained.
    TZImagePickerController(int maxImagesCount, TZImagePickerControllerDelegate* delegate);
    ~TZImagePickerController() override;

    // Each kept in the user defaults as "1" or "0", where the album records read them.
    bool allowPickingVideo() const { return allowPickingVideo_; }
    void setAllowPickingVideo(bool allow);
    bool allowPickingImage() const { return allowPickingImage_; }
    void setAllowPickingImage(bool allow);
    // The width photos are previewed at (kept between 500 and 800); handed to the library manager.
    double photoPreviewMaxWidth() const { return photoPreviewMaxWidth_; }
    void setPhotoPreviewMaxWidth(double width);

    bool isSelectOriginalPhoto = false;
    std::vector<TZAssetModelPtr> selectedModels;
    int maxImagesCount = 9;
    TZImagePickerControllerDelegate* pickerDelegate = nullptr;
    double timeout = kDefaultTimeout;
    std::function<void()> imagePickerControllerDidCancelHandle;

    // "正在处理..." in a dark box over the key window, gone by itself after `timeout` seconds.
    void showProgressHUD();
    void hideProgressHUD();
    phone::View* progressHUD() const { return hud_.get(); }

    // Every push after the first turns off the pushed screen's automatic scroll insets and gives
    // it a back button.
    void pushViewController(std::shared_ptr<phone::ViewController> vc, bool animated);

    phone::Label* tipLabel() const { return tipLabel_.get(); }

protected:
    void viewDidLoad() override;

private:
    void openCameraRoll();
    void checkAuthorization();

    bool allowPickingVideo_ = true;
    bool allowPickingImage_ = true;
    double photoPreviewMaxWidth_ = kDefaultPreviewWidth;
    std::shared_ptr<phone::View> hud_;
    uint64_t hudGeneration_ = 0;
    std::shared_ptr<phone::Label> tipLabel_;
    std::shared_ptr<phone::Timer> authorizationTimer_;
};

// A row of the picker's album list: the album's cover and "name (count)".
class TZAlbumCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TZAlbumCell";
    TZAlbumCell();
    const TZAlbumModelPtr& model() const { return model_; }
    void setModel(TZAlbumModelPtr model);
    phone::ImageView* posterImageView() const { return posterImageView_.get(); }
    phone::Label* titleLable() const { return titleLable_.get(); }
    void layoutSubviews() override;

private:
    TZAlbumModelPtr model_;
    std::shared_ptr<phone::ImageView> posterImageView_;
    std::shared_ptr<phone::Label> titleLable_;
};

// The picker's album list (title "照片", a "取消" button, rows 70 points high); a tapped album
// opens its photo grid.
class TZAlbumPickerController : public phone::ViewController,
                                public phone::TableViewDataSource,
                                public phone::TableViewDelegate {
public:
    static constexpr double kRowHeight = 70;

    const std::vector<TZAlbumModelPtr>& albumArr() const { return albumArr_; }
    phone::TableView* tableView() const { return tableView_.get(); }
    void cancel();

    int numberOfRowsInSection(phone::TableView&, int) override { return int(albumArr_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void configTableView();
    TZImagePickerController* picker() const;

    std::vector<TZAlbumModelPtr> albumArr_;
    std::shared_ptr<phone::TableView> tableView_;
};
