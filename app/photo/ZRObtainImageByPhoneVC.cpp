/*
 * Lets the user pick an album photo, place it under a square window and cut that square out for
 * the beautify screen. Albums load first, then the assets of one album, then its first photo; a
 * tap in the grid swaps the photo. A photo is held either whole in originalImage_ or as a reduced
 * copy with its asset in originalAsset_, and refreshing and cutting branch on which one is set.
 * gestures_ moves, scales and turns the picture view, and photoGeneration_ marks which photo a
 * late answer belongs to.
 */
#include "app/photo/ZRObtainImageByPhoneVC.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/photo/TZImageManager.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "app/photo/ZRCropSquare.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/FreedPages.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {

double screenW() { return phone::Screen::main().bounds().size.width; }
double screenH() { return phone::Screen::main().bounds().size.height; }

}  // namespace

double ZRObtainImageByPhoneVC::barHeight() const { return DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 40 : 50; }

void ZRObtainImageByPhoneVC::viewDidLoad() {
    view()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    // Back to front: picture view (inserted at 0 later), top bar, grid host, tab bar, guide
    // grid, next button, rotate button.
    setUpNaviagtionView();
    setUpGridView();
    setUpOperateBtns();
    setUpPhotoCameraView();
    // Has to come last: it adds the tab bar, guide grid and buttons the earlier steps only create,
    // and then starts loading albums, which needs the title button and the top bar.
    setUpPhotoSelectView();
}

void ZRObtainImageByPhoneVC::setUpNaviagtionView() {
    navView_ = std::make_shared<ZRNavigationView>(phone::Rect(0, 0, screenW(), kTopBarHeight), "",
                                                  ColorHelper::colorWithHexString("ffffff", 0.6f), nullptr);
    navView_->backImageView()->setBackgroundColor(phone::Color(0, 0, 0, 1));
    navView_->leftBarBtn()->setImage(phone::imageNamed("revise_back"));
    navView_->leftBarBtn()->setAccessibilityLabel("返回");
    // The button belongs to this controller's own view tree, so a strong pointer in its action
    // would keep the controller alive in a cycle. Once the controller is gone, lock() gives null
    // and the tap does nothing.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    navView_->leftBarBtn()->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->backBtnClick();
    });
    // Has no width until settitleButtonView measures the first album's name.
    titleButton_ = std::make_shared<phone::Button>(phone::Rect(0, 0, 0, 20));
    titleButton_->titleLabel()->setFont(phone::Font::systemFont(18));
    titleButton_->setTitleColor(phone::Color(1, 1, 1, 1));
    titleButton_->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->selectedAlbumAction();
    });
    navView_->addSubview(titleButton_);
    view()->addSubview(navView_);
}

void ZRObtainImageByPhoneVC::settitleButtonView(const std::string& title) {
    titleButton_->setTitle(title);
    // Measured in the same font the title label was given; if one changes, the other must follow
    // or the name no longer fits its button.
    double w = StringHelper::textSizeWithFont(title, phone::Font::systemFont(18)).width;
    titleButton_->setFrame(phone::Rect(0, 0, w, 20));
    titleButton_->setCenter(phone::Point(navView_->bounds().size.width / 2, navView_->bounds().size.height / 2));
}

void ZRObtainImageByPhoneVC::setUpGridView() { gridView_ = ZRCropSquare::guideGrid(cropSquare()); }

void ZRObtainImageByPhoneVC::setUpOperateBtns() {
    const double w = screenW();
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    nextBtn_ = ZRCropSquare::nextStepButton(w, [weak] {
        if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->nextStepClick();
    });
    // The left edge at w - 52 and a width of 40 leave 12 to the right edge of the screen.
    revolveBtn_ = std::make_shared<phone::Button>(phone::Rect(w - 52, w + 8, 40, 40));
    revolveBtn_->setImage(phone::imageNamed("revolve"));
    revolveBtn_->setAccessibilityLabel("旋转");
    revolveBtn_->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->revolveClick();
    });
}

