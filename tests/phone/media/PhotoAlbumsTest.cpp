// The photo library's folder tree: albums, items, names that are not paths, saving bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoLibrary.h"
#include "tests/phone/media/PhotoFileTestSupport.h"
#include "tests/phone/media/VideoClipTestSupport.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

class PhotoAlbumsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1'000'000);
        base = fs::temp_directory_path() / ("zestrel-albums-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        // The library lies beside the data folder and not inside it, so what the app stores cannot
        // turn up as an album.
        lib = base / "library";
        fs::create_directories(lib / "Camera Roll");
        fs::create_directories(lib / "Recently Deleted");
        fs::create_directories(lib / "Favorites");
        fs::create_directories(lib / "跑步");
        AppFolders::setDataRoot((base / "data").string());
        PhotoLibrary::shared().reset();
        PhotoLibrary::shared().setLibraryRoot(lib.string());
    }
    void TearDown() override {
        PhotoLibrary::shared().reset();
        fs::remove_all(base);
        RunLoop::main().reset();
    }
    void jpeg(const fs::path& p, int w, int h, int orientation, const char* date) {
        // A failed ASSERT leaves only this helper; the test goes on with the failure recorded.
        ASSERT_TRUE(zestrel::testing::writeJpegFile(p.string(), w, h, orientation, date));
    }
    // Finds an album by its folder name, trying the smart albums before the user's own. An unknown
    // name gives an empty collection and not an error.
    static PhotoAssetCollection collection(const std::string& name) {
        for (auto type : {PhotoCollectionType::SmartAlbum, PhotoCollectionType::Album})
            for (auto& c : PhotoLibrary::shared().fetchAssetCollections(type, 223 | 7))
                if (c.localIdentifier == name) return c;
        return {};
    }
    // Keeps the order of the fetch, so comparing the names also checks the sorting.
    static std::vector<std::string> ids(const std::vector<PhotoAssetPtr>& assets) {
        std::vector<std::string> out;
        for (auto& a : assets) out.push_back(a->localIdentifier);
        return out;
    }
    fs::path base, lib;
};

TEST_F(PhotoAlbumsTest, FoldersAreSmartOrUserAlbumsByName) {
    auto& library = PhotoLibrary::shared();
    auto smart = library.fetchAssetCollections(PhotoCollectionType::SmartAlbum, 223);
    ASSERT_EQ(smart.size(), 3u);  // the empty and the deleted ones too: the caller filters
    EXPECT_EQ(smart[0].localizedTitle, "Camera Roll");
    EXPECT_EQ(smart[0].subtype, PhotoCollectionSubtype::SmartAlbumUserLibrary);
    // The three smart folders come as Camera Roll, Favorites, Recently Deleted, which is why the
    // deleted one is at index 2. The fourth folder has no smart name and appears as a user album
    // below.
    EXPECT_EQ(smart[2].subtype, PhotoCollectionSubtype::SmartAlbumRecentlyDeleted);
    // Passing one subtype narrows the result to that album alone.
    auto roll = library.fetchAssetCollections(PhotoCollectionType::SmartAlbum, PhotoCollectionSubtype::SmartAlbumUserLibrary);
    ASSERT_EQ(roll.size(), 1u);
    EXPECT_EQ(roll[0].localIdentifier, "Camera Roll");
    auto user = library.fetchAssetCollections(PhotoCollectionType::Album, 7);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].localizedTitle, "跑步");
    EXPECT_EQ(user[0].subtype, PhotoCollectionSubtype::AlbumRegular);
}

