/*
 * Fills a grid from the album in `model` and turns a tap into one finished image for the picker's
 * delegate. Loading puts the album's items into `models` and then builds the grid, whose rows map
 * one to one onto `models`, with the camera cell as one extra row past the end. A tapped item
 * leads to the crop editor and the extra row to the camera, and both report back to this screen,
 * where they meet in `finishWith`. The enclosing picker, looked up through the navigation
 * controller when needed, supplies the settings and is what gets dismissed.
 */
#include "app/photo/TZPhotoPickerController.h"

#include "app/photo/TZAssetCell.h"
#include "app/photo/TZImageManager.h"
#include "app/photo/TZImagePickerController.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/NavigationItem.h"

// The match is exact, case included, so an album called "camera roll" is treated as an ordinary
// one.
bool TZPhotoPickerController::isCameraRollName(const std::string& name) {
    return name == "相机胶卷" || name == "Camera Roll" || name == "所有照片";
}

// Null when the screen sits in no navigation controller or in one of another type, so callers have
// to check the result.
TZImagePickerController* TZPhotoPickerController::picker() const {
    return dynamic_cast<TZImagePickerController*>(navigationController());
}

// The row count, the first scroll and the tap handling all ask this, so they agree on whether a
// row exists past the last photo. With no picker around the grid, images count as allowed.
bool TZPhotoPickerController::showsCameraCell() const {
    TZImagePickerController* nav = picker();
    return model && isCameraRollName(model->name) && (!nav || nav->allowPickingImage());
}

void TZPhotoPickerController::viewDidLoad() {
    TZImagePickerController* nav = picker();
    if (nav) isSelectOriginalPhoto = nav->isSelectOriginalPhoto;
    shouldScrollToBottom_ = true;
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    setTitle(model ? model->name : std::string());
    // The button belongs to this screen's own navigation item, so a strong pointer in its action
    // would keep the screen alive through itself.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    navigationItem()->setRightBarButtonItems({std::make_shared<phone::BarButtonItem>(
        "取消", phone::BarButtonItemStyle::Plain, [weak](phone::BarButtonItem&) {
            if (auto s = std::static_pointer_cast<TZPhotoPickerController>(weak.lock())) s->cancel();
        })});
    // Without an album the screen still gets its grid, with no items and an empty title.
    if (!model) {
        configCollectionView();
        return;
    }
    if (isCameraRollName(model->name)) {
        // The camera roll is listed anew: it is where pictures arrive while the picker is open.
        TZImageManager::manager().getAssetsFromFetchResult(
            model->result(), nav ? nav->allowPickingVideo() : true, nav ? nav->allowPickingImage() : true,
            [this](std::vector<TZAssetModelPtr> list) {
                models = std::move(list);
                configCollectionView();
            });
    } else {
        // Other albums show the items already held by the album record, so the grid can be built
        // at once.
        models = model->models;
        configCollectionView();
    }
}

// The first call builds the grid and a later one just reloads it. `models` has to be filled
// beforehand, because the grid reads its rows from there.
void TZPhotoPickerController::configCollectionView() {
    if (collectionView_) {
        collectionView_->reloadData();
        return;
    }
    const phone::Size v = view()->bounds().size;
    auto layout = std::make_shared<phone::CollectionViewFlowLayout>();
    // Four cells and three 1-point gaps have to fit between the edges. At a width of 375 the edge
    // is 373 * 0.25 - 1 = 92.25, so a row takes 4 * 92.25 + 3 = 372 of the 373 points that the
    // right inset of 2 leaves.
    const double edge = (v.width - 2) * 0.25 - 1;
    layout->itemSize = phone::Size(edge, edge);
    layout->minimumInteritemSpacing = 1;
    layout->minimumLineSpacing = 1;
    collectionView_ = std::make_shared<phone::CollectionView>(
        phone::Rect(1, kTopBarsHeight, v.width, v.height - 1 - kTopBarsHeight), layout);
    collectionView_->setBackgroundColor(phone::Color(1, 1, 1, 1));
    collectionView_->setAlwaysBounceHorizontal(false);
    collectionView_->setContentInset(phone::EdgeInsets(0, 0, 0, 2));
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->registerCellFactory(TZAssetCell::kReuseIdentifier,
                                         [](const std::string&) { return std::make_shared<TZAssetCell>(); });
    collectionView_->registerCellFactory(TZAssetCameraCell::kReuseIdentifier,
                                         [](const std::string&) { return std::make_shared<TZAssetCameraCell>(); });
    view()->addSubview(collectionView_);
}

void TZPhotoPickerController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    scrollCollectionViewToBottom();
}

// Scrolls once. When the items or the grid are not there yet, it returns with the flag still set,
// so a later appearance can do it.
void TZPhotoPickerController::scrollCollectionViewToBottom() {
    if (!shouldScrollToBottom_ || models.empty() || !collectionView_) return;
    // With 12 photos the last row is 12 when the camera cell follows them and 11 when it does not.
    const int last = showsCameraCell() ? int(models.size()) : int(models.size()) - 1;
    // The layout is brought up to date first, so that the target row has a position to scroll to.
    collectionView_->layoutIfNeeded();
    collectionView_->scrollToItemAtIndexPath(phone::IndexPath(last, 0), phone::CollectionViewScrollPosition::Bottom, false);
    shouldScrollToBottom_ = false;
}