void ZRObtainImageByPhoneVC::setUpPhotoCameraView() {
    const double w = screenW(), h = screenH(), b = barHeight();
    // Takes the smaller font from the bar height itself, so a change of the 40 in barHeight() has
    // to be made here too.
    const double fontSize = b == 40 ? 14 : 18;
    tabBar_ = std::make_shared<phone::View>(phone::Rect(0, h - b, w, b));
    tabBar_->setBackgroundColor(ColorHelper::colorWithHexString("#191a1c"));
    auto camera = std::make_shared<phone::Button>(phone::Rect(0, 0, w / 2, b));
    camera->setTitle("拍照");
    camera->setTitleColor(ColorHelper::colorWithHexString("ffffff", 0.6f));
    camera->titleLabel()->setFont(phone::Font::systemFont(fontSize));
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    camera->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->cameraBtnClick();
    });
    auto album = std::make_shared<phone::Button>(phone::Rect(w / 2, 0, w / 2, b));
    album->setTitle("相册");
    album->setTitleColor(ColorHelper::colorWithHexString("ffaf23", 1));
    album->titleLabel()->setFont(phone::Font::systemFont(fontSize));
    // Marks the album half as the current tab. With a bar of 50 the line runs from 46 to 49, one
    // point above the bottom.
    auto indicator = std::make_shared<phone::View>(phone::Rect(w / 2, b - 4, w / 2, 3));
    indicator->setBackgroundColor(ColorHelper::colorWithHexString("#feb022"));
    tabBar_->addSubview(camera);
    tabBar_->addSubview(album);
    tabBar_->addSubview(indicator);
}

void ZRObtainImageByPhoneVC::setUpPhotoSelectView() {
    const double w = screenW(), h = screenH(), b = barHeight();
    // Fills what the top bar, the square (as high as the screen is wide) and the tab bar leave
    // free.
    photoSelectView_ = std::make_shared<phone::View>(phone::Rect(0, kTopBarHeight + w, w, h - kTopBarHeight - w - b));
    photoSelectView_->setBackgroundColor(phone::Color(1, 0, 0, 1));
    // The order of the Part's table: top bar, grid host, tab bar, guide grid, next, rotate.
    view()->addSubview(photoSelectView_);
    view()->addSubview(tabBar_);
    view()->addSubview(gridView_);
    view()->addSubview(nextBtn_);
    view()->addSubview(revolveBtn_);

    albumPhotoVC_ = std::make_shared<ZRAlbumPhotoViewController>();
    albumPhotoVC_->setDelegate(this);
    // The child is added before its view enters the tree and told of the move afterwards, the
    // usual order for nested view controllers.
    addChildViewController(albumPhotoVC_);
    albumPhotoVC_->view()->setFrame(photoSelectView_->bounds());
    photoSelectView_->addSubview(albumPhotoVC_->view());
    albumPhotoVC_->didMoveToParentViewController(this);
    // Comes after the grid is in place, because the answer ends in setupAssetModels, which hands
    // the photos to albumPhotoVC_.
    loadAlbums();
}

void ZRObtainImageByPhoneVC::loadAlbums() {
    auto& manager = TZImageManager::manager();
    // Without access nothing is loaded: the title stays empty and the square bare, and only the
    // alert is shown.
    if (!manager.authorizationStatusAuthorized()) {
        accessAlert_ = phone::AlertView::create("Zestrel提示", "您没有打开相册访问权限，是否打开？", this, std::string("取消"),
                                                {"打开"});
        accessAlert_->setTag(kAccessAlertTag);
        accessAlert_->show();
        return;
    }
    manager.getAllAlbums(false, true, [this](std::vector<TZAlbumModelPtr> albums) { setalbumGroups(std::move(albums)); });
}