TEST_F(PhotoAlbumsTest, ItemsComeOldestFirstWithTypesSizesAndDurations) {
    // Orientation 6 turns the picture a quarter, so a stored 64 x 48 is reported as 48 x 64
    // further down.
    jpeg(lib / "Camera Roll" / "b.jpg", 64, 48, 6, "2026:03:02 08:00:00");  // stored wide, shown upright
    jpeg(lib / "Camera Roll" / "a.jpg", 40, 30, 1, "2026:03:03 08:00:00");
    jpeg(lib / "Camera Roll" / "c.JPG", 30, 30, 0, "");                     // no EXIF: the file's time
    fs::last_write_time(lib / "Camera Roll" / "c.JPG", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // 25 frames at 10 a second last 2.5 seconds, the duration expected below with a little room
    // for the container's rounding.
    ASSERT_TRUE(zestrel::testing::writeVideoClip((lib / "Camera Roll" / "clip.mp4").string(), 25, 10));
    // These three must not become items: a file of another type, a hidden file, and a directory
    // whose name merely ends like a picture. The upper-case extension of c.JPG, in contrast, is
    // accepted.
    std::ofstream(lib / "Camera Roll" / "notes.txt") << "not an item";
    std::ofstream(lib / "Camera Roll" / ".hidden.jpg") << "x";
    fs::create_directories(lib / "Camera Roll" / "inner.jpg");

    auto all = PhotoLibrary::shared().fetchAssets(collection("Camera Roll"));
    ASSERT_EQ(ids(all), (std::vector<std::string>{"Camera Roll/c.JPG", "Camera Roll/b.jpg", "Camera Roll/a.jpg",
                                                  "Camera Roll/clip.mp4"}));
    EXPECT_EQ(all[1]->mediaType, PhotoMediaType::Image);
    EXPECT_EQ(all[1]->pixelWidth, 48);
    EXPECT_EQ(all[1]->pixelHeight, 64);
    EXPECT_EQ(all[3]->mediaType, PhotoMediaType::Video);
    EXPECT_NEAR(all[3]->duration, 2.5, 0.15);

    // Default options return pictures and videos alike, oldest first; each of the two option sets
    // here changes one of those.
    PhotoFetchOptions videos;
    videos.mediaType = PhotoMediaType::Video;
    EXPECT_EQ(PhotoLibrary::shared().fetchAssets(collection("Camera Roll"), videos).size(), 1u);
    PhotoFetchOptions newest;
    newest.creationDateAscending = false;
    EXPECT_EQ(PhotoLibrary::shared().fetchAssets(collection("Camera Roll"), newest)[0]->localIdentifier,
              "Camera Roll/clip.mp4");
    EXPECT_TRUE(PhotoLibrary::shared().fetchAssets(collection("Favorites")).empty());
}

TEST_F(PhotoAlbumsTest, NamesThatLeadOutOfTheLibraryAreNoItems) {
    jpeg(lib / "跑步" / "a.jpg", 20, 20, 1, "2026:03:03 08:00:00");
    jpeg(base / "outside.jpg", 20, 20, 1, "2026:03:03 08:00:00");
    // The link sits in an album and has a picture's name, but its target is outside the library,
    // so neither the listing nor a lookup by name may return it.
    fs::create_symlink(base / "outside.jpg", lib / "跑步" / "link.jpg");
    fs::create_directories(base / "elsewhere");
    jpeg(base / "elsewhere" / "x.jpg", 20, 20, 1, "2026:03:03 08:00:00");
    fs::create_directory_symlink(base / "elsewhere", lib / "Linked");

    EXPECT_EQ(ids(PhotoLibrary::shared().fetchAssets(collection("跑步"))), std::vector<std::string>{"跑步/a.jpg"});
    // The linked directory does not count as an album, so the folder made in SetUp remains the
    // only one.
    EXPECT_TRUE(PhotoLibrary::shared().fetchAssetCollections(PhotoCollectionType::Album, 7).size() == 1u);
    // A plain name is found, which shows that the refusals below come from the names and not from
    // an unreadable library.
    ASSERT_TRUE(PhotoLibrary::shared().fetchAsset("跑步/a.jpg"));
    // Some of these climb out, pass through a link or are absolute; others name a folder. The one
    // that goes up and comes back leads to a real item and is refused too, so an item answers to
    // its plain album/file name and not to other spellings of the path.
    for (const char* name : {"跑步/link.jpg", "跑步/../../outside.jpg", "../outside.jpg", "跑步/../跑步/a.jpg",
                             "/tmp/x.jpg", "跑步", "Linked/x.jpg", "跑步/"})
        EXPECT_FALSE(PhotoLibrary::shared().fetchAsset(name)) << name;
    PhotoAssetCollection forged;
    // A collection is a plain struct that callers can fill in themselves, so its identifier is
    // checked as well and gives no items when it points above the library.
    forged.localIdentifier = "..";
    EXPECT_TRUE(PhotoLibrary::shared().fetchAssets(forged).empty());
}

TEST_F(PhotoAlbumsTest, SavedBytesBecomeACameraRollItemAndBadBytesWriteNothing) {
    std::string id;
    std::optional<Error> error;
    // Clears the last answer, saves, then drains the loop, so id and error describe this call
    // alone. The error is copied because the pointer is only given for the length of the callback.
    auto save = [&](const std::string& bytes) {
        id.clear();
        error.reset();
        PhotoLibrary::shared().createAssetFromImageData(bytes, [&](const std::string& i, const Error* e) {
            id = i;
            if (e) error = *e;
        });
        // Before the loop runs neither may be set: callers can rely on the callback not firing
        // inside the call itself.
        EXPECT_TRUE(id.empty() && !error) << "answers come on the run loop";
        RunLoop::main().runPending();
    };
    std::string good = zestrel::testing::jpegBytes(32, 24, 1, "2026:03:03 08:00:00", {10, 20, 30}, 0);
    save(good);
    EXPECT_FALSE(error);
    EXPECT_EQ(id, "Camera Roll/IMG_0001.JPG");
    ASSERT_TRUE(PhotoLibrary::shared().fetchAsset(id));
    EXPECT_EQ(PhotoLibrary::shared().fetchAsset(id)->pixelWidth, 32);

    // Text, a JPEG cut in half and no bytes at all. The half still begins like a JPEG, so looking
    // at the header would not be enough to refuse it.
    for (const std::string& bad : {std::string("not a picture"), good.substr(0, good.size() / 2), std::string()}) {
        save(bad);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, PhotoLibrary::NoImage);
    }
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(lib / "Camera Roll")) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"IMG_0001.JPG"}) << "no half-written or temporary file stays";

    PhotoLibrary::shared().setAuthorizationStatus(PhotoAuthorizationStatus::Denied);
    // The bytes are the ones accepted earlier, so the error can only come from the denied
    // permission.
    save(good);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, PhotoLibrary::AccessDenied);
}

