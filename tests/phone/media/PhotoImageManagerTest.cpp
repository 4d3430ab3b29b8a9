// Pictures of library items by size: shrink-on-decode (DCT scaling, or whole blocks of the
// full-size rows), orientation, async answers, cancelling, files that do not decode.
#include "phone/media/PhotoImageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/PhotoImageReader.h"
#include "tests/phone/media/PhotoFileTestSupport.h"
#include "tests/support/HostileImageFiles.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

// One call of a request's handler, kept so that a test can check how many answers came, in what
// order and with what in them, after the run loop has turned.
struct Answer {
    ImagePtr image;
    PhotoImageInfo info;
};

// The run loop, the photo library and the image manager are shared by the whole process, so each
// test starts from a reset and its own folder of photos. The folder name holds the process id and
// the test name, which keeps test programs running side by side apart.
class PhotoImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1'000'000);
        base = fs::temp_directory_path() / ("zestrel-photo-images-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "Camera Roll");
        PhotoLibrary::shared().reset();
        PhotoLibrary::shared().setLibraryRoot(base.string());
    }
    void TearDown() override {
        // A test that stops early at a failed ASSERT can leave requests open. They are drained
        // first, because they may still read the photos that are deleted below.
        RunLoop::main().runUntil([] { return PhotoImageManager::defaultManager().pendingRequests() == 0; }, 10);
        PhotoLibrary::shared().reset();
        fs::remove_all(base);
        RunLoop::main().reset();
    }
    // Writes a JPEG into the album folder and fetches it by its path below the library root, which
    // serves as its identifier. `w` and `h` are the stored sizes, so with orientations 5 to 8 the
    // asset shows `h` wide. A failed write is only an EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    PhotoAssetPtr photo(const std::string& name, int w, int h, int orientation) {
        EXPECT_TRUE(zestrel::testing::writeJpegFile((base / "Camera Roll" / name).string(), w, h, orientation,
                                                    "2026:03:03 08:00:00"));
        return PhotoLibrary::shared().fetchAsset("Camera Roll/" + name);
    }
    // Sends one request and turns the run loop until the manager has none left, then returns the
    // answers in the order they came. The count is the manager's own, so another open request
    // would be waited for too.
    std::vector<Answer> request(const PhotoAssetPtr& asset, Size target, PhotoImageContentMode mode = PhotoImageContentMode::AspectFill,
                                PhotoImageRequestOptions options = {}) {
        // Shared with the handler, so an answer that comes after the wait has timed out still has
        // a vector to go into.
        auto answers = std::make_shared<std::vector<Answer>>();
        auto& manager = PhotoImageManager::defaultManager();
        manager.requestImage(asset, target, mode, options,
                             [answers](ImagePtr image, const PhotoImageInfo& info) { answers->push_back({image, info}); });
        EXPECT_TRUE(answers->empty()) << "never inside the call";
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return manager.pendingRequests() == 0; }, 20));
        return *answers;
    }
    fs::path base;
};

// The DCT scaling works in eighths of the stored size, and both sides have to reach the minimum.
// For 700 x 700 the height decides: 4/8 gives 800 x 600, which is too low, so 5/8 with 1000 x 750
// is taken.
TEST_F(PhotoImageManagerTest, TheDecoderShrinksToTheSmallestEighthThatCovers) {
    std::string bytes = zestrel::testing::jpegBytes(1600, 1200, 1, "2026:03:03 08:00:00", {100, 150, 200}, 0);
    struct Case {
        Size min;
        int w, h;
    } cases[] = {
        {Size(100, 100), 200, 150},    // 1/8
        {Size(201, 10), 400, 300},     // 2/8: 1/8 is one pixel short
        {Size(700, 700), 1000, 750},   // 5/8
        {Size(1600, 1200), 1600, 1200},
        {Size(5000, 5000), 1600, 1200},  // never larger than the file
        {Size(), 1600, 1200},            // the whole picture
    };
    for (const auto& c : cases) {
        auto image = PhotoImageReader::decode(bytes, c.min);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.w) << c.min.width;
        EXPECT_EQ(image->pixelHeight(), c.h) << c.min.width;
    }
    // Scaled as it decodes: the decode's own scaled pixels, to within the two levels the banded
    // scaling allows, in its orientation.
    std::string turned = zestrel::testing::jpegBytes(1600, 1200, 6, "2026:03:03 08:00:00", {100, 150, 200}, 1);
    int askedW = 0, askedH = 0;
    // The callback is told the size the DCT scaling arrives at, here 5/8 of 1600 x 1200, and
    // answers with the size to scale the rows to. Both are in stored axes, although orientation 6
    // shows the picture turned.
    auto scaled = PhotoImageReader::decodeScaled(turned, Size(700, 700), [&](int w, int h) {
        askedW = w, askedH = h;
        return Size(901, 676);
    });
    ASSERT_TRUE(scaled);
    EXPECT_EQ(askedW, 1000);
    EXPECT_EQ(askedH, 750);
    EXPECT_EQ(scaled->pixelWidth(), 901);
    EXPECT_EQ(scaled->orientation(), ImageOrientation::Right);
    // With the orientation set to Up the stored and shown axes are the same, so 901 x 676 names
    // the same sides here as in the callback.
    auto reference = PhotoImageReader::decode(turned, Size(700, 700))->withOrientation(ImageOrientation::Up)->scaledTo(Size(901, 676));
    const auto a = scaled->rgbaPixels(), b = reference->rgbaPixels();
    // Has to hold before the loop below, which indexes both buffers by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    EXPECT_LE(most, 2);
    auto info = PhotoImageReader::readInfo(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixelWidth, 1600);
    ASSERT_TRUE(info->creationDate);
    // An EXIF date carries no time zone, and this expects it read as UTC: 20,515 days of 86,400
    // seconds plus 28,800 for eight hours.
    EXPECT_EQ(info->creationDate->timeIntervalSince1970(), 1772524800.0);  // 2026-03-03 08:00:00 UTC
}