void ZRObtainImageByPhoneVC::alertViewClickedButtonAtIndex(phone::AlertView& alert, int buttonIndex) {
    // The tag tells this alert from others that might use the same delegate. Index 1 is the button
    // that opens the settings; index 0, the cancel button, needs no action.
    if (alert.tag() == kAccessAlertTag && buttonIndex == 1)
        phone::Application::shared().openURL(phone::Application::kOpenSettingsURLString);
}

void ZRObtainImageByPhoneVC::setalbumGroups(std::vector<TZAlbumModelPtr> groups) {
    albumGroups_ = std::move(groups);
    // With no album there is no arrow either, so code that moves arrowIV_ has to check it for
    // null.
    if (albumGroups_.empty()) return;
    settitleButtonView(albumGroups_.front()->name);
    // Placed 6 to the right of the title, so the title must have its final frame first. The y of 0
    // is provisional: the centre is set to the title's just below.
    arrowIV_ = std::make_shared<phone::ImageView>(phone::Rect(titleButton_->frame().maxX() + 6, 0, 14, 8));
    arrowIV_->setImage(phone::imageNamed("album_arrow_down"));
    arrowIV_->setCenter(phone::Point(arrowIV_->center().x, titleButton_->center().y));
    navView_->addSubview(arrowIV_);
    TZImageManager::manager().getAssetsFromFetchResult(albumGroups_.front()->result(), false, true,
                                                       [this](std::vector<TZAssetModelPtr> m) { setupAssetModels(std::move(m)); });
}

void ZRObtainImageByPhoneVC::setupAssetModels(std::vector<TZAssetModelPtr> models) {
    // The grid and the first photo shown both start from the end of the received order: assets A,
    // B, C are listed as C, B, A, and C goes under the square.
    std::reverse(models.begin(), models.end());
    // Taken before the list is moved into the grid, since models can't be relied on after that.
    const TZAssetModelPtr first = models.empty() ? nullptr : models.front();
    albumPhotoVC_->setPhotoList(std::move(models));
    // An empty album shows an empty grid and keeps no picture of another album.
    if (!first) {
        if (originalImageView_) originalImageView_->removeFromSuperview();
        originalImageView_.reset();
        originalImage_.reset();
        originalAsset_.reset();
        // Sharper copies still being read for the removed photo carry the old number and are
        // dropped when they arrive.
        ++photoGeneration_;
        return;
    }
    showOriginalOf(first);
}

// Chooses between two ways of loading. If a reduced copy is enough for the square, the photo goes
// to showPhotoView together with its asset; otherwise, or when the asset is missing or gives no
// size, the original is requested and goes through setUpOriginalImageView without one.
void ZRObtainImageByPhoneVC::showOriginalOf(const TZAssetModelPtr& model) {
    if (!model) return;
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    auto failed = [](const phone::Error&) { ZRHUD::showWithStatus("这张照片无法打开"); };
    const phone::PhotoAssetPtr asset = model->asset;
    const phone::Size pixels = asset ? phone::Size(asset->pixelWidth, asset->pixelHeight) : phone::Size();
    if (pixels.width > 0 && pixels.height > 0) {
        const phone::Size size = ZRCropSquare::startSize(pixels, screenW());
        const double scale = ZRCropSquare::copyScale();
        // Rounded up so that the copy is never a fraction of a pixel short: 333.3 points at a
        // scale of 2 need 667 pixels, not 666.
        const phone::Size need(std::ceil(size.width * scale), std::ceil(size.height * scale));
        if (ZRCropSquare::copyShrinkFactor(pixels, need) > 0) {
            // Larger than the square shows: only a copy of the pixels it needs is read.
            TZImageManager::manager().getPhotoCoveringPixels(
                asset, need,
                [weak, asset, pixels](phone::ImagePtr copy) {
                    // The full pixel size travels along with the copy, because layout and later
                    // sharpness checks need the size of the photo, not that of the copy.
                    if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock()))
                        s->showPhotoView(copy, pixels, asset);
                },
                failed);
            return;
        }
    }
    TZImageManager::manager().getOriginalPhotoWithAsset(
        asset,
        [weak](phone::ImagePtr photo, const phone::PhotoImageInfo&) {
            if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->setUpOriginalImageView(photo);
        },
        failed);
}