TEST_F(PhotoAlbumsTest, WithoutARootTheSavedPhotosFolderIsTheOneAlbum) {
    PhotoLibrary::shared().setLibraryRoot("");
    PhotoLibrary::shared().saveImageToSavedPhotosAlbum(Image::withColor(Color(1, 0, 0, 1), Size(4, 4)), nullptr);
    // The save completes on the loop, so it must be drained before the album is read. No callback
    // was passed, which is allowed.
    RunLoop::main().runPending();
    auto albums = PhotoLibrary::shared().fetchAssetCollections(PhotoCollectionType::SmartAlbum, 223);
    ASSERT_EQ(albums.size(), 1u);
    auto items = PhotoLibrary::shared().fetchAssets(albums[0]);
    ASSERT_EQ(items.size(), 1u);
    // An image object is stored as PNG, while the JPEG bytes in the test above kept a JPG name.
    EXPECT_EQ(items[0]->localIdentifier, "Camera Roll/IMG_0001.PNG");
    // The identifier starts with the album's title even though the file lies in the saved photos
    // folder, so use filePath to open an item and do not build a path from its identifier.
    EXPECT_EQ(fs::path(items[0]->filePath).parent_path(), fs::path(PhotoLibrary::shared().savedPhotosFolder()));
}

}  // namespace
