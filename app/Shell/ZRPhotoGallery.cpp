// Gallery states of the photo screens: the album-and-crop screen (an album, an empty album and
// its "下一步", a photo pushed and pinched), the album list, the camera, the permission alerts,
// the hand-over of the cut square, the zoom view double-tapped, and the picker chain (its grid,
// album list and tip, the crop editor, a grid photo opened without the picker's preview width). The pictures are drawn here into a small library in the state's data folder;
// their decoding runs on other threads, so each state waits for it before the picture is taken.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Foundation/ZRAlertView.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/photo/EditImageViewController.h"
#include "app/photo/SCCaptureCameraController.h"
#include "app/photo/TZImageManager.h"
#include "app/photo/TZImagePickerController.h"
#include "app/photo/TZPhotoPickerController.h"
#include "app/photo/ZRAlbumsViewController.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "app/photo/ZRObtainImageByPhoneVC.h"
#include "app/photo/ZRObtainImageVC.h"
#include "app/photo/ZRPhotoScrollView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/CaptureSession.h"
#include "phone/media/PhotoImageManager.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Window.h"

namespace {

// A landscape under a sky, the sun at the top left: which way is up shows.
phone::ImagePtr photoGalleryScene(double w, double h, phone::Color sky, phone::Color ground) {
    phone::GraphicsContext ctx(phone::Size(w, h), 1, true);
    ctx.setFillColor(sky);
    ctx.fillRect(phone::Rect(0, 0, w, h));
    ctx.setFillColor(ground);
    ctx.fillRect(phone::Rect(0, h * 0.62, w, h * 0.38));
    ctx.setFillColor(phone::Color(1, 0.84, 0.3, 1));
    ctx.fillEllipse(phone::Rect(w * 0.14, h * 0.12, w * 0.18, w * 0.18));
    ctx.setFillColor(phone::Color(0.12, 0.12, 0.12, 1));
    ctx.fillRect(phone::Rect(0, h * 0.92, w, h * 0.08));
    return ctx.makeImage();
}

void photoGalleryWrite(const std::string& folder, const std::string& name, double w, double h, phone::Color sky,
                       phone::Color ground, int daysAgo) {
    std::filesystem::create_directories(folder);
    const std::string path = phone::AppFolders::join(folder, name);
    photoGalleryScene(w, h, sky, ground)->writeToFile(path, phone::ImageFormat::JPEG, 0.85);
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
}

// The library of the states: a camera roll of six photos, a run album, an empty album.
void photoGalleryLibrary() {
    const std::string root = phone::AppFolders::join(phone::AppFolders::dataRoot(), "gallery-photos");
    const std::string roll = phone::AppFolders::join(root, "Camera Roll");
    photoGalleryWrite(roll, "a.jpg", 800, 600, {0.55, 0.75, 0.98, 1}, {0.3, 0.62, 0.3, 1}, 9);
    photoGalleryWrite(roll, "b.jpg", 600, 800, {0.98, 0.7, 0.5, 1}, {0.5, 0.35, 0.25, 1}, 8);
    photoGalleryWrite(roll, "c.jpg", 700, 700, {0.7, 0.9, 0.75, 1}, {0.2, 0.45, 0.5, 1}, 7);
    photoGalleryWrite(roll, "d.jpg", 900, 600, {0.85, 0.8, 0.98, 1}, {0.35, 0.3, 0.55, 1}, 6);
    photoGalleryWrite(roll, "e.jpg", 640, 480, {0.98, 0.92, 0.6, 1}, {0.55, 0.5, 0.2, 1}, 5);
    photoGalleryWrite(roll, "f.jpg", 600, 900, {0.6, 0.85, 0.98, 1}, {0.8, 0.8, 0.82, 1}, 4);
    photoGalleryWrite(phone::AppFolders::join(root, "跑步"), "run.jpg", 800, 600, {0.98, 0.8, 0.4, 1},
                      {0.25, 0.5, 0.3, 1}, 20);
    std::filesystem::create_directories(phone::AppFolders::join(root, "Favorites"));
    phone::PhotoLibrary::shared().setLibraryRoot(root);
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
}

// Lets the decoding threads answer and the answers land.
void photoGallerySettle() {
    for (int i = 0; i < 4; ++i) {
        phone::RunLoop::main().runUntil([] { return phone::PhotoImageManager::defaultManager().pendingRequests() == 0; }, 20);
        phone::RunLoop::main().advance(0.3);
    }
}

template <class T>
std::shared_ptr<T> photoGalleryScreen(phone::Window& w) {
    auto screen = std::make_shared<T>();
    auto nav = std::make_shared<ZRNavigationController>(screen);
    nav->setNavigationBarHidden(true);
    w.setRootViewController(nav);
    w.layoutIfNeeded();
    photoGallerySettle();
    return screen;
}

// The picker chain presented over a white screen.
std::shared_ptr<TZImagePickerController> photoGalleryPicker(phone::Window& w) {
    auto root = std::make_shared<phone::ViewController>();
    root->view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    w.setRootViewController(root);
    w.layoutIfNeeded();
    auto picker = std::make_shared<TZImagePickerController>(1, nullptr);
    root->presentViewController(picker, false);
    w.layoutIfNeeded();
    photoGallerySettle();
    return picker;
}

// The crop editor inside the picker, on the landscape photo.
std::shared_ptr<EditImageViewController> photoGalleryEditor(phone::Window& w) {
    auto picker = photoGalleryPicker(w);
    auto editor = std::make_shared<EditImageViewController>();
    editor->originalImage = photoGalleryScene(1600, 1200, {0.55, 0.75, 0.98, 1}, {0.3, 0.62, 0.3, 1});
    picker->pushViewController(editor, false);
    w.layoutIfNeeded();
    photoGallerySettle();
    return editor;
}

}  // namespace