// A JPEG cut short anywhere gets one verdict from every decoder: the library's whole, DCT-scaled,
// shrunk and row-scaled decodes and the graphics layer's (which showed grey filler rows for it).
TEST_F(PhotoImageManagerTest, ATruncatedJpegGetsOneVerdictFromEveryDecoder) {
    for (bool progressive : {false, true}) {
        std::string bytes = zestrel::testing::jpegBytes(97, 61, 6, "2026:03:03 08:00:00", {100, 150, 200}, 3);
        // jpegBytes writes baseline files only, so the progressive round replaces those bytes with
        // a seed file.
        if (progressive) {
            std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/fuzz/seeds/phone_photo_image/progressive.jpg", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A seed file that cannot be opened reads as an empty string without any error. This stops
        // the test there, and leaves the loop below lengths to try.
        ASSERT_GT(bytes.size(), 300u);
        int refused = 0;
        // Steps of seven bytes, then single bytes near the end, where the last of the picture data
        // and the end marker lie. With 1,000 bytes the lengths run 200, 207 and so on to 921, then
        // 922, 923 up to 1,000, so the uncut file is compared too.
        for (size_t n = 200; n <= bytes.size(); n += (n + 80 < bytes.size() ? 7 : 1)) {
            const std::string cut = bytes.substr(0, n);
            // The full-size decode sets the verdict for this length. The test does not say which
            // cuts must be refused, only that the other four decodes agree.
            const bool whole = PhotoImageReader::decode(cut) != nullptr;
            refused += !whole;
            SCOPED_TRACE(std::to_string(n) + (progressive ? " progressive" : ""));
            ASSERT_EQ(Image::fromData(cut, 1.0) != nullptr, whole);
            ASSERT_EQ(PhotoImageReader::decode(cut, Size(8, 8)) != nullptr, whole);
            ASSERT_EQ(PhotoImageReader::decodeShrunk(cut, 3) != nullptr, whole);
            ASSERT_EQ(PhotoImageReader::decodeScaled(cut, Size(), [](int w, int h) { return Size(w / 2, h / 2); }) != nullptr, whole);
        }
        // Decoders that accepted everything would agree as well, so some of the cuts must really
        // have been refused.
        EXPECT_GT(refused, 10);
        EXPECT_TRUE(Image::fromData(bytes, 1.0)) << "the whole file decodes";
    }
}

// A header of 49,924 x 4 pixels, wider than the drawing layer's pictures go, over a scan that
// stops early (found by fuzzing): refused by every decoder and by the header reading alike, where
// the shrunk and DCT-scaled decodes gave a picture and the whole one none.
TEST_F(PhotoImageManagerTest, AHeaderWiderThanAPictureGoesIsRefusedByEveryDecoder) {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/fuzz/seeds/phone_photo_image/wider-than-a-picture-goes.jpg",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this a missing seed file would pass the test, since empty bytes are refused as well.
    ASSERT_GT(bytes.size(), 200u);
    EXPECT_FALSE(PhotoImageReader::readInfo(bytes));
    const bool whole = PhotoImageReader::decode(bytes) != nullptr;
    EXPECT_FALSE(whole);
    EXPECT_EQ(PhotoImageReader::decode(bytes, Size(8, 8)) != nullptr, whole);
    EXPECT_EQ(PhotoImageReader::decodeShrunk(bytes, 3) != nullptr, whole);
    EXPECT_EQ(PhotoImageReader::decodeScaled(bytes, Size(), [](int w, int h) { return Size(w / 2, h / 2); }) != nullptr,
              whole);
}

TEST_F(PhotoImageManagerTest, AShrunkDecodeHasTheWholePicturesShrunkPixelsAndCanAnswerAtOnce) {
    // Sizes that leave part blocks at the right and bottom edges, one of them turned.
    struct Case {
        // 203 by 2 leaves one column over, 203 by 3 leaves two, and 97 x 61 by 7 leaves six
        // columns and five rows. 40 x 30 by 64 is smaller than one block both ways, so the whole
        // picture is a single part block.
        int w, h, orientation, factor;
    } cases[] = {{203, 150, 1, 2}, {203, 150, 6, 3}, {97, 61, 3, 7}, {40, 30, 1, 64}};
    for (const auto& c : cases) {
        std::string bytes = zestrel::testing::jpegBytes(c.w, c.h, c.orientation, "2026:03:03 08:00:00", {100, 150, 200}, 3);
        auto whole = PhotoImageReader::decode(bytes);
        auto shrunk = PhotoImageReader::decodeShrunk(bytes, c.factor);
        ASSERT_TRUE(whole && shrunk);
        EXPECT_EQ(shrunk->orientation(), whole->orientation()) << c.w;
        // Exact equality, unlike the two levels allowed for scaling: shrinking row by row while
        // decoding must give the same bytes as shrinking the finished picture.
        EXPECT_EQ(shrunk->rgbaPixels(), whole->shrunkBy(c.factor)->rgbaPixels()) << c.w << " / " << c.factor;
        EXPECT_EQ(PhotoImageReader::decodeShrunk(bytes, 1)->rgbaPixels(), whole->rgbaPixels());
        // By the time the data runs out most rows have been shrunk already, and they must not be
        // handed out as a picture.
        EXPECT_FALSE(PhotoImageReader::decodeShrunk(bytes.substr(0, bytes.size() - 40), c.factor)) << "truncated";
    }
    std::string png = Image::withColor(Color(1, 0, 0, 1), Size(5, 3))->pngData();
    // Five columns by two make two whole blocks and a part one, hence three.
    EXPECT_EQ(PhotoImageReader::decodeShrunk(png, 2)->pixelWidth(), 3);
    EXPECT_FALSE(PhotoImageReader::decodeShrunk("GIF89a", 2));

    // Through the manager, asked to answer at once: one answer inside the call, the whole
    // picture shrunk, no quick one first.
    auto asset = photo("big.jpg", 1600, 1200, 8);
    PhotoImageRequestOptions options;
    options.shrinkFactor = 3;
    options.synchronous = true;
    std::vector<Answer> answers;
    auto& manager = PhotoImageManager::defaultManager();
    manager.requestImage(asset, PhotoImageManager::kMaximumSize, PhotoImageContentMode::AspectFit, options,
                         [&](ImagePtr image, const PhotoImageInfo& info) { answers.push_back({image, info}); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(manager.pendingRequests(), 0);
    ASSERT_TRUE(answers[0].image);
    EXPECT_FALSE(answers[0].info.degraded);
    // 1600 / 3 is 533.3, rounded up to 534 for the part block, and 1200 / 3 is 400. These are
    // stored sizes: orientation 8 shows the picture 400 wide.
    EXPECT_EQ(answers[0].image->pixelWidth(), 534);
    EXPECT_EQ(answers[0].image->pixelHeight(), 400);
    EXPECT_EQ(answers[0].image->orientation(), ImageOrientation::Left);
    RunLoop::main().runPending();
    EXPECT_EQ(answers.size(), 1u) << "nothing more on the run loop";
}

TEST_F(PhotoImageManagerTest, BytesThatDoNotDecodeGiveNoPicture) {
    std::string good = zestrel::testing::jpegBytes(64, 48, 6, "2026:03:03 08:00:00", {100, 150, 200}, 0);
    std::string png = Image::withColor(Color(1, 0, 0, 1), Size(5, 3))->pngData();
    // The untouched PNG reads and decodes, so the refusal of `hugePng` below comes from its
    // changed byte.
    EXPECT_EQ(PhotoImageReader::readInfo(png)->pixelWidth, 5);
    EXPECT_TRUE(PhotoImageReader::decode(png));
    std::string hugePng = png;
    // The width follows the 8-byte signature and the 4-byte length and type of the first chunk,
    // high byte first. 00 00 00 05 becomes 7F 00 00 05, which is 2,130,706,437.
    hugePng[16] = '\x7f';  // a header that claims two thousand million columns
    for (const std::string& bad : {good.substr(0, good.size() - 40), good.substr(0, 300), std::string("\xFF\xD8\xFF"),
                                   std::string("GIF89a"), hugePng, std::string()}) {
        EXPECT_FALSE(PhotoImageReader::decode(bad)) << bad.size();
        EXPECT_FALSE(PhotoImageReader::decodeScaled(bad, Size(8, 6), [](int, int) { return Size(5, 4); })) << bad.size();
    }
    EXPECT_FALSE(PhotoImageReader::readInfo(hugePng));
}

TEST_F(PhotoImageManagerTest, AThumbnailCoversItsTargetAndKeepsTheOrientation) {
    auto upright = photo("turned.jpg", 1600, 1200, 6);  // shown 1200 wide, 1600 high
    ASSERT_TRUE(upright);
    // An asset gives its sizes as shown, while an Image's pixelWidth is the stored one.
    EXPECT_EQ(upright->pixelWidth, 1200);
    // To fill, the larger ratio wins: 150 / 1200 is 1/8 and 150 / 1600 is less, so the answer is
    // 150 x 200.
    auto answers = request(upright, Size(150, 150));
    ASSERT_EQ(answers.size(), 1u) << "a small target needs no quick picture first";
    const Answer& a = answers[0];
    ASSERT_TRUE(a.image);
    EXPECT_FALSE(a.info.degraded);
    EXPECT_FALSE(a.info.error);
    EXPECT_EQ(a.info.fileURL, "file://" + upright->filePath);
    EXPECT_EQ(a.image->orientation(), ImageOrientation::Right);
    EXPECT_EQ(a.image->size().width, 150);  // the shorter upright side meets the target
    EXPECT_EQ(a.image->size().height, 200);

    // To fit, the smaller ratio wins: 150 / 1600 makes the width 112.5, so only the height is
    // checked as a round number.
    auto fit = request(upright, Size(150, 150), PhotoImageContentMode::AspectFit);
    ASSERT_TRUE(fit.back().image);
    EXPECT_EQ(fit.back().image->size().height, 150);
}

TEST_F(PhotoImageManagerTest, TheWholePictureFollowsAQuickOne) {
    auto asset = photo("big.jpg", 1600, 1200, 1);
    auto answers = request(asset, PhotoImageManager::kMaximumSize, PhotoImageContentMode::AspectFit);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].info.degraded);
    // The quick picture is the 1/8 decode: 1600 / 8 = 200.
    EXPECT_EQ(answers[0].image->pixelWidth(), 200);
    EXPECT_EQ(answers[0].info.fileURL, "") << "only the picture from the file names it";
    EXPECT_FALSE(answers[1].info.degraded);
    EXPECT_EQ(answers[1].image->pixelWidth(), 1600);
    EXPECT_EQ(answers[1].info.fileURL, "file://" + asset->filePath);
    // This delivery mode leaves out the quick picture, so the same request gives one answer
    // instead of two.
    PhotoImageRequestOptions high;
    high.deliveryMode = PhotoImageDeliveryMode::HighQualityFormat;
    EXPECT_EQ(request(asset, PhotoImageManager::kMaximumSize, PhotoImageContentMode::AspectFit, high).size(), 1u);
}

TEST_F(PhotoImageManagerTest, ACancelledRequestAnswersOnceWithoutAPicture) {
    auto asset = photo("a.jpg", 800, 600, 1);
    auto& manager = PhotoImageManager::defaultManager();
    std::vector<Answer> answers;
    auto id = manager.requestImage(asset, Size(100, 100), PhotoImageContentMode::AspectFill, {},
                                   [&](ImagePtr image, const PhotoImageInfo& info) { answers.push_back({image, info}); });
    // Cancelled before the run loop has turned, so no answer can have been delivered yet. The
    // request still owes its one answer, and the wait below is for that.
    manager.cancelImageRequest(id);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return manager.pendingRequests() == 0; }, 20));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].info.cancelled);
    EXPECT_FALSE(answers[0].image);
}

