// The picker chain: the navigation controller opening the camera roll's grid above its album
// list (or a tip until access comes), the grid's four columns with the camera cell, a photo
// cropped for the delegate, the camera's picture, cancelling, and another album from the list.
#include <gtest/gtest.h>

#include "app/photo/EditImageViewController.h"
#include "app/photo/SCNavigationController.h"
#include "app/photo/TZAssetCell.h"
#include "app/photo/TZImagePickerController.h"
#include "app/photo/TZPhotoPickerController.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/NavigationItem.h"
#include "tests/app/photo/PhotoScreensFixture.h"

using zestrel::testing::PhotoScreensTest;

namespace {

// Drives the picker from its presentation to its end and records what its delegate is told. Each
// test opens it through the fixture, which presents it over a plain root controller and lets the
// loop run until the first screens stand. From there a test taps a photo or the camera cell,
// cancels, or goes back to the album list. The end is read in two places: the recorded images and
// cancels, and whether the root still presents anything.
struct PickerCatcher : TZImagePickerControllerDelegate {
    std::vector<phone::ImagePtr> images;
    int cancels = 0;
    void imagePickerController(TZImagePickerController&, const phone::ImagePtr& image) override { images.push_back(image); }
    void imagePickerControllerDidCancel(TZImagePickerController&) override { ++cancels; }
};

class TZPhotoPickerControllerTest : public PhotoScreensTest {
protected:
    // Gives the picker an image limit of 0, which the first test expects to become 9. Settling is
    // part of opening, because the grid is not to be relied on until the loop has run; access to
    // the library must therefore be set before this call.
    std::shared_ptr<TZImagePickerController> open() {
        root = std::make_shared<phone::ViewController>();
        show(root);
        picker = std::make_shared<TZImagePickerController>(0, &catcher);
        root->presentViewController(picker, false);
        settle();
        return picker;
    }
    // Looked up anew on each call, since the top controller changes as screens are pushed and
    // popped. It is null whenever something other than the grid is on top, so tests assert it
    // before use.
    TZPhotoPickerController* grid() const {
        return dynamic_cast<TZPhotoPickerController*>(picker->topViewController());
    }
    // Declared before the picker and so destroyed after it, which keeps the raw delegate pointer
    // valid for as long as the fixture holds the picker.
    PickerCatcher catcher;
    std::shared_ptr<phone::ViewController> root;
    std::shared_ptr<TZImagePickerController> picker;
};

TEST_F(TZPhotoPickerControllerTest, TheCameraRollOpensAboveTheAlbumListInFourColumnsEndingWithTheCamera) {
    // Two more photos beside the fixture's three make five, and with the camera cell six items:
    // one full row and a short one, so both layouts are checked.
    photo("Camera Roll", "later1.jpg", 400, 300, "2026:03:04 08:00:00", {90, 90, 200});
    photo("Camera Roll", "later2.jpg", 300, 400, "2026:03:05 08:00:00", {200, 90, 90});
    open();
    EXPECT_EQ(picker->maxImagesCount, 9);
    ASSERT_EQ(picker->viewControllers().size(), 2u);
    EXPECT_TRUE(dynamic_cast<TZAlbumPickerController*>(picker->viewControllers().front().get()));
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->title(), "相机胶卷");
    ASSERT_EQ(grid()->models.size(), 5u);
    EXPECT_EQ(grid()->models.front()->asset->localIdentifier, "Camera Roll/portrait.jpg") << "oldest first";
    auto* cv = grid()->collectionView();
    EXPECT_EQ(static_cast<phone::View*>(cv)->frame(), phone::Rect(1, 65, 375, 667 - 66));
    ASSERT_EQ(cv->numberOfItemsInSection(0), 6);
    EXPECT_TRUE(std::dynamic_pointer_cast<TZAssetCameraCell>(cv->cellForItemAtIndexPath(phone::IndexPath(5, 0))));
    // Four columns of (375 - 2) / 4 - 1 points over the 373 the right inset leaves; the short
    // last row stands in the first two.
    const double edge = (375 - 2) * 0.25 - 1;
    // Four cells of 92.25 take 369 of the 373 points and leave 4 for three gaps, so each gap is 1
    // 1/3. Item 5 is in column 1 of row 1 and stands at x 93.583 and y 93.25.
    const double step = edge + 1 + 1.0 / 3;
    for (int i = 0; i < 6; ++i) {
        const phone::Rect f = cv->frameForItemAtIndexPath(phone::IndexPath(i, 0));
        EXPECT_NEAR(f.minX(), (i % 4) * step, 1e-6) << i;
        EXPECT_NEAR(f.minY(), (i / 4) * (edge + 1), 1e-6) << i;
        EXPECT_NEAR(f.size.width, edge, 1e-9);
    }
    EXPECT_FALSE(grid()->shouldScrollToBottom());
    EXPECT_EQ(phone::UserDefaults::standard().stringForKey(TZImagePickerController::kAllowPickingImageKey), "1");
}

