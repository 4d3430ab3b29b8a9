/*
 * Compresses a small picture to its palette form and compares the result with the source byte by
 * byte, then tries a temporary folder that cannot be used. Each test gets its own data root, and
 * the tests look at the tmp entry below it to see what the call left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Category/PNGCompression.h"
#include "phone/foundation/AppFolders.h"

namespace {

class PNGCompressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs out of each other's folder.
        root_ = std::filesystem::temp_directory_path() /
                ("zr-pngc-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        phone::AppFolders::setDataRoot(root_.string());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::vector<std::string> tmpEntries() const {
        std::vector<std::string> names;
        // directory_iterator throws on a path that is no directory, so an absent tmp counts as
        // empty.
        if (!std::filesystem::is_directory(root_ / "tmp")) return names;
        for (const auto& e : std::filesystem::directory_iterator(root_ / "tmp")) names.push_back(e.path().filename());
        return names;
    }

    std::filesystem::path root_;
};

// A picture of a few flat colours with a translucent band: the palette keeps them exactly.
phone::ImagePtr flatPicture() {
    const int w = 40, h = 30;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // Two reds times three row bands of green and alpha make six colours; pixel (25, 27),
            // for example, is 0, 0, 64, 128.
            p[0] = x < 20 ? 255 : 0;
            p[1] = y < 15 ? 128 : 0;
            p[2] = 64;
            p[3] = y >= 25 ? 128 : 255;
        }
    }
    return phone::Image::fromRGBA(w, h, px.data(), 0, false, 2.0);
}

}  // namespace

TEST_F(PNGCompressionTest, GivesThePaletteVersionOfThePictureAndLeavesNoFileBehind) {
    auto picture = flatPicture();
    ASSERT_TRUE(picture);
    phone::ImagePtr out = compressPNGImage(*picture, phone::AppFolders::tmp());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 40);
    EXPECT_EQ(out->pixelHeight(), 30);
    EXPECT_EQ(out->scale(), 2.0);
    auto a = picture->rgbaPixels(), b = out->rgbaPixels();
    ASSERT_EQ(a.size(), b.size());
    // Channels may differ by 2. ASSERT stops at the first bad byte, where EXPECT could report up
    // to 4800.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(int(a[i]), int(b[i]), 2) << i;
    EXPECT_TRUE(tmpEntries().empty());
}

TEST_F(PNGCompressionTest, WithoutAUsableTemporaryFolderGivesNothing) {
    // A file where the temporary folder should be: nothing can be written.
    std::ofstream(root_ / "tmp") << "in the way";
    auto picture = flatPicture();
    EXPECT_EQ(compressPNGImage(*picture, (root_ / "tmp").string()), nullptr);
    // The file in the way must outlive the failed call, neither deleted nor turned into a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ / "tmp"));
}
