// The beautify screen by its events and taps: the picture follows smoothing, whitening and the
// filter (only the latest smoothing or whitening request shows), frames and stickers stack in
// the picture area, "保存" writes a file that decodes and shows the edits, opens the share screen
// and hands the picture over; a failed save asks; the share screen compresses once.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/photo/ZRBeautifyImageViewController.h"
#include "app/photo/ZRPhotoService.h"
#include "app/photo/ZRShareViewController.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/NavigationController.h"
#include "tests/app/Foundation/ToastTestSupport.h"
#include "tests/app/photo/PhotoScreensFixture.h"

namespace {

using zestrel::testing::PhotoScreensTest;

// A grey square with noise: smoothing, whitening and filters all change it.
phone::ImagePtr beautifyTestSquare() {
    std::vector<uint8_t> px(750 * 750 * 4);
    // A fixed seed gives the same noise on every run, so a difference in pixels always comes from
    // the edits.
    uint32_t seed = 1;
    for (size_t i = 0; i < px.size(); ++i) {
        // The product wraps at 32 bits, as unsigned arithmetic allows. The top four bits give 0 to
        // 15, so the colour bytes lie between 118 and 133, while every fourth byte is a full alpha
        // of 255.
        seed = seed * 1664525u + 1013904223u;
        px[i] = i % 4 == 3 ? 255 : uint8_t(118 + (seed >> 28));
    }
    return phone::Image::fromRGBA(750, 750, px.data());
}

// Puts the beautify screen into a navigation controller with the noisy square as its shot. Tests
// send it the events its tool views would send, wait where work runs in the background, and read
// the shown picture. The handed picture stays null until a save succeeds.
class ZRBeautifyImageViewControllerTest : public PhotoScreensTest {
protected:
    void SetUp() override {
        PhotoScreensTest::SetUp();
        ZRThirdOperateService::registerShareApps();
        screen = std::make_shared<ZRBeautifyImageViewController>();
        // The shot, the card and the block are all set before the screen is shown, so its view
        // finds them when it is built.
        screen->tailoredImage = beautifyTestSquare();
        screen->calendarCard = std::make_shared<ZRCalendarCard>();
        screen->calendarCard->name = "太极";
        screen->imageBlock = [this](phone::ImagePtr p) { handed = p; };
        nav = show(screen);
    }
    void TearDown() override {
        // The screen and its navigation controller go before the base fixture takes down what they
        // stand on.
        nav.reset();
        screen.reset();
        PhotoScreensTest::TearDown();
    }
    // Smoothing and whitening finish in the background, so the screen's own count of open requests
    // is awaited, for up to 60 seconds. The extra two seconds let whatever follows the result run
    // out. Filters, frames and stickers are read right after their event and need no wait.
    void waitForBeautify() {
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return screen->pendingBeautifyRequests() == 0; }, 60));
        advance(2);
    }
    // The middle of the 750 pixel square, clear of the frame's band and of the app's name.
    phone::Color centre() const { return screen->imageView()->image()->pixelColor(375, 375); }
    std::shared_ptr<ZRBeautifyImageViewController> screen;
    std::shared_ptr<phone::NavigationController> nav;
    phone::ImagePtr handed;
};

TEST_F(ZRBeautifyImageViewControllerTest, TheLayoutIsTheBarTheSquareAndTheToolBar) {
    EXPECT_EQ(screen->navHeight(), 60);
    EXPECT_EQ(screen->imageView()->frame(), phone::Rect(0, 60, 375, 375));
    // The parts fill the screen's height without a gap: 60 for the bar, 375 for the square and 232
    // for the tools make 667.
    EXPECT_EQ(screen->beautifyOperationView()->frame(), phone::Rect(0, 435, 375, 232));
    EXPECT_EQ(screen->saveButton()->frame(), phone::Rect(280, 0, 80, 60));
    EXPECT_EQ(screen->imageView()->subviews().size(), 1u) << "the logo";
    EXPECT_FALSE(screen->beautifyOperationView()->stickerOperationView()->isRunningData());
}

