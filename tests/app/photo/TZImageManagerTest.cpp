// The library manager's texts and lists: album names, duration and size texts, the album list's
// order and filters, the grid's thumbnails that never land in a cell gone to another row, and
// videos (a player item, exports that never share a file).
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/ui/Screen.h"

#include "app/photo/TZImageManager.h"
#include "app/photo/ZRAlbumPhotoViewController.h"
#include "tests/app/photo/PhotoScreensFixture.h"
#include "tests/phone/media/VideoClipTestSupport.h"

using zestrel::testing::PhotoScreensTest;

namespace {

// Checks the shared library manager from its plain text helpers up to its asynchronous picture and
// video requests. The text cases are tables fed to static methods, while the other tests run on a
// fixture with a photo library on disk. Album and item lists arrive inside the call and are read
// at once; thumbnails, previews and videos arrive later, so those tests must run the main loop
// before they look. The manager and the library are shared objects, so a setting changed on them
// outlives the call that changed it.
TEST(TZImageManagerTexts, NamesDurationsAndSizes) {
    // "Roll of Videos" matches two of the known words and must come out as the camera roll, so the
    // order in which the words are tried matters. The last names, already in Chinese, show that an
    // unknown title passes through unchanged.
    const std::pair<const char*, const char*> names[] = {
        {"Camera Roll", "相机胶卷"}, {"Roll call", "相机胶卷"},   {"My Photo Stream", "我的照片流"},
        {"Recently Added", "最近添加"}, {"Screenshots", "截屏"}, {"Videos", "视频"},
        {"Favorites", "个人收藏"},   {"所有照片", "所有照片"},   {"跑步", "跑步"},
        {"Roll of Videos", "相机胶卷"}};
    for (const auto& [title, shown] : names) EXPECT_EQ(TZImageManager::getNewAlbumName(title), shown) << title;
    // Seconds are padded to two digits and minutes are not: 750 is 12 * 60 + 30, so "12:30".
    // Minutes never roll over into hours, which is why 3600 gives "60:00".
    const std::pair<int64_t, const char*> durations[] = {{0, "0:00"},   {9, "0:09"},   {10, "0:10"},  {59, "0:59"},
                                                         {60, "1:00"},  {61, "1:01"},  {750, "12:30"}, {3599, "59:59"},
                                                         {3600, "60:00"}};
    for (const auto& [s, text] : durations) EXPECT_EQ(TZImageManager::getNewTimeFromDurationSecond(s), text) << s;
    // The step from K to M lies at a tenth of a megabyte, not at a whole one: 0.1 * 1048576 is
    // 104857.6, so 104857 is still "102K" (102.4 cut down) and 104858 is already "0.1M".
    const std::pair<int64_t, const char*> sizes[] = {{1023, "1023B"},  {1024, "1K"},      {104857, "102K"},
                                                     {104858, "0.1M"}, {1048576, "1.0M"}, {1572864, "1.5M"}};
    for (const auto& [n, text] : sizes) EXPECT_EQ(TZImageManager::getBytesFromDataLength(n), text) << n;
}

using TZImageManagerTest = PhotoScreensTest;

TEST_F(TZImageManagerTest, AlbumsComeCameraRollFirstWithoutEmptyOrDeletedOnes) {
    auto& manager = TZImageManager::manager();
    std::vector<TZAlbumModelPtr> albums;
    manager.getAllAlbums(false, true, [&](std::vector<TZAlbumModelPtr> list) { albums = std::move(list); });
    ASSERT_EQ(albums.size(), 2u) << "answered before the call returns";
    EXPECT_EQ(albums[0]->name, "相机胶卷");
    EXPECT_EQ(albums[0]->count, 3);
    ASSERT_EQ(albums[0]->models.size(), 0u) << "the record lists its items under the picker's defaults (none set)";
    EXPECT_EQ(albums[1]->name, "跑步");

    std::vector<TZAssetModelPtr> items;
    // The items are asked for from the album's fetch result with photos admitted, since the
    // album's own models list was empty just above.
    manager.getAssetsFromFetchResult(albums[0]->result(), false, true, [&](std::vector<TZAssetModelPtr> l) { items = l; });
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->asset->localIdentifier, "Camera Roll/portrait.jpg") << "oldest first";
    EXPECT_EQ(items[0]->type, TZAssetModel::Photo);
    EXPECT_EQ(items[0]->timeLength, "0:00");
    // The two flags are swapped here, so only videos are admitted, and this album has none. The
    // callback must still run with an empty list, because otherwise items would keep its three
    // entries.
    manager.getAssetsFromFetchResult(albums[0]->result(), true, false, [&](std::vector<TZAssetModelPtr> l) { items = l; });
    EXPECT_TRUE(items.empty()) << "images not admitted: an empty list, still delivered";