TEST_F(PhotoImageManagerTest, AFileThatDoesNotDecodeAnswersAnError) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the library looks for the file.
    std::ofstream(base / "Camera Roll" / "broken.jpg") << "\xFF\xD8\xFF\xE0 this is no picture";
    auto asset = PhotoLibrary::shared().fetchAsset("Camera Roll/broken.jpg");
    ASSERT_TRUE(asset) << "listed: the library cannot tell before it decodes";
    auto answers = request(asset, Size(100, 100));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].image);
    ASSERT_TRUE(answers[0].info.error);
    EXPECT_EQ(answers[0].info.error->code, PhotoImageManager::NotAPicture);
    EXPECT_FALSE(answers[0].info.error->message.empty());
}

// The target has to be compared in stored axes. Held unturned against the stored 1600 x 1200, a
// target of 150 x 200 would find the 200 x 150 eighth too low and take 400 x 300, and scaling that
// down gives other pixels. In the AspectFit case the width decides: 150 / 1200 is 1/8, while 400 /
// 1600 is 1/4.
TEST_F(PhotoImageManagerTest, ATurnedPhotoGetsTheSmallestDecodeThatCoversItsTarget) {
    // Stored 1600 x 1200: an upright 150 x 200 (or 200 x 150) is exactly its eighth, so the
    // answer is that decode itself, not a larger one scaled down to it.
    struct Case {
        int orientation;
        Size target;
        PhotoImageContentMode mode;
    } cases[] = {
        {6, Size(150, 200), PhotoImageContentMode::AspectFill},
        {8, Size(150, 200), PhotoImageContentMode::AspectFill},
        {5, Size(150, 400), PhotoImageContentMode::AspectFit},
        {1, Size(200, 150), PhotoImageContentMode::AspectFill},
        {3, Size(200, 150), PhotoImageContentMode::AspectFill},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A file name for each case, so an asset fetched for an earlier one cannot answer for this
        // one.
        const std::string name = "turned" + std::to_string(n++) + ".jpg";
        auto asset = photo(name, 1600, 1200, c.orientation);
        ASSERT_TRUE(asset);
        std::ifstream in(asset->filePath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The reader takes its minimum in stored axes, so 200 x 150 is right for the turned cases
        // too.
        auto eighth = PhotoImageReader::decode(bytes, Size(200, 150));
        ASSERT_TRUE(eighth);
        ASSERT_EQ(eighth->pixelWidth(), 200);
        auto answers = request(asset, c.target, c.mode);
        ASSERT_EQ(answers.size(), 1u) << c.orientation;
        const ImagePtr& got = answers[0].image;
        ASSERT_TRUE(got) << c.orientation;
        EXPECT_TRUE(got->size() == eighth->size()) << c.orientation;
        EXPECT_EQ(got->orientation(), eighth->orientation()) << c.orientation;
        // Compared inside EXPECT_TRUE so that a failure prints the message and not two buffers of
        // 120,000 bytes.
        EXPECT_TRUE(got->rgbaPixels() == eighth->rgbaPixels()) << "orientation " << c.orientation << " decoded larger";
    }
}

}  // namespace