TEST_F(ZRBeautifyImageViewControllerTest, OnlyTheLatestOfQuickSmoothingAndWhiteningRequestsShows) {
    // The three requests go out without the loop running between them, so all are open at once.
    // The results for 1 and 4 must never replace the one for 2, whatever order they finish in.
    for (int64_t degree : {1, 4, 2}) screen->routerEventWithName(ZRBeautifyGrindingDegreeEvent, {ZRBeautifyGrindingDegreeKey(degree)});
    screen->routerEventWithName(ZRBeautifyGrindingWhiteEvent, {ZRBeautifyGrindingWhiteKey(1.0)});
    waitForBeautify();
    // The expected picture is made by calling the service directly with the values that degree 2
    // stands for, then whitening with 5, the level for the slider's right end. Comparing every
    // byte also catches whitening done on the wrong smoothing.
    ZRPicBeautifyService reference(screen->tailoredImage);
    reference.moPiWithDeviation(30, 0.2);
    auto expected = reference.whiteWithBeta(5);
    EXPECT_EQ(screen->grindingImage()->rgbaPixels(), expected->rgbaPixels()) << "smoothing 2, then whitening at the right end";
    // Anywhere short of the right end is level 0: no whitening at all.
    screen->routerEventWithName(ZRBeautifyGrindingWhiteEvent, {ZRBeautifyGrindingWhiteKey(0.9)});
    waitForBeautify();
    EXPECT_EQ(screen->grindingImage()->rgbaPixels(), reference.whiteWithBeta(0)->rgbaPixels());
}

TEST_F(ZRBeautifyImageViewControllerTest, TheFilterFollowsItsStrengthAndANewSmoothing) {
    // Taken before any filter, as the base the warm filter is measured against.
    const phone::Color plain = centre();
    screen->routerEventWithName(ZRBeautifyFilterTypeEvent, {ZRBeautifyFilterNameKey(std::string("lookup_mono"))});
    // Choosing a filter sets its strength to 1, without a separate strength event.
    EXPECT_EQ(screen->filterCurrentDegree(), 1);
    const phone::Color mono = centre();
    EXPECT_NEAR(mono.red, mono.blue, 0.02);
    // The strength event names its filter as well, so it changes the table and the strength in one
    // step. 1.5 shows that strengths above 1 are accepted.
    screen->routerEventWithName(ZRBeautifyFilterDegreeEvent, {ZRBeautifyFilterNameKey(std::string("lookup_warm")), ZRBeautifyFilterDegreeKey(1.5)});
    const phone::Color warm = centre();
    EXPECT_GT(warm.red - warm.blue, plain.red - plain.blue + 0.2) << "warm at 1.5 pushes red past blue";
    screen->routerEventWithName(ZRBeautifyGrindingDegreeEvent, {ZRBeautifyGrindingDegreeKey(1)});
    waitForBeautify();
    // The finished smoothing replaces the picture the filter was applied to, so the filter has to
    // run again on the new one; otherwise the centre would be back to grey.
    EXPECT_GT(centre().red - centre().blue, 0.2) << "the new smoothing is filtered the same way";
    screen->routerEventWithName(ZRBeautifyFilterTypeEvent, {ZRBeautifyFilterNameKey(std::string())});
    // Pointer equality, so not even an unchanged copy is made when no filter applies.
    EXPECT_EQ(screen->imageView()->image(), screen->grindingImage()) << "no table: the smoothed picture itself";
}