void ZRObtainImageByPhoneVC::selectedAlbumGroup(const TZAlbumModelPtr& album, const std::string& albumName) {
    titleButton_->setTitle(albumName);
    phone::Rect f = titleButton_->frame();
    f.size.width = StringHelper::textSizeWithFont(albumName, phone::Font::systemFont(18)).width;
    titleButton_->setFrame(f);
    // The centre lies 14 left of the middle, which makes room for the arrow that follows the
    // title.
    titleButton_->setCenter(phone::Point(view()->bounds().size.width / 2 - 14, 30));
    if (arrowIV_) {
        phone::Rect a = arrowIV_->frame();
        a.origin.x = titleButton_->frame().maxX() + 6;
        arrowIV_->setFrame(a);
    }
    // Without an album only the title and the arrow change; the grid and the photo stay as they
    // are.
    if (!album) return;
    TZImageManager::manager().getAssetsFromFetchResult(album->result(), false, true,
                                                       [this](std::vector<TZAssetModelPtr> m) { setupAssetModels(std::move(m)); });
}

void ZRObtainImageByPhoneVC::selectedAlbumPhotoViewCell(ZRAlbumPhotoCell&, const TZAssetModelPtr& asset) {
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    // Put off to a later turn of the main queue, so that the grid finishes handling the tap before
    // a photo is loaded. The controller may be gone by then, hence the weak pointer.
    phone::DispatchQueue::main().async([weak, asset] {
        if (auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock())) s->showOriginalOf(asset);
    });
}

void ZRObtainImageByPhoneVC::selectedAlbumAction() {
    auto albums = std::make_shared<ZRAlbumsViewController>();
    albums->delegate = this;
    // Before any album has loaded, the title is missing and an empty name is passed on.
    albums->albumName = titleButton_->titleForState(phone::ControlStateNormal).value_or("");
    albums->albumGroups = albumGroups_;
    if (auto* nav = navigationController()) nav->pushViewController(albums, true);
}

void ZRObtainImageByPhoneVC::setUpOriginalImageView(const phone::ImagePtr& image) {
    // The null asset marks the photo as held whole in memory, so later refreshes draw on
    // originalImage_ and don't read the library again.
    if (image) showPhotoView(image, image->size(), nullptr);
}

// Replaces the picture view with a new one for each photo, so no position, scale or turn carries
// over from the last. photoSize is the size of the full photo, while image may be a smaller copy
// of it.
void ZRObtainImageByPhoneVC::showPhotoView(const phone::ImagePtr& image, phone::Size photoSize,
                                           const phone::PhotoAssetPtr& asset) {
    if (!image) return;
    if (originalImageView_) {
        originalImageView_->removeFromSuperview();
        originalImageView_.reset();
    }
    const double w = screenW();
    const double iw = photoSize.width, ih = photoSize.height;
    // Guards the division below. The old view is already gone here, so a photo without a size
    // leaves the square empty.
    if (iw <= 0 || ih <= 0) return;
    // Hands over the proportion of width to height: 4000 x 3000 gives about 1.33.
    gestures_.newPhoto(iw / ih);
    const phone::Size size = ZRCropSquare::startSize(photoSize, w);
    originalImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, size.width, size.height));
    // The middle of cropSquare(): on a screen 375 wide that is 187.5 across and 187.5 below the
    // top bar.
    originalImageView_->setCenter(phone::Point(w / 2, w / 2 + kTopBarHeight));
    ++photoGeneration_;
    if (asset) {
        // Exactly one of originalAsset_ and originalImage_ is set after this branch. Resetting the
        // other frees a whole photo no longer needed, or stops refreshes from reading the previous
        // asset.
        originalAsset_ = asset;
        originalPixels_ = photoSize;
        originalImage_.reset();
        originalImageView_->setImage(image);
    } else {
        originalAsset_.reset();
        originalImage_ = image;
        ZRCropSquare::showPhoto(*originalImageView_, image, true);
    }
    originalImageView_->setUserInteractionEnabled(true);
    // Goes to the very back, so the bars, the grid and the buttons cover whatever part of the
    // photo reaches beyond the square.
    view()->insertSubviewAtIndex(originalImageView_, 0);
    ZRCropGestures::attach<ZRObtainImageByPhoneVC>(*originalImageView_, weak_from_this());
}

