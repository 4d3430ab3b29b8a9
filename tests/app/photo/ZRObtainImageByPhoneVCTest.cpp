// The album-and-crop screen by touches: the first album's newest photo under the square, drags
// and pinches pushed back over the square, quarter turns, the album list, the cut (of a large
// photo too, never held whole), and the screen's refusals (no access, an empty album, a photo
// that does not decode).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/photo/TZImageManager.h"
#include "app/photo/ZRAlbumsViewController.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "app/photo/ZRCropSquare.h"
#include "app/photo/ZRObtainImageByPhoneVC.h"
#include "phone/media/PhotoImageReader.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/Application.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/photo/PhotoScreensFixture.h"
#include "tests/phone/ui/Look.h"

using zestrel::testing::PhotoScreensTest;

namespace {

constexpr double W = 375;

class ZRObtainImageByPhoneVCTest : public PhotoScreensTest {
protected:
    std::shared_ptr<ZRObtainImageByPhoneVC> open() {
        screen = std::make_shared<ZRObtainImageByPhoneVC>();
        nav = show(screen);
        return screen;
    }
    phone::Rect box() const { return screen->originalImageView()->frame(); }
    std::shared_ptr<ZRObtainImageByPhoneVC> screen;
    std::shared_ptr<phone::NavigationController> nav;
};

TEST_F(ZRObtainImageByPhoneVCTest, TheCameraRollsNewestPhotoFillsTheSquareAndTheGridListsNewestFirst) {
    open();
    EXPECT_EQ(screen->titleButton()->titleForState(phone::ControlStateNormal), "相机胶卷");
    ASSERT_EQ(screen->albumGroups().size(), 2u) << "the empty and the deleted albums are left out";
    EXPECT_EQ(screen->albumGroups()[1]->name, "跑步");
    auto list = screen->albumPhotoVC()->photoList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->asset->localIdentifier, "Camera Roll/square.jpg");
    ASSERT_TRUE(screen->originalImageView());
    EXPECT_EQ(box(), phone::Rect(0, 60, W, W)) << "a square photo fills the square exactly";
    EXPECT_EQ(screen->photoSelectView()->frame(), phone::Rect(0, 60 + W, W, 667 - 60 - W - 50));
    EXPECT_EQ(screen->tabBar()->frame(), phone::Rect(0, 617, W, 50));

    // Tapping the landscape photo shows it W high and wider than the square.
    const phone::Rect cell = screen->albumPhotoVC()->photoCollectionView()->frameForItemAtIndexPath(phone::IndexPath(1, 0));
    tap(phone::Point(cell.midX(), 60 + W + cell.midY()));
    settle();
    EXPECT_DOUBLE_EQ(box().size.height, W);
    EXPECT_DOUBLE_EQ(box().size.width, W * 800 / 600);
    EXPECT_DOUBLE_EQ(screen->kImageWHScale(), 800.0 / 600);
}

TEST_F(ZRObtainImageByPhoneVCTest, DragsAndPinchesEndWithThePhotoCoveringTheSquare) {
    open();
    const phone::Rect cell = screen->albumPhotoVC()->photoCollectionView()->frameForItemAtIndexPath(phone::IndexPath(2, 0));
    tap(phone::Point(cell.midX(), 60 + W + cell.midY()));  // the portrait: W wide, taller than W
    settle();
    const phone::Rect start = box();
    EXPECT_DOUBLE_EQ(start.size.width, W);
    EXPECT_DOUBLE_EQ(start.size.height, W * 800 / 600);

    // A drag down brings the top edge into the square: it snaps back to the square's top.
    drag(phone::Point(180, 240), phone::Point(200, 340));
    EXPECT_NEAR(box().origin.y, 60, 0.01);
    EXPECT_NEAR(box().origin.x, 0, 0.01);
    // A second drag starts from where its finger is, not from where the first one ended.
    drag(phone::Point(100, 200), phone::Point(100, 160));
    // Up by the finger's 40 points less the slop before the pan begins, not by the 180 points
    // between where the first drag ended and this one began.
    EXPECT_GE(box().origin.y, 20 - 0.01);
    EXPECT_LE(box().origin.y, 31);

    // Pinched smaller than the square, it grows back and covers it again.
    pinch(phone::Point(187, 250), 200, 100);
    EXPECT_NEAR(box().size.width, W, 0.5);
    EXPECT_GE(box().size.height, W - 0.5);
    EXPECT_LE(box().minY(), 60.5);
    EXPECT_GE(box().maxY(), 60 + W - 0.5);

    // Four quarter turns bring it back upright at its first size.
    for (int i = 0; i < 4; ++i) {
        tapView(*screen->revolveBtn());
        advance(0.4);
    }
    EXPECT_EQ(screen->revolveCount(), 4);
    EXPECT_NEAR(box().size.width, start.size.width, 0.5);
    EXPECT_NEAR(box().size.height, start.size.height, 0.5);
}