TEST_F(ZRBeautifyImageViewControllerTest, FramesReplaceEachOtherAndStackWithTheStickers) {
    auto* picture = screen->imageView();
    screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(std::string("frame_source_1"))});
    screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(std::string("frame_source_2"))});
    // One is the logo and the other the frame, so a frame left behind would make three.
    ASSERT_EQ(picture->subviews().size(), 2u) << "the second frame replaced the first";
    EXPECT_EQ(picture->subviews()[1]->tag(), ZRBeautifyImageViewController::kFrameTag);
    const phone::Json templates = ZRStickerService().getList().value();
    screen->routerEventWithName(ZRBeautifyStickerTypeEvent, ZRStickerTemplateUserInfo(templates[8]));
    screen->routerEventWithName(ZRBeautifyStickerTypeEvent, ZRStickerTemplateUserInfo(templates[9]));
    ASSERT_TRUE(screen->stickerView());
    EXPECT_EQ(screen->stickerView()->allStickerItems().size(), 2u);
    // The layers follow the order of choosing: logo, frame, stickers. Both stickers share one
    // view, so they move through the stack together.
    EXPECT_EQ(picture->subviews().back().get(), screen->stickerView()) << "a frame chosen before the stickers lies below them";
    screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(std::string("frame_source_3"))});
    EXPECT_EQ(picture->subviews().back()->tag(), ZRBeautifyImageViewController::kFrameTag) << "one chosen after lies above";
    EXPECT_FALSE(picture->subviews().back()->isUserInteractionEnabled()) << "and lets touches through to the stickers";
    // A drag on the front sticker's body moves it.
    auto* item = screen->stickerView()->allStickerItems().back().get();
    // Touches are given in window coordinates, so the middle of the sticker is converted with a
    // null target. Taking it from the bounds keeps it right even if the sticker is turned or
    // scaled.
    const phone::Point start = item->convertPointToView(phone::Point(item->bounds().size.width / 2, item->bounds().size.height / 2), nullptr);
    const phone::Point before = item->center();
    window->touchDown(0, start);
    window->touchMove(0, phone::Point(start.x + 20, start.y + 30));
    window->touchUp(0, phone::Point(start.x + 20, start.y + 30));
    advance(0.1);
    // The centre is in the parent's coordinates and the drag in the window's. Only the differences
    // are compared, so the offset between the two does not matter.
    EXPECT_NEAR(item->center().x - before.x, 20, 0.5);
    EXPECT_NEAR(item->center().y - before.y, 30, 0.5);
}

// The app's name lies on the photo, not under a frame's band or corner: for every frame the app
// has, the frame drawn alone lays at most a tenth of its colour over the name's rect.
TEST_F(ZRBeautifyImageViewControllerTest, TheAppsNameStandsWholeInsideEveryFramesOpening) {
    auto* picture = screen->imageView();
    auto* name = screen->watermarkView();
    ASSERT_TRUE(name && name->image());
    const phone::Rect home(275, 25, 75, 24);
    EXPECT_EQ(name->frame(), home);
    const auto frames = ZRPhotoService().getPhotoList();
    ASSERT_TRUE(frames && frames->size() >= 9u);
    // Counts the frames that made the name move, so the test cannot pass merely because no frame
    // ever reaches the usual place.
    int moved = 0;
    for (const auto& entry : *frames) {
        const std::string source = entry.value("frame_source_img", "");
        SCOPED_TRACE(source);
        // Frames follow one another without a return to none, so the name's place must be worked
        // out afresh for each and not from where the last frame left it.
        screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(source)});
        auto* frame = picture->viewWithTag(ZRBeautifyImageViewController::kFrameTag);
        ASSERT_TRUE(frame);
        const phone::Rect r = name->frame();
        EXPECT_TRUE(picture->bounds().contains(r)) << "whole on the picture";
        // The name may move but not shrink to fit.
        EXPECT_EQ(r.size, home.size);
        // The frame is drawn by itself, so its alpha is exactly what it would lay over the name.
        // At scale 1 the name's rect can be used directly as pixel positions.
        auto alone = frame->snapshotImage(1, false);
        ASSERT_TRUE(alone);
        double most = 0;
        // The right and bottom edges are left out: at the usual place this reads rows 25 to 48 and
        // columns 275 to 349.
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                most = std::max(most, alone->pixelColor(x, y).alpha);
        EXPECT_LE(most, 0.1) << "the frame over the name at " << r.x() << ", " << r.y();
        if (r != home) ++moved;
    }
    EXPECT_GE(moved, 2) << "the film's band and the sun's corner lie over its usual place";
    // No frame: back where it stands.
    screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(std::string())});
    EXPECT_EQ(name->frame(), home);
}

