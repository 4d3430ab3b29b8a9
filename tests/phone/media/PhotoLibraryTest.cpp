/*
 * Checks that saved pictures become numbered PNG files in the album, and that refused access or a
 * missing picture gives an error and leaves no file. The run loop and the library are shared by
 * the whole process, so both are reset around each test, and the data root is a temporary folder
 * of the test's own. Saves go through one helper, which starts the save, turns the run loop and
 * hands back the error. Access is settled at the first save, so a test that wants a refusal sets
 * the user's answer after the reset and before saving.
 */
#include "phone/media/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1'000'000);
        root = fs::temp_directory_path() /
               ("zestrel-photos-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        AppFolders::setDataRoot(root.string());
        PhotoLibrary::shared().reset();
    }
    void TearDown() override {
        PhotoLibrary::shared().reset();
        fs::remove_all(root);
        RunLoop::main().reset();
    }
    // Returns no value when the save worked, so EXPECT_FALSE(save(...)) expects success.
    std::optional<Error> save(const ImagePtr& image) {
        std::optional<Error> result;
        bool answered = false;
        PhotoLibrary::shared().saveImageToSavedPhotosAlbum(image, [&](const Error* e) {
            answered = true;
            // Copied, so the result does not depend on how long the handler's pointer stays valid.
            if (e) result = *e;
        });
        EXPECT_FALSE(answered) << "answers come on the run loop";
        RunLoop::main().runPending();
        EXPECT_TRUE(answered);
        return result;
    }
    fs::path root;
};

TEST_F(PhotoLibraryTest, SavedPicturesGoIntoTheAlbumFolderInOrder) {
    ImagePtr red = Image::withColor(Color(1, 0, 0, 1), Size(10, 6), 2);
    EXPECT_FALSE(save(red));
    EXPECT_FALSE(save(Image::withColor(Color(0, 0, 1, 1), Size(3, 3))));
    EXPECT_EQ(PhotoLibrary::shared().authorizationStatus(), PhotoAuthorizationStatus::Authorized) << "asked on the first save";
    auto photos = PhotoLibrary::shared().savedPhotos();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(fs::path(photos[0]).filename(), "IMG_0001.PNG");
    EXPECT_EQ(fs::path(photos[1]).filename(), "IMG_0002.PNG");
    ImagePtr back = Image::fromFile(photos[0], 1);
    ASSERT_TRUE(back);
    // 10 points at scale 2 are 20 pixels: the file keeps the full pixels, not the point size.
    EXPECT_EQ(back->pixelWidth(), 20);
    EXPECT_NEAR(back->pixelColor(5, 5).red, 1, 0.01);
}

TEST_F(PhotoLibraryTest, RefusedAccessOrNoPictureSavesNothing) {
    struct Case {
        PhotoAuthorizationStatus answer;
        ImagePtr image;
        int64_t code;
    };
    ImagePtr picture = Image::withColor(Color(0, 1, 0, 1), Size(2, 2));
    for (const Case& c : {Case{PhotoAuthorizationStatus::Denied, picture, PhotoLibrary::AccessDenied},
                          Case{PhotoAuthorizationStatus::Restricted, picture, PhotoLibrary::AccessDenied},
                          Case{PhotoAuthorizationStatus::Authorized, nullptr, PhotoLibrary::NoImage}}) {
        // Clears the decision made in the case before, so that this case's answer is the one that
        // counts. The last case allows access, which leaves the null picture as the only reason to
        // fail.
        PhotoLibrary::shared().reset();
        PhotoLibrary::shared().setUserAnswer(c.answer);
        auto error = save(c.image);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, PhotoLibrary::kErrorDomain);
        EXPECT_EQ(error->code, c.code);
        EXPECT_FALSE(error->message.empty());
    }
    EXPECT_TRUE(PhotoLibrary::shared().savedPhotos().empty());

    // Allowed later in the settings: the next save works.
    PhotoLibrary::shared().setAuthorizationStatus(PhotoAuthorizationStatus::Authorized);
    EXPECT_FALSE(save(picture));
}

}  // namespace