TEST_F(ZRObtainImageByPhoneVCTest, TheNextStepCutsAFullSquareAndHandsItOver) {
    open();
    // Pushed far off on both axes: the cut still shows no empty band.
    screen->originalImageView()->setCenter(phone::Point(W / 2 + 120, 60 + W / 2 + 90));
    screen->originalImageView()->setTransform(phone::AffineTransform::scale(1.5, 1.5));
    tap(phone::Point(W - 55, 30));
    settle(0.6);
    auto beautify = dynamic_cast<ZRBeautifyImageViewController*>(nav->topViewController());
    ASSERT_TRUE(beautify);
    const phone::ImagePtr& cut = beautify->tailoredImage;
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 750);
    EXPECT_EQ(cut->pixelHeight(), 750);
    EXPECT_EQ(cut->scale(), 1);
    for (auto [x, y] : {std::pair{2, 2}, {747, 2}, {2, 747}, {747, 747}, {375, 375}})
        EXPECT_GT(cut->pixelColor(x, y).alpha, 0.99) << x << "," << y << ": the photo covers the whole square";
    EXPECT_FALSE(screen->gridView()->isHidden()) << "the grid comes back after the cut";
}

TEST_F(ZRObtainImageByPhoneVCTest, ALargePhotoIsShownFromCopiesOfItsFileAndCutFromItsFullPixels) {
    // The newest photo, held upside down: far larger than the square shows.
    const std::string path = (library / "Camera Roll" / "big.jpg").string();
    ASSERT_TRUE(zestrel::testing::writeJpegFile(path, 2400, 1800, 3, "2026:03:04 08:00:00", {240, 230, 140}, 7));
    open();
    ASSERT_EQ(screen->albumPhotoVC()->photoList()[0]->asset->localIdentifier, "Camera Roll/big.jpg");
    ASSERT_TRUE(screen->originalImageView());
    EXPECT_DOUBLE_EQ(box().size.width, W * 2400 / 1800);
    EXPECT_DOUBLE_EQ(screen->kImageWHScale(), 2400.0 / 1800);
    phone::ImagePtr shown = screen->originalImageView()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelWidth(), 1000) << "the pixels the square shows at @2x, not the photo's 2400";
    EXPECT_EQ(shown->orientation(), phone::ImageOrientation::Down);

    // The cut is what a copy of the whole photo gives, as when the photo was held in memory.
    tap(phone::Point(W - 55, 30));
    settle(0.6);
    auto beautify = dynamic_cast<ZRBeautifyImageViewController*>(nav->topViewController());
    ASSERT_TRUE(beautify);
    const phone::ImagePtr cut = beautify->tailoredImage;
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 750);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    screen->setUpOriginalImageView(phone::PhotoImageReader::decode(bytes));
    screen->nextStepClick();
    ASSERT_TRUE(screen->lastCut());
    EXPECT_EQ(cut->rgbaPixels(), screen->lastCut()->rgbaPixels());
    nav->popToViewController(screen.get(), false);
    settle();

    // Grown by a pinch, the square gets a sharper copy, read again from the file.
    const phone::Rect cell = screen->albumPhotoVC()->photoCollectionView()->frameForItemAtIndexPath(phone::IndexPath(0, 0));
    tap(phone::Point(cell.midX(), 60 + W + cell.midY()));
    settle();
    ASSERT_EQ(screen->originalImageView()->image()->pixelWidth(), 1000);
    // Pinched smaller, it grows back to where it was: the copy on show still has every pixel
    // (the photo is not read again for a rounding error's extra column).
    const phone::ImagePtr before = screen->originalImageView()->image();
    pinch(phone::Point(187, 250), 200, 120, 24);
    settle();
    EXPECT_EQ(ZRCropSquare::pixelsShown(*screen->originalImageView(), 2), phone::Size(1000, 750));
    EXPECT_EQ(screen->originalImageView()->image(), before);
    pinch(phone::Point(187, 250), 100, 200);
    settle();
    const double need = ZRCropSquare::pixelsShown(*screen->originalImageView(), 2).width;
    EXPECT_GT(need, 1500);
    EXPECT_LT(need, 2200) << "still short of the whole photo";
    EXPECT_EQ(screen->originalImageView()->image()->pixelWidth(), need);
}