TEST_F(ZRBeautifyImageViewControllerTest, SavingWritesAFileWithTheEditsAndOpensTheShareScreen) {
    screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(std::string("frame_source_1"))});
    const phone::Json templates = ZRStickerService().getList().value();
    screen->routerEventWithName(ZRBeautifyStickerTypeEvent, ZRStickerTemplateUserInfo(templates[8]));
    tapView(*screen->saveButton());
    settle(1);
    // The cast gives null if the beautify screen is still on top, so this also shows that the save
    // led on to the next screen.
    auto* share = dynamic_cast<ZRShareViewController*>(nav->topViewController());
    ASSERT_TRUE(share);
    ASSERT_TRUE(handed);
    // The share screen and the block get the same picture object, not two renderings that could
    // differ.
    EXPECT_EQ(share->image, handed);
    EXPECT_EQ(zestrel::testing::lastToastText(), ZRShareViewController::kSavedToast);
    const auto saved = phone::PhotoLibrary::shared().savedPhotos();
    ASSERT_FALSE(saved.empty());
    // The picture is read back from the saved file, so the checks below cover the encoding too and
    // not only the picture in memory.
    auto file = phone::Image::fromFile(saved.back());
    ASSERT_TRUE(file) << saved.back() << " decodes";
    EXPECT_EQ(file->pixelWidth(), 750);
    // The white frame along the edge, the red heart in the middle, no handle's red at its corner.
    const phone::Color edge = file->pixelColor(10, 300);
    // Pure white sums to 3, so 2.9 leaves a little room for loss in encoding.
    EXPECT_GT(edge.red + edge.green + edge.blue, 2.9);
    // The sticker stands at the middle of the square, and red well above green tells it from the
    // grey noise beneath.
    const phone::Color heart = file->pixelColor(375, 375);
    EXPECT_GT(heart.red, 0.85);
    EXPECT_LT(heart.green, 0.5);
    EXPECT_FALSE(screen->stickerView()->allStickerItems()[0]->isOnFirst()) << "handles were hidden before the render";
}