void registerPhotoGalleryStates(ZRGallery& g) {
    g.add("photo_picker", "camera_roll", [](phone::Window& w) {
        photoGalleryLibrary();
        photoGalleryPicker(w);
    });
    g.add("photo_picker", "album_list", [](phone::Window& w) {
        photoGalleryLibrary();
        auto picker = photoGalleryPicker(w);
        picker->popViewControllerAnimated(false);
        w.layoutIfNeeded();
        photoGallerySettle();
    });
    g.add("photo_picker", "no_access", [](phone::Window& w) {
        photoGalleryLibrary();
        phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
        photoGalleryPicker(w);
    });
    g.add("photo_crop_editor", "loaded", [](phone::Window& w) {
        photoGalleryLibrary();
        photoGalleryEditor(w);
    });
    g.add("photo_crop_editor", "moved_and_turned", [](phone::Window& w) {
        photoGalleryLibrary();
        auto editor = photoGalleryEditor(w);
        editor->revolveClick();
        auto* v = editor->originalImageView();
        v->setCenter(phone::Point(v->center().x, v->center().y + 40));
        photoGallerySettle();
    });
    g.add("photo_album_crop", "camera_roll", [](phone::Window& w) {
        photoGalleryLibrary();
        photoGalleryScreen<ZRObtainImageByPhoneVC>(w);
    });
    g.add("photo_album_crop", "moved_and_pinched", [](phone::Window& w) {
        photoGalleryLibrary();
        auto s = photoGalleryScreen<ZRObtainImageByPhoneVC>(w);
        // The landscape photo, a little larger and off to the right, as a gesture leaves it.
        s->setUpOriginalImageView(photoGalleryScene(900, 600, {0.85, 0.8, 0.98, 1}, {0.35, 0.3, 0.55, 1}));
        auto* v = s->originalImageView();
        v->setTransform(phone::AffineTransform::scale(1.3, 1.3));
        v->setCenter(phone::Point(v->center().x + 60, v->center().y + 20));
    });
    g.add("photo_album_crop", "empty_album", [](phone::Window& w) {
        photoGalleryLibrary();
        auto s = photoGalleryScreen<ZRObtainImageByPhoneVC>(w);
        s->selectedAlbumGroup(nullptr, "个人收藏");
        s->setupAssetModels({});
    });
    // "下一步" in an empty album: it says why and stays.
    g.add("photo_album_crop", "empty_album_next", [](phone::Window& w) {
        photoGalleryLibrary();
        auto s = photoGalleryScreen<ZRObtainImageByPhoneVC>(w);
        s->selectedAlbumGroup(nullptr, "个人收藏");
        s->setupAssetModels({});
        s->nextStepClick();
        phone::RunLoop::main().advance(0.5);
    });
    // A grid photo opened where no picker set a preview width: the editor shows it screen-wide.
    g.add("photo_picker", "grid_without_preview_width", [](phone::Window& w) {
        photoGalleryLibrary();
        TZImageManager::manager().photoPreviewMaxWidth = 0;
        auto grid = std::make_shared<TZPhotoPickerController>();
        TZImageManager::manager().getCameraRollAlbum(false, true, [&](TZAlbumModelPtr album) { grid->model = album; });
        auto nav = std::make_shared<phone::NavigationController>(grid);
        w.setRootViewController(nav);
        w.layoutIfNeeded();
        photoGallerySettle();
        grid->didSelectItemAtIndexPath(*grid->collectionView(), phone::IndexPath(0, 0));
        photoGallerySettle();
        w.layoutIfNeeded();
    });
    // The zoom view of a head image, double-tapped on the sun: 3x around it.
    g.add("photo_zoom", "double_tapped", [](phone::Window& w) {
        auto root = std::make_shared<phone::ViewController>();
        w.setRootViewController(root);
        w.layoutIfNeeded();
        auto zoom = std::make_shared<ZRPhotoScrollView>(root->view()->bounds());
        zoom->setHeaderImage(photoGalleryScene(750, 750, {0.55, 0.75, 0.98, 1}, {0.3, 0.62, 0.3, 1}));
        root->view()->addSubview(zoom);
        w.layoutIfNeeded();
        // The sun's middle in the picture view: the picture is fitted across the 375-point width.
        const double side = root->view()->bounds().width(), top = (root->view()->bounds().height() - side) / 2;
        zoom->doubleGesture(phone::Point(side * 0.23, top + side * 0.12 + side * 0.09));
        phone::RunLoop::main().advance(0.6);
        w.layoutIfNeeded();
    });
    g.add("photo_album_crop", "no_access", [](phone::Window& w) {
        photoGalleryLibrary();
        phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
        photoGalleryScreen<ZRObtainImageByPhoneVC>(w);
    });
    g.add("photo_albums", "list", [](phone::Window& w) {
        photoGalleryLibrary();
        auto albums = std::make_shared<ZRAlbumsViewController>();
        albums->albumName = "相机胶卷";
        TZImageManager::manager().getAllAlbums(false, true, [&](std::vector<TZAlbumModelPtr> list) { albums->albumGroups = list; });
        auto nav = std::make_shared<ZRNavigationController>(albums);
        nav->setNavigationBarHidden(true);
        w.setRootViewController(nav);
        w.layoutIfNeeded();
        photoGallerySettle();
    });
    g.add("photo_camera", "preview", [](phone::Window& w) {
        photoGalleryLibrary();
        photoGalleryScreen<ZRObtainImageVC>(w);
    });
    g.add("photo_camera", "zoomed", [](phone::Window& w) {
        photoGalleryLibrary();
        auto obtain = photoGalleryScreen<ZRObtainImageVC>(w);
        auto& camera = *obtain->obtainImageByCameraVC;
        camera.captureManager()->pinchCameraViewWithScalNum(1.8);
        camera.scSlider()->setValue(1.8, false);
        camera.scSlider()->setAlpha(1);
    });
    g.add("photo_permission", "card_alert", [](phone::Window&) {
        std::make_shared<ZRAlertView>("请在设置中打开相机相册权限~", "前往设置", std::string("我知道了"), [] {})->present();
    });
    g.add("photo_hand_over", "square", [](phone::Window& w) {
        auto screen = std::make_shared<ZRBeautifyImageViewController>();
        auto square = photoGalleryScene(750, 750, {0.55, 0.75, 0.98, 1}, {0.3, 0.62, 0.3, 1});
        screen->tailoredImage = square;
        auto nav = std::make_shared<ZRNavigationController>(screen);
        nav->setNavigationBarHidden(true);
        w.setRootViewController(nav);
        w.layoutIfNeeded();
    });
}