// A strip as high as the library takes (cairo draws nothing from a picture with a side of
// 32,767): its cut shows the strip, not a black square.
TEST_F(ZRObtainImageByPhoneVCTest, AStripAsHighAsTheLibraryTakesIsCutAsItShows) {
    for (int width : {1, 200}) {
        SCOPED_TRACE(width);
        const std::string path = (library / "Camera Roll" / "strip.jpg").string();
        ASSERT_TRUE(zestrel::testing::writeJpegFile(path, width, phone::PhotoImageReader::kMaxSide, 1,
                                                    "2026:03:05 08:00:00", {240, 230, 140}));
        open();
        ASSERT_EQ(screen->albumPhotoVC()->photoList()[0]->asset->localIdentifier, "Camera Roll/strip.jpg");
        tap(phone::Point(W - 55, 30));
        settle(0.6);
        auto beautify = dynamic_cast<ZRBeautifyImageViewController*>(nav->topViewController());
        ASSERT_TRUE(beautify);
        const phone::ImagePtr cut = beautify->tailoredImage;
        ASSERT_TRUE(cut);
        ASSERT_EQ(cut->pixelWidth(), 750);
        phone::testing::keepLook(cut, "strip-cut-" + std::to_string(width));
        for (auto [x, y] : {std::pair{2, 2}, {375, 375}, {747, 747}}) {
            const phone::Color c = cut->pixelColor(x, y);
            EXPECT_GT(c.alpha, 0.99) << x << "," << y;
            EXPECT_GT(c.red + c.green + c.blue, 0.5) << x << "," << y << ": the strip's colours, not black";
        }
        window->setRootViewController(nullptr);
        settle();
        std::filesystem::remove(path);
    }
}

TEST_F(ZRObtainImageByPhoneVCTest, AnotherAlbumFromTheListReplacesTheGridAndTheMark) {
    open();
    const phone::Rect cell = screen->albumPhotoVC()->photoCollectionView()->frameForItemAtIndexPath(phone::IndexPath(2, 0));
    tap(phone::Point(cell.midX(), 60 + W + cell.midY()));
    settle();
    EXPECT_EQ(screen->albumPhotoVC()->selectedIndexPath().row, 2);
    tapView(*screen->titleButton());
    settle();
    auto albums = dynamic_cast<ZRAlbumsViewController*>(nav->topViewController());
    ASSERT_TRUE(albums);
    ASSERT_EQ(albums->albumGroups.size(), 2u);
    tap(phone::Point(187, 64 + 90 + 45));  // "跑步"
    settle();
    EXPECT_EQ(nav->topViewController(), screen.get());
    EXPECT_EQ(screen->titleButton()->titleForState(phone::ControlStateNormal), "跑步");
    EXPECT_NEAR(screen->titleButton()->center().x, W / 2 - 14, 0.01);
    ASSERT_EQ(screen->albumPhotoVC()->photoList().size(), 1u);
    EXPECT_EQ(screen->albumPhotoVC()->selectedIndexPath().row, 0) << "a new list marks its first photo";
    EXPECT_DOUBLE_EQ(box().size.height, W);
}

TEST_F(ZRObtainImageByPhoneVCTest, WithoutAccessTheAlertOffersTheSettings) {
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
    open();
    auto alerts = phone::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    phone::AlertView* alert = alerts[0];
    EXPECT_EQ(alert->message(), "您没有打开相册访问权限，是否打开？");
    EXPECT_TRUE(screen->albumPhotoVC()->photoList().empty());
    EXPECT_FALSE(screen->originalImageView());
    alert->dismissWithClickedButtonIndex(1);
    advance(0.5);
    ASSERT_FALSE(phone::Application::shared().openedURLs().empty());
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), phone::Application::kOpenSettingsURLString);
}

TEST_F(ZRObtainImageByPhoneVCTest, AnEmptyAlbumShowsAnEmptyGridAndABrokenPhotoIsRefused) {
    open();
    screen->setupAssetModels({});
    EXPECT_TRUE(screen->albumPhotoVC()->photoList().empty());
    EXPECT_FALSE(screen->originalImageView());
    // Nothing to cut: "下一步" (tapped in the top bar) says why and stays, never handing a black
    // square on.
    tap(phone::Point(W - 55, 30));
    settle();
    EXPECT_EQ(zestrel::testing::lastToastText(), ZRObtainImageByPhoneVC::kNoPhotoToast);
    EXPECT_EQ(nav->topViewController(), screen.get());
    EXPECT_FALSE(screen->lastCut());

    std::ofstream(library / "跑步" / "broken.jpg") << "\xFF\xD8\xFF\xE0 not a photo";
    auto broken = TZAssetModel::modelWithAsset(phone::PhotoLibrary::shared().fetchAsset("跑步/broken.jpg"), 0);
    screen->setupAssetModels({broken});
    settle(0.1);
    EXPECT_EQ(zestrel::testing::lastToastText(), "这张照片无法打开");
    EXPECT_FALSE(screen->originalImageView());
}

}  // namespace