TEST_F(PhotoImageManagerTest, AProgressiveJpegOfThousandsOfScansIsRefusedByEveryDecoderAndARealOneReads) {
    // Each empty scan is a pass over the whole picture: 5,000 of them cost seconds a decode.
    const std::string hostile = zestrel::testing::progressiveJpeg(512, 512, 5000);
    // The control: the same builder with its default number of scans gives a file that decodes, so
    // the refusals are down to the scan count.
    const std::string real = zestrel::testing::progressiveJpeg(512, 512);
    EXPECT_EQ(PhotoImageReader::decode(hostile), nullptr);
    // A small target does not help with such a file, as a scaled decode of a progressive JPEG
    // still has to read every scan.
    EXPECT_EQ(PhotoImageReader::decode(hostile, Size(8, 8)), nullptr);
    EXPECT_EQ(PhotoImageReader::decodeShrunk(hostile, 3), nullptr);
    EXPECT_EQ(PhotoImageReader::decodeScaled(hostile, Size(), [](int w, int h) { return Size(w / 2, h / 2); }), nullptr);
    ASSERT_NE(PhotoImageReader::decode(real), nullptr);
    EXPECT_NE(PhotoImageReader::decodeShrunk(real, 3), nullptr);
    // The header alone still reads: the scans are not looked at.
    EXPECT_TRUE(PhotoImageReader::readInfo(hostile));
}