void ZRObtainImageByPhoneVC::panOperating(phone::GestureRecognizer& g) { gestures_.pan(g); }

void ZRObtainImageByPhoneVC::pinchOperating(phone::GestureRecognizer& g) {
    if (gestures_.pinch(g)) refreshShownPhoto();
}

void ZRObtainImageByPhoneVC::revolveClick() {
    if (!originalImageView_) return;
    gestures_.quarterTurn(*originalImageView_);
    refreshShownPhoto();
}

// Fits the pixels on show to the current size of the picture view. A whole photo is redrawn from
// memory; a reduced copy is replaced only if it has too few pixels for that size, and then by an
// answer that may come later.
void ZRObtainImageByPhoneVC::refreshShownPhoto() {
    if (!originalImageView_) return;
    if (!originalAsset_) {
        ZRCropSquare::showPhoto(*originalImageView_, originalImage_, false);
        return;
    }
    const phone::Size need = ZRCropSquare::pixelsShown(*originalImageView_, ZRCropSquare::copyScale());
    if (ZRCropSquare::hasPixelsFor(originalImageView_->image(), need, originalPixels_)) return;
    // The copy on show stays until the sharper one is read.
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    // Copied by value into the callback, to be compared with the number current when the answer
    // arrives.
    const uint64_t generation = photoGeneration_;
    auto show = [weak, generation](phone::ImagePtr copy) {
        auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock());
        // Drops the answer if the controller has gone, nothing was read, another photo has been
        // chosen or the view was removed meanwhile.
        if (!s || !copy || s->photoGeneration_ != generation || !s->originalImageView_) return;
        // Answers of two pinches may cross: a copy only ever gives way to a larger one.
        const phone::ImagePtr shown = s->originalImageView_->image();
        // Compares widths in pixels, not points: a shown copy 500 wide at scale 2 has 1000 and
        // beats a new one 800 wide at scale 1. Equal widths keep the shown copy.
        if (shown && shown->size().width * shown->scale() >= copy->size().width * copy->scale()) return;
        s->originalImageView_->setImage(copy);
    };
    // A factor of 0 means no reduced copy will do, so the photo is read at full size, which is a
    // shrink factor of 1.
    if (ZRCropSquare::copyShrinkFactor(originalPixels_, need) == 0)
        TZImageManager::manager().getOriginalPhotoShrunkBy(originalAsset_, 1, false, show);
    else
        TZImageManager::manager().getPhotoCoveringPixels(originalAsset_, need, show);
}

void ZRObtainImageByPhoneVC::limitMinImageView(phone::View& v) { gestures_.limitMinImageView(v); }

void ZRObtainImageByPhoneVC::limitImageViewBorder(phone::View& v) { gestures_.limitImageViewBorder(v); }

// Both the guide grid and the final cut take their rectangle from here, so what the user sees
// inside the grid is what gets cut.
phone::Rect ZRObtainImageByPhoneVC::cropSquare() { return phone::Rect(0, kTopBarHeight, screenW(), screenW()); }