// Under another screen the square holds no pictures it can make again (the shown, filtered
// picture, the smoothing's result, the frame) and the shot only packed; back on top it shows
// them to the bit as before.
TEST_F(ZRBeautifyImageViewControllerTest, ACoveredScreenLetsGoOfItsPicturesAndShowsThemAgainTheSame) {
    // Bytes are copied here and below, not image pointers: a pointer kept by the test would hold
    // the picture alive and spoil the check that the screen lets go of it.
    const std::vector<uint8_t> shot = screen->tailoredImage->premultipliedRGBAPixels();
    screen->routerEventWithName(ZRBeautifyGrindingDegreeEvent, {ZRBeautifyGrindingDegreeKey(2)});
    screen->routerEventWithName(ZRBeautifyGrindingWhiteEvent, {ZRBeautifyGrindingWhiteKey(1.0)});
    // The smoothing must be finished before the filter is chosen, so that the pixels recorded
    // below are the final ones.
    waitForBeautify();
    screen->routerEventWithName(ZRBeautifyFilterDegreeEvent, {ZRBeautifyFilterNameKey(std::string("lookup_warm")), ZRBeautifyFilterDegreeKey(0.7)});
    screen->routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(std::string("frame_source_1"))});
    auto* frame = dynamic_cast<phone::ImageView*>(screen->imageView()->viewWithTag(ZRBeautifyImageViewController::kFrameTag));
    ASSERT_TRUE(frame && frame->image());
    const std::vector<uint8_t> shown = screen->imageView()->image()->premultipliedRGBAPixels();
    const std::vector<uint8_t> smoothed = screen->grindingImage()->premultipliedRGBAPixels();
    const std::vector<uint8_t> framePixels = frame->image()->premultipliedRGBAPixels();

    // Pushed without animation and then settled, because the pictures are let go only once the
    // screen is really covered.
    nav->pushViewController(std::make_shared<phone::ViewController>(), false);
    settle(0.5);
    EXPECT_FALSE(screen->imageView()->image());
    EXPECT_FALSE(screen->grindingImage());
    EXPECT_FALSE(frame->image());
    EXPECT_FALSE(screen->tailoredImage);

    nav->popViewControllerAnimated(false);
    settle(0.5);
    // All four are asserted together before any is read, since each was null a moment ago.
    ASSERT_TRUE(screen->imageView()->image() && screen->grindingImage() && frame->image() && screen->tailoredImage);
    EXPECT_EQ(screen->tailoredImage->premultipliedRGBAPixels(), shot);
    // The packing must bring back the opaque mark as well as the pixels, because equal bytes alone
    // would not show its loss.
    EXPECT_TRUE(screen->tailoredImage->isOpaque());
    // The smoothing at 2, the whitening and the filter at 0.7 are remembered while covered, and
    // making them again has to give the same bytes.
    EXPECT_EQ(screen->imageView()->image()->premultipliedRGBAPixels(), shown);
    EXPECT_EQ(screen->grindingImage()->premultipliedRGBAPixels(), smoothed);
    EXPECT_EQ(frame->image()->premultipliedRGBAPixels(), framePixels);
    // And it goes on from there: a new strength filters the smoothing's result made again.
    screen->routerEventWithName(ZRBeautifyFilterDegreeEvent, {ZRBeautifyFilterNameKey(std::string("lookup_warm")), ZRBeautifyFilterDegreeKey(1.0)});
    // A strength of 1.0 instead of 0.7 must change the picture. It would not if the filter had
    // lost its source.
    EXPECT_NE(screen->imageView()->image()->premultipliedRGBAPixels(), shown);
}

// Before any smoothing the shot is all the square shows: covered, it is packed unless the
// screen that handed it over still holds it, and it comes back to the bit.
TEST_F(ZRBeautifyImageViewControllerTest, ACoveredScreenPacksAnUneditedShotNobodyElseHolds) {
    const std::vector<uint8_t> shot = screen->tailoredImage->premultipliedRGBAPixels();
    // The held case comes first and leaves the same shot in place, so the second round differs
    // only in that nobody else owns it.
    for (bool heldElsewhere : {true, false}) {
        SCOPED_TRACE(heldElsewhere ? "held elsewhere" : "held here only");
        phone::ImagePtr elsewhere = heldElsewhere ? screen->tailoredImage : nullptr;
        // A raw pointer on purpose: a shared one would be another owner, and the screen would then
        // never pack the shot.
        const phone::Image* before = screen->tailoredImage.get();
        nav->pushViewController(std::make_shared<phone::ViewController>(), false);
        settle(0.5);
        EXPECT_FALSE(screen->imageView()->image());
        // Held elsewhere, packing would free no memory, so the screen keeps the very same object.
        // Held here only, its pointer must be null.
        EXPECT_EQ(screen->tailoredImage.get(), heldElsewhere ? before : nullptr);
        elsewhere.reset();
        nav->popViewControllerAnimated(false);
        settle(0.5);
        ASSERT_TRUE(screen->tailoredImage);
        // With no edits the smoothed picture, the shown picture and the shot are one object again,
        // not three equal copies.
        EXPECT_EQ(screen->grindingImage(), screen->tailoredImage);
        EXPECT_EQ(screen->imageView()->image(), screen->tailoredImage);
        EXPECT_EQ(screen->tailoredImage->premultipliedRGBAPixels(), shot);
        EXPECT_TRUE(screen->tailoredImage->isOpaque());
    }
    // A smoothing asked for while the shot is packed works on the shot made again.
    nav->pushViewController(std::make_shared<phone::ViewController>(), false);
    settle(0.5);
    ASSERT_FALSE(screen->tailoredImage);
    // The event arrives while the screen is covered and the shot is packed, so the shot must be
    // unpacked for the work without waiting for the screen to return.
    screen->routerEventWithName(ZRBeautifyGrindingDegreeEvent, {ZRBeautifyGrindingDegreeKey(2)});
    waitForBeautify();
    nav->popViewControllerAnimated(false);
    settle(0.5);
    // Built from the bytes saved at the start, because the test holds no image of the shot any
    // more.
    ZRPicBeautifyService reference(phone::Image::fromRGBA(750, 750, shot.data(), 0, true));
    EXPECT_EQ(screen->imageView()->image()->premultipliedRGBAPixels(), reference.moPiWithDeviation(30, 0.2)->premultipliedRGBAPixels());
    // The smoothing must leave the shot itself untouched, since later degrees start from it again.
    EXPECT_EQ(screen->tailoredImage->premultipliedRGBAPixels(), shot);
}

