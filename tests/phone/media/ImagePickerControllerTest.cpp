/*
 * Puts a picture picker into a real window and works it by touch, checking what its delegate
 * receives. The tests fill a photo library in a temporary folder, lay the picker out, then tap the
 * centre of its buttons; the recorder keeps each picked picture and counts cancels. Camera
 * picture, permission and availability are class-wide state, as are the run loop and the library,
 * so the fixture resets them before and after each test.
 */
#include "phone/media/ImagePickerController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Window.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

struct PickerRecorder : ImagePickerControllerDelegate {
    std::vector<ImagePickerMediaInfo> picked;
    int cancels = 0;
    void imagePickerDidFinishPickingMedia(ImagePickerController&, const ImagePickerMediaInfo& info) override {
        picked.push_back(info);
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }
};

class ImagePickerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1'000'000);
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders; anything left by an earlier run is removed next.
        root = fs::temp_directory_path() / ("zestrel-picker-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        AppFolders::setDataRoot(root.string());
        PhotoLibrary::shared().reset();
        ImagePickerController::reset();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        ImagePickerController::reset();
        PhotoLibrary::shared().reset();
        fs::remove_all(root);
        RunLoop::main().reset();
    }
    // Saving finishes on the run loop. Draining it here means the picture is in the album before
    // the next one is added, which fixes their order.
    void addAlbumPicture(const Color& colour, Size size) {
        PhotoLibrary::shared().saveImageToSavedPhotosAlbum(Image::withColor(colour, size), [](const Error*) {});
        RunLoop::main().runPending();
    }
    // Converts the view's bounds to window coordinates and sends a touch down and up at the
    // middle. The view must have been laid out already, or its frame gives no useful point. The
    // final drain delivers what the tap queued.
    void tapCentre(View& view) {
        Rect r = view.convertRectToView(view.bounds(), nullptr);
        Point p(r.midX(), r.midY());
        window->touchDown(0, p);
        window->touchUp(0, p);
        RunLoop::main().runPending();
    }
    fs::path root;
    std::shared_ptr<Window> window;
    PickerRecorder recorder;
};

TEST_F(ImagePickerControllerTest, LibraryOffersTheAlbumPicturesAndATapPicksOneWithItsSquareEdit) {
    addAlbumPicture(Color(1, 0, 0, 1), Size(40, 20));
    addAlbumPicture(Color(0, 0, 1, 1), Size(30, 50));
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(ImagePickerSourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->setDelegate(&recorder);
    window->setRootViewController(picker);
    // Layout has to run before the taps, which aim at the thumbnails' frames.
    window->layoutIfNeeded();

    ASSERT_EQ(picker->offeredPictures().size(), 2u);
    ASSERT_EQ(picker->thumbnailButtons().size(), 2u);
    // Index 1 is the picture saved second, the blue one of 30 x 50, so pictures are offered in the
    // order they were saved.
    tapCentre(*picker->thumbnailButtons()[1]);
    ASSERT_EQ(recorder.picked.size(), 1u);
    const auto& info = recorder.picked[0];
    EXPECT_EQ(info.mediaType, "public.image");
    EXPECT_EQ(info.fileName, picker->offeredPictures()[1]);
    EXPECT_EQ(info.originalImage->pixelWidth(), 30);
    EXPECT_EQ(info.originalImage->pixelHeight(), 50);
    ASSERT_TRUE(info.editedImage);
    // The edit is a square on the shorter side: 30 x 50 gives 30 x 30, while the original keeps
    // its size.
    EXPECT_EQ(info.editedImage->pixelWidth(), 30);
    EXPECT_EQ(info.editedImage->pixelHeight(), 30);
    EXPECT_NEAR(info.editedImage->pixelColor(15, 15).blue, 1, 0.01);

    // With two pictures the last index is 1, so 2 is refused, and a library picker has no camera
    // to shoot with. Both return false, and the count at the end shows that the delegate heard
    // nothing.
    EXPECT_FALSE(picker->pickPictureAtIndex(2));
    EXPECT_FALSE(picker->takePicture());
    tapCentre(*picker->cancelButton());
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_EQ(recorder.picked.size(), 1u);
}

TEST_F(ImagePickerControllerTest, CameraYieldsItsPictureAndFollowsTheDeviceState) {
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(ImagePickerSourceType::Camera);
    picker->setDelegate(&recorder);
    window->setRootViewController(picker);
    window->layoutIfNeeded();
    tapCentre(*picker->shutterButton());
    ASSERT_EQ(recorder.picked.size(), 1u);
    EXPECT_EQ(recorder.picked[0].originalImage->pixelWidth(), 640);
    EXPECT_EQ(recorder.picked[0].originalImage->pixelHeight(), 480);
    // Editing was not allowed on this picker, so there is no edited image, and delegates must be
    // ready for a null one.
    EXPECT_FALSE(recorder.picked[0].editedImage);
    EXPECT_TRUE(picker->offeredPictures().empty());

    auto mine = Image::withColor(Color(0, 1, 0, 1), Size(8, 8));
    ImagePickerController::setCameraPicture(mine);
    EXPECT_TRUE(picker->takePicture());
    // The pointers are equal: the picker hands on the very image it was given, without a copy.
    EXPECT_EQ(recorder.picked.back().originalImage, mine);

    EXPECT_EQ(ImagePickerController::cameraAuthorizationStatus(), CameraAuthorizationStatus::Authorized);
    ImagePickerController::setCameraAuthorizationStatus(CameraAuthorizationStatus::Denied);
    EXPECT_EQ(ImagePickerController::cameraAuthorizationStatus(), CameraAuthorizationStatus::Denied);
    ImagePickerController::setCameraAvailable(false);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    ImagePickerController other;
    // An unavailable source throws and leaves the picker on the photo library, so callers should
    // ask isSourceTypeAvailable() first.
    EXPECT_THROW(other.setSourceType(ImagePickerSourceType::Camera), Exception);
    EXPECT_EQ(other.sourceType(), ImagePickerSourceType::PhotoLibrary);
}

}  // namespace