    // Without access nothing is listed, and nothing is called.
    phone::PhotoLibrary::shared().setAuthorizationStatus(phone::PhotoAuthorizationStatus::Denied);
    // A flag is needed because an empty list would look the same as no answer, and here the
    // callback must not run at all.
    bool called = false;
    manager.getAllAlbums(false, true, [&](std::vector<TZAlbumModelPtr>) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(TZImageManagerTest, ALateThumbnailNeverLandsInACellReusedForAnotherRow) {
    auto grid = std::make_shared<ZRAlbumPhotoViewController>();
    grid->view()->setFrame(phone::Rect(0, 0, 375, 100));
    auto assets = phone::PhotoLibrary::shared().fetchAssets(
        phone::PhotoLibrary::shared().fetchAssetCollections(phone::PhotoCollectionType::SmartAlbum, 209)[0]);
    std::vector<TZAssetModelPtr> list;
    for (auto& a : assets) list.push_back(TZAssetModel::modelWithAsset(a, 0));
    grid->setPhotoList(list);
    auto* cv = grid->photoCollectionView();
    // Asking the controller directly for the cell starts the thumbnail request for row 0 while the
    // loop stands still, so the answer cannot arrive before the cell is relabelled below.
    auto cell = std::dynamic_pointer_cast<ZRAlbumPhotoCell>(grid->cellForItemAtIndexPath(*cv, phone::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    // Before the first row's thumbnail arrives, the cell goes to the third row (its request not
    // cancelled, as when the answer is already on its way).
    cell->representedAssetIdentifier = list[2]->asset->localIdentifier;
    // Now the answer for row 0 is delivered. Its asset no longer matches the identifier the cell
    // carries, so the picture has to be dropped.
    settle();
    EXPECT_FALSE(cell->photoImageView()->image()) << "the first row's picture stays out of it";

    // A new list marks its first photo again.
    grid->didSelectItemAtIndexPath(*cv, phone::IndexPath(2, 0));
    // Row 2 is chosen on purpose: the next list holds one photo, so a selection carried over would
    // point past its end.
    EXPECT_EQ(grid->selectedIndexPath().row, 2);
    grid->setPhotoList({list[0]});
    EXPECT_EQ(grid->selectedIndexPath().row, 0);
}

TEST_F(TZImageManagerTest, APhotoAtThePreviewWidthIsScreenWideWhenNoPreviewWidthIsSet) {
    auto& manager = TZImageManager::manager();
    auto asset = phone::PhotoLibrary::shared().fetchAsset("Camera Roll/landscape.jpg");
    ASSERT_TRUE(asset);
    const phone::Screen& screen = phone::Screen::main();
    const double W = screen.bounds().size.width;
    // Unset (0, every caller but the picker), and set by the picker below the screen's width.
    for (double preview : {0.0, 300.0}) {
        manager.photoPreviewMaxWidth = preview;
        phone::ImagePtr last;
        // Keeps the last image delivered, so if a smaller one comes first it is the final one that
        // gets measured.
        manager.getPhotoWithAsset(asset, [&](phone::ImagePtr image, const phone::PhotoImageInfo&, bool) { last = image; });
        settle();
        ASSERT_TRUE(last) << preview;
        // The preview width counts only when it is above 0, and it never exceeds the screen. At a
        // screen scale of 2, a preview of 300 points gives 600 pixels across and, for the 800 by
        // 600 photo, 600 * 600 / 800 = 450 down.
        const double width = preview > 0 ? std::min(W, preview) : W;
        EXPECT_NEAR(last->size().width * last->scale(), width * screen.scale(), 1) << preview;
        EXPECT_NEAR(last->size().height * last->scale(), width * screen.scale() * 600 / 800, 1) << preview;
    }
    // Back to unset, because the manager is shared and a later user would otherwise get pictures
    // 300 points wide.
    manager.photoPreviewMaxWidth = 0;
}

}  // namespace

namespace {

// Adds one short clip to the fixture's camera roll, so that the tests on albums and photos above
// keep their plain count of three items.
class TZImageManagerVideoTest : public PhotoScreensTest {
protected:
    void SetUp() override {
        PhotoScreensTest::SetUp();
        // The clip must be on disk before it is fetched, since the library finds it by its folder
        // and file name. It runs for about one second, which the player item's duration is held
        // against below.
        ASSERT_TRUE(zestrel::testing::writeVideoClip((library / "Camera Roll" / "clip.mp4").string(), 10, 10));
        video = phone::PhotoLibrary::shared().fetchAsset("Camera Roll/clip.mp4");
        ASSERT_TRUE(video);
    }
    phone::PhotoAssetPtr video;
};

TEST_F(TZImageManagerVideoTest, AVideoGivesAPlayerItemAndAPhotoGivesNone) {
    phone::VideoPlayerItemPtr item;
    // Empty means not answered yet. The item alone could not tell that, because a null item is
    // also a valid answer.
    std::optional<phone::PhotoImageInfo> answer;
    TZImageManager::manager().getVideoWithAsset(video, [&](phone::VideoPlayerItemPtr i, const phone::PhotoImageInfo& info) {
        item = i;
        answer = info;
    });
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return answer.has_value(); }, 10));
    ASSERT_TRUE(item);
    EXPECT_NEAR(item->asset->duration, 1, 0.15);
    EXPECT_FALSE(answer->error);

    // Without this reset the wait below would end at once on the first answer. The item still
    // holds the clip's player item, so finding it null afterwards proves that the second callback
    // delivered null.
    answer.reset();
    TZImageManager::manager().getVideoWithAsset(phone::PhotoLibrary::shared().fetchAsset("Camera Roll/square.jpg"),
                                                [&](phone::VideoPlayerItemPtr i, const phone::PhotoImageInfo& info) {
                                                    item = i;
                                                    answer = info;
                                                });
    ASSERT_TRUE(phone::RunLoop::main().runUntil([&] { return answer.has_value(); }, 10));
    EXPECT_FALSE(item);
    EXPECT_TRUE(answer->error);
}

TEST_F(TZImageManagerVideoTest, TwoExportsInOneSecondWriteTwoFiles) {
    // The export may answer away from the main thread, so the list is guarded both where it is
    // filled and where the wait reads it.
    std::mutex m;
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i)
        TZImageManager::manager().getVideoOutputPathWithAsset(video, [&](const std::string& path) {
            {
                std::lock_guard<std::mutex> lock(m);
                paths.push_back(path);
            }
            // Posted after the lock is released, so the woken wait can take the mutex at once.
            phone::RunLoop::main().post([] {});  // wakes the wait below
        });
    ASSERT_TRUE(phone::RunLoop::main().runUntil(
        [&] {
            std::lock_guard<std::mutex> lock(m);
            return paths.size() == 2;
        },
        30));
    // The exports may finish in either order. Sorting settles it: '-' comes before '.' in ASCII,
    // so the name ending in "-2.mp4" is first.
    std::sort(paths.begin(), paths.end());
    const std::string stamp = phone::DateFormatter("yyyy-MM-dd-HH:mm:ss").stringFromDate(phone::Date::now());
    const std::string folder = phone::AppFolders::join(phone::AppFolders::dataRoot(), "tmp");
    EXPECT_EQ(paths[0], phone::AppFolders::join(folder, "output-" + stamp + "-2.mp4"));
    EXPECT_EQ(paths[1], phone::AppFolders::join(folder, "output-" + stamp + ".mp4"));
    for (const auto& p : paths) {
        // Opening each file shows that both exports are complete clips of the source's size, not
        // just two different names.
        auto clip = phone::VideoAsset::open(p);
        ASSERT_TRUE(clip) << p;
        EXPECT_EQ(clip->naturalSize, phone::Size(64, 48));
    }
}

}  // namespace