TEST_F(TZPhotoPickerControllerTest, ATappedPhotoIsCroppedOnceAndTheSquareEndsThePicker) {
    open();
    ASSERT_TRUE(grid());
    // The grid's frame starts at (1, 65), so this is 40 points into the first cell, which is 92.25
    // points wide.
    tap(phone::Point(1 + 40, 65 + 40));  // the oldest photo, a portrait
    settle();
    // Album list, grid and editor. The photo may be delivered more than once, and a second
    // delivery must not push a second editor.
    ASSERT_EQ(picker->viewControllers().size(), 3u) << "one editor, not one per delivery";
    auto* editor = dynamic_cast<EditImageViewController*>(picker->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->originalImage);
    EXPECT_EQ(editor->originalImage->pixelWidth(), 600) << "asked at the screen's width @2x, never above the file's";
    tapView(*editor->nextButton());
    settle();
    ASSERT_EQ(catcher.images.size(), 1u);
    // The square comes out 750 wide although the photo is only 600, so the size of the result does
    // not depend on the source.
    EXPECT_EQ(catcher.images[0]->pixelWidth(), 750);
    EXPECT_EQ(catcher.cancels, 0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(picker->progressHUD()->superview(), nullptr);
}

TEST_F(TZPhotoPickerControllerTest, TheCameraCellOpensTheCameraWhosePictureEndsThePicker) {
    open();
    ASSERT_TRUE(grid());
    // With the fixture's three photos the camera cell is the fourth item, at index 3.
    const phone::Rect camera = grid()->collectionView()->frameForItemAtIndexPath(phone::IndexPath(3, 0));
    tap(phone::Point(1 + camera.midX(), 65 + camera.midY()));
    settle();
    auto* sc = dynamic_cast<SCNavigationController*>(picker->presentedViewController());
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->scNaigationDelegate, grid());
    auto square = phone::Image::withColor(phone::Color(0, 1, 0, 1), phone::Size(750, 750));
    // Hands over a picture as if it had just been taken, so no capture device is needed.
    sc->camera()->getImage(square);
    settle();
    ASSERT_EQ(catcher.images.size(), 1u);
    // Compares the pointers: the camera's square reaches the delegate as the same object, without
    // passing through the editor.
    EXPECT_EQ(catcher.images[0], square);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the camera went with the picker";
}

TEST_F(TZPhotoPickerControllerTest, CancelTellsTheDelegateAndTheHandleAndCloses) {
    open();
    int handled = 0;
    picker->imagePickerControllerDidCancelHandle = [&] { ++handled; };
    // Runs the bar button's own action, so the test does not depend on where the button is laid
    // out.
    grid()->navigationItem()->rightBarButtonItems().front()->perform();
    settle();
    EXPECT_EQ(catcher.cancels, 1);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(catcher.images.empty());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(TZPhotoPickerControllerTest, AnotherAlbumFromTheListHasNoCameraCell) {
    open();
    // Popping the grid uncovers the album list, which was beneath it from the start.
    picker->popViewControllerAnimated(false);
    settle();
    auto* albums = dynamic_cast<TZAlbumPickerController*>(picker->topViewController());
    ASSERT_TRUE(albums);
    EXPECT_EQ(albums->title(), "照片");
    ASSERT_EQ(albums->albumArr().size(), 2u) << "empty and deleted albums are not listed";
    EXPECT_EQ(albums->albumArr()[1]->name, "跑步");
    albums->didSelectRowAtIndexPath(*albums->tableView(), phone::IndexPath(1, 0));
    settle();
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->title(), "跑步");
    // The album holds one photo, so a count of 1 leaves no room for a camera cell.
    EXPECT_EQ(grid()->collectionView()->numberOfItemsInSection(0), 1);
}

TEST_F(TZPhotoPickerControllerTest, WithoutAccessATipWaitsUntilTheGridMayOpen) {
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
    open();
    ASSERT_TRUE(picker->tipLabel());
    EXPECT_EQ(picker->viewControllers().size(), 1u);
    // A full second without access must change nothing: the album list stays alone under the tip.
    advance(1);
    EXPECT_EQ(picker->viewControllers().size(), 1u);
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Authorized);
    // The picker has to notice the new status by itself, within a quarter of a second, then take
    // the tip away and push the grid.
    advance(0.25);
    EXPECT_EQ(picker->tipLabel(), nullptr);
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->title(), "相机胶卷");
}

TEST_F(TZPhotoPickerControllerTest, AnEmptyCameraRollShowsOnlyTheCameraCell) {
    // The folder is emptied but kept, so the album still exists and has no photos, which is a
    // different case from a missing album.
    std::filesystem::remove_all(library / "Camera Roll");
    std::filesystem::create_directories(library / "Camera Roll");
    open();
    ASSERT_TRUE(grid());
    EXPECT_TRUE(grid()->models.empty());
    EXPECT_EQ(grid()->collectionView()->numberOfItemsInSection(0), 1);
    // With content shorter than the view there is nothing to scroll, and opening at the newest
    // photos must not push the offset away from the top.
    EXPECT_EQ(grid()->collectionView()->contentOffset().y, 0);
}

}  // namespace