void ZRObtainImageByPhoneVC::nextStepClick() {
    // No photo under the square (an empty album): cutting it would hand a black square on.
    if (!originalImageView_) {
        ZRHUD::showWithStatus(kNoPhotoToast);
        return;
    }
    // Comes before pixelsShown and renderSquare, so that both work from the position in which the
    // picture is finally cut.
    gestures_.clampToWindow(*originalImageView_);
    if (originalAsset_) {
        // The cut is drawn from the photo's full pixels, read again from its file at once and
        // shrunk as they decode: the copy a whole photo in memory would give. Without the
        // file (gone meanwhile), the copy on show is cut.
        phone::ImageView& shown = *originalImageView_;
        const phone::Size need = ZRCropSquare::pixelsShown(shown, ZRCropSquare::copyScale());
        const int factor = ZRCropSquare::copyShrinkFactor(originalPixels_, need);
        // The callback holds local variables by reference and the drawing below needs its result,
        // so the answer has to arrive before this call returns. For the same reason it must not be
        // changed to a later answer such as refreshShownPhoto uses.
        TZImageManager::manager().getOriginalPhotoShrunkBy(originalAsset_, factor, true, [&](phone::ImagePtr base) {
            // The copy on show goes before the new one is made: not three pictures at once.
            shown.setImage(nullptr);
            shown.setImage(ZRCropSquare::copyFromShrunk(base, factor, need));
        });
    } else {
        refreshShownPhoto();
    }
    // Both are part of the view that renderSquare draws and lie above the photo, so they are
    // hidden to keep them out of the cut.
    gridView_->setHidden(true);
    revolveBtn_->setHidden(true);
    // Only the square is drawn: the rest of the screen never reaches the picture.
    phone::ImagePtr cut = ZRCropSquare::renderSquare(*view(), cropSquare());
    // Shown again before the check of the result, so a failed cut leaves the screen as it was.
    gridView_->setHidden(false);
    revolveBtn_->setHidden(false);
    // The photo read for the cut and the copy it replaced are freed by now (5 to 8 MB); glibc
    // would keep their pages resident in its heap under the next screen.
    if (originalAsset_) phone::giveFreedPagesBack();
    if (!cut) return;
    lastCut_ = cut;
    auto beautify = std::make_shared<ZRBeautifyImageViewController>();
    beautify->shareRunningData = shareRunningData;
    beautify->calendarCard = calendarCard;
    beautify->tailoredImage = cut;
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    // Passes the finished picture on to whoever set getImage on this controller. The weak pointer
    // keeps the beautify screen from holding this one alive.
    beautify->imageBlock = [weak](phone::ImagePtr image) {
        auto s = std::static_pointer_cast<ZRObtainImageByPhoneVC>(weak.lock());
        if (s && s->getImage) s->getImage(image);
    };
    // As a child of another controller, this one reaches the navigation stack through its parent.
    // Without a stack nothing is pushed, though lastCut_ is already set.
    phone::ViewController* parent = parentViewController() ? parentViewController() : this;
    if (auto* nav = parent->navigationController()) nav->pushViewController(beautify, true);
}

void ZRObtainImageByPhoneVC::cameraBtnClick() {
    // Switching to the camera is left to the owner through this callback; if none is set, the tap
    // does nothing.
    if (changeToCamera) changeToCamera();
}

// Leaves in one of three ways. Without a navigation controller the holder itself is dismissed. If
// the stack has a single entry there is nothing to go back to, so the whole navigation controller
// is dismissed. With more entries, say three, one is popped and two remain.
void ZRObtainImageByPhoneVC::backBtnClick() {
    phone::ViewController* holder = parentViewController() ? parentViewController() : this;
    auto* nav = holder->navigationController();
    if (!nav) {
        holder->dismissViewControllerAnimated(true);
    } else if (nav->viewControllers().size() == 1) {
        nav->dismissViewControllerAnimated(true);
    } else {
        nav->popViewControllerAnimated(true);
    }
}