TEST_F(ZRBeautifyImageViewControllerTest, AFailedSaveAsksAndGivingUpLeavesTheFlow) {
    // Without access to the library the save cannot succeed, which is the failure this test needs.
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
    tapView(*screen->saveButton());
    settle(0.5);
    phone::AlertView* alert = phone::AlertView::frontAlert();
    ASSERT_TRUE(alert);
    // The screen stays on top while the question is open, so the edits are not lost.
    EXPECT_EQ(nav->topViewController(), screen.get());
    alert->dismissWithClickedButtonIndex(1);
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), screen.get()) << "确认 keeps the screen";
    // The block runs only for a saved picture, so it must not have been called.
    EXPECT_FALSE(handed);
}

TEST_F(ZRBeautifyImageViewControllerTest, TheShareScreenCompressesOnceAndMapsTheTargets) {
    auto share = std::make_shared<ZRShareViewController>();
    share->image = phone::Image::withColor(phone::Color(0.2, 0.6, 0.9, 1), phone::Size(375, 375), 2);
    nav->pushViewController(share, false);
    settle(0.5);
    auto& kit = phone::ShareKit::shared();
    // The share kit is shared and may already hold entries, so the new ones are counted from here.
    const size_t before = kit.shares().size();
    auto shareTo = [&](long index) {
        // Each share waits for its own entry before the next begins, so the two land in a known
        // order and the second finds the first one's compressed picture ready.
        const size_t n = kit.shares().size();
        share->shareWaysView(*share->shareWaysView(), index);
        ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return kit.shares().size() > n; }, 30));
        advance(0.5);
    };
    shareTo(0);
    shareTo(3);
    // Two shares but one compression: the second reuses the picture kept from the first.
    EXPECT_EQ(share->compressions(), 1);
    ASSERT_EQ(kit.shares().size(), before + 2);
    EXPECT_EQ(kit.shares()[before].platform, phone::SharePlatform(23));
    EXPECT_EQ(kit.shares()[before + 1].platform, phone::SharePlatform(1));
    ASSERT_TRUE(share->tempImage);
    EXPECT_NE(share->tempImage, share->image) << "the palette copy is what goes";
    // Only the positions 0 to 3 have a target. Anything past them, such as 7, and a negative index
    // give 0 and do not read outside a table.
    for (long i : {0, 1, 2, 3, 7, -1}) EXPECT_EQ(ZRShareViewController::platformTypeOf(i), i == 0 ? 23 : i == 1 ? 22 : i == 2 ? 24 : i == 3 ? 1 : 0);
    // Nothing of the compressor is left in the temporary folders.
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception. Searching backwards from position 0 can match only at the start of the name,
    // so this is a test for the prefix.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
        EXPECT_EQ(e.path().filename().string().rfind("zr-share-", 0), std::string::npos) << e.path();
}

}  // namespace
