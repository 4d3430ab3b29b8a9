#pragma once
// The photo grid of the picker chain: one album's items in four columns, oldest first; the camera
// roll (while images may be picked) ends with the camera cell. A tapped photo goes to the crop
// editor, the camera cell opens the app's own camera, and the cropped square or the camera's
// picture goes to the picker's delegate, after which the whole picker closes. Scrolled once to
// its last item when it first appears. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/photo/EditImageViewController.h"
#include "app/photo/SCNavigationController.h"
#include "app/photo/TZAlbumModel.h"
#include "app/photo/TZAssetModel.h"
#include "phone/ui/CollectionView.h"
#include "phone/ui/ViewController.h"

class TZImagePickerController;

class TZPhotoPickerController : public phone::ViewController,
                                public phone::CollectionViewDataSource,
                                public phone::CollectionViewDelegate,
                                public EditImageViewControllerDelegate,
                                public SCNavigationControllerDelegate {
public:
    static constexpr double kTopBarsHeight = 65;

    // The album shown; set before the screen loads.
    TZAlbumModelPtr model;
    std::vector<TZAssetModelPtr> models;
    bool isSelectOriginalPhoto = false;
    // Called with the album when the screen disappears (the album list sets it).
    std::function<void(const TZAlbumModelPtr&)> backButtonClickHandle;

    phone::CollectionView* collectionView() const { return collectionView_.get(); }
    bool shouldScrollToBottom() const { return shouldScrollToBottom_; }
    // "相机胶卷", "Camera Roll" and "所有照片" are the camera roll.
    static bool isCameraRollName(const std::string& name);

    void cancel();
    void editImageViewController(EditImageViewController& controller, const phone::ImagePtr& tailoredImage) override;
    void didTakePicture(SCNavigationController& navigationController, const phone::ImagePtr& image) override;

    int numberOfItemsInSection(phone::CollectionView&, int) override;
    phone::CollectionViewCellPtr cellForItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) override;
    void didSelectItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    TZImagePickerController* picker() const;
    bool showsCameraCell() const;
    void configCollectionView();
    void scrollCollectionViewToBottom();
    void finishWith(const phone::ImagePtr& image);

    std::shared_ptr<phone::CollectionView> collectionView_;
    bool shouldScrollToBottom_ = true;
    std::shared_ptr<SCNavigationController> camera_;
};