// This also runs when the editor is pushed over the grid, so the handler can be called more than
// once in the life of the screen. The original-photo choice goes back to the picker, where the
// next grid picks it up on loading.
void TZPhotoPickerController::viewWillDisappear(bool animated) {
    phone::ViewController::viewWillDisappear(animated);
    if (TZImagePickerController* nav = picker()) nav->isSelectOriginalPhoto = isSelectOriginalPhoto;
    if (backButtonClickHandle) backButtonClickHandle(model);
}

int TZPhotoPickerController::numberOfItemsInSection(phone::CollectionView&, int) {
    return int(models.size()) + (showsCameraCell() ? 1 : 0);
}

phone::CollectionViewCellPtr TZPhotoPickerController::cellForItemAtIndexPath(phone::CollectionView& cv, const phone::IndexPath& p) {
    // Rows below the size of `models` are photos, and the one row after them is the camera cell.
    if (p.row >= 0 && size_t(p.row) < models.size()) {
        auto cell = std::static_pointer_cast<TZAssetCell>(cv.dequeueReusableCellWithReuseIdentifier(TZAssetCell::kReuseIdentifier, p));
        cell->setModel(models[size_t(p.row)]);
        return cell;
    }
    auto cell = std::static_pointer_cast<TZAssetCameraCell>(
        cv.dequeueReusableCellWithReuseIdentifier(TZAssetCameraCell::kReuseIdentifier, p));
    cell->imageView()->setImage(imageNamedFromMyBundle("takePicture.png"));
    return cell;
}

void TZPhotoPickerController::didSelectItemAtIndexPath(phone::CollectionView&, const phone::IndexPath& p) {
    if (p.row < 0) return;
    if (size_t(p.row) >= models.size()) {
        if (!showsCameraCell()) return;
        // The member keeps the camera controller alive after this method returns. A further tap
        // replaces it with a new one.
        camera_ = std::make_shared<SCNavigationController>();
        camera_->scNaigationDelegate = this;
        camera_->showCameraWithParentController(*this);
        return;
    }
    const TZAssetModelPtr item = models[size_t(p.row)];
    // The photo may arrive after the grid has been closed, so the callback holds the screen weakly
    // and then does nothing.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    TZImageManager::manager().getPhotoWithAsset(item->asset, [weak](phone::ImagePtr photo, const phone::PhotoImageInfo& info, bool) {
        // Only the delivery from the file itself opens the editor (a quick one has no file).
        if (info.fileURL.empty() || !photo) return;
        auto s = std::static_pointer_cast<TZPhotoPickerController>(weak.lock());
        if (!s) return;
        auto editor = std::make_shared<EditImageViewController>();
        editor->delegate = s.get();
        editor->originalImage = photo;
        // Calling through the picker's own type gives the editor the picker's push handling, such
        // as its back button. Any other navigation controller gets a plain push.
        if (TZImagePickerController* nav = s->picker()) nav->pushViewController(editor, true);
        else if (auto* plain = s->navigationController()) plain->pushViewController(editor, true);
    });
}

void TZPhotoPickerController::editImageViewController(EditImageViewController&, const phone::ImagePtr& tailoredImage) {
    finishWith(tailoredImage);
}

void TZPhotoPickerController::didTakePicture(SCNavigationController&, const phone::ImagePtr& image) { finishWith(image); }

// Both the cropped photo and the camera picture end here. Outside a picker there is nobody to tell
// and nothing to close, so the image is dropped.
void TZPhotoPickerController::finishWith(const phone::ImagePtr& image) {
    TZImagePickerController* nav = picker();
    if (!nav) return;
    // Keeps the picker alive to the end of the method, even if the delegate lets go of its last
    // other reference.
    auto hold = nav->shared_from_this();
    nav->showProgressHUD();
    if (nav->pickerDelegate) nav->pickerDelegate->imagePickerController(*nav, image);
    nav->hideProgressHUD();
    // The whole picker goes, with the camera when it is above it.
    phone::ViewController* presenter = nav->presentingViewController();
    // Something presented over the picker means the dismissal is asked of the controller beneath
    // it, which takes both away. Otherwise the picker dismisses itself.
    if (nav->presentedViewController() && presenter) presenter->dismissViewControllerAnimated(true);
    else nav->dismissViewControllerAnimated(true);
}

// The dismissal is started before the delegate and then the cancel handler are told, and both are
// called when both are set. The local `hold` keeps the picker valid through these calls.
void TZPhotoPickerController::cancel() {
    TZImagePickerController* nav = picker();
    if (!nav) return;
    auto hold = nav->shared_from_this();
    nav->dismissViewControllerAnimated(true);
    if (nav->pickerDelegate) nav->pickerDelegate->imagePickerControllerDidCancel(*nav);
    if (nav->imagePickerControllerDidCancelHandle) nav->imagePickerControllerDidCancelHandle();
}
