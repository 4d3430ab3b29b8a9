/*
 * Checks where pictures come from, what is cached and how large they are decoded, against a
 * loopback server whose routes make small, padded, large and broken replies. The fixture gives
 * each test its own cache folder and registers the routes before the server thread starts. Its
 * load() helper pumps the main run loop and returns the callbacks as a list of events. Clearing
 * the memory cache, or opening a second loader on the same folder, is how a disk read is told from
 * a memory hit.
 */
#include "phone/net/ImageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpError.h"
#include "tests/phone/net/LoopbackServer.h"
#include "tests/support/HostileImageFiles.h"
#include "tests/support/LoggedLines.h"

using phone::Error;
using phone::Image;
using phone::ImageLoader;
using phone::ImagePtr;
using phone::RunLoop;
using Source = phone::ImageLoader::Source;
namespace fs = std::filesystem;

namespace {

// One callback as received. The error is copied because the callback is handed only a pointer to
// it, which may be null.
struct Event {
    ImagePtr image;
    Source source;
    std::optional<Error> error;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's cache.
        // A folder left by an earlier process with the same id is removed, since its files would
        // turn expected downloads into disk hits.
        folder = fs::temp_directory_path() /
                 ("zestrel-image-cache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        png = Image::withColor(phone::Color(1, 0, 0, 1), phone::Size(6, 4))->pngData();
        srv.server.Get(R"(/img/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the reply is chosen, so the 404 and the undecodable reply count too.
            // Only this route counts; the padded, huge and large ones leave hits alone. It is
            // atomic because handlers run on the server's threads.
            ++hits;
            if (req.matches[1] == "missing") {
                res.status = 404;
                return;
            }
            // Sent with status 200 and an image type, so only decoding can find it out.
            if (req.matches[1] == "garbage") return res.set_content("not a picture", "image/png");
            res.set_content(png, "image/png");
        });
        // Small pictures carrying a chunk of `N` bytes nobody reads.
        srv.server.Get(R"(/padded/(\d+)/\w+\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk,
            // which has to come first, so the padding goes right behind them. The lower-case first
            // letter of the chunk's type marks it as one that decoders may skip.
            const std::string chunk = zestrel::testing::pngChunk("ruBb", std::string(std::stoul(req.matches[1]), 'z'));
            res.set_content(png.substr(0, 33) + chunk + png.substr(33), "image/png");
        });
        srv.server.Get(R"(/huge/\w+\.jpg)", [](const httplib::Request&, httplib::Response& res) {
            // Static, so the 8000 x 8000 picture is encoded on the first request only and the same
            // bytes serve the others.
            static const std::string bytes = zestrel::testing::plainGreyJpeg(8000, 8000);
            res.set_content(bytes, "image/jpeg");
        });
        srv.server.Get(R"(/large/\w+\.png)", [](const httplib::Request&, httplib::Response& res) {
            static const std::string bytes = Image::withColor(phone::Color(0, 1, 0, 1), phone::Size(2000, 1500))->pngData();
            res.set_content(bytes, "image/png");
        });
        srv.start();
    }
    void TearDown() override {
        // The handlers use this fixture's members, so the server is stopped and its thread joined
        // before anything is taken down.
        srv.stop();
        fs::remove_all(folder);
    }

    std::vector<Event> load(ImageLoader& loader, const std::string& url, const ImagePtr& placeholder,
                            bool wait = true) {
        // Shared with the callback, which may still fire after this function has returned: when
        // wait is false, or when the wait timed out. The caller gets a copy of what had arrived by
        // then.
        auto events = std::make_shared<std::vector<Event>>();
        loader.load(url, placeholder, [events](const ImagePtr& image, Source source, const Error* error) {
            events->push_back({image, source, error ? std::optional<Error>(*error) : std::nullopt});
        });
        if (wait) {
            // A placeholder does not end the wait; the last event must come from another source. A
            // timeout is recorded as a failure but does not stop the test, so the list may then be
            // empty.
            EXPECT_TRUE(RunLoop::main().runUntil(
                [&] { return !events->empty() && events->back().source != Source::Placeholder; }, 20));
        }
        return *events;
    }

    fs::path folder;
    std::string png;
    std::atomic<int> hits{0};
    nettest::LoopbackServer srv;
    ImagePtr placeholder = Image::withColor(phone::Color(0, 0, 1, 1));
};

TEST_F(ImageLoaderTest, PlaceholderFirstThenNetworkThenMemoryThenDisk) {
    std::string url = srv.url("/img/face.png");
    {
        ImageLoader loader(folder.string(), 2.0);
        auto first = load(loader, url, placeholder);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].source, Source::Placeholder);
        EXPECT_EQ(first[0].image, placeholder);
        EXPECT_EQ(first[1].source, Source::Network);
        ASSERT_TRUE(first[1].image);
        EXPECT_EQ(first[1].image->pixelWidth(), 6);
        // Six pixels at scale 2 make 3 points.
        EXPECT_EQ(first[1].image->size().width, 3);  // decoded at the loader's scale
        EXPECT_TRUE(fs::exists(loader.diskCachePath(url)));

        // A memory hit arrives before load() returns, with no request.
        auto second = load(loader, url, placeholder, false);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[1].source, Source::Memory);
        // The same image object, not a second decoding of the file.
        EXPECT_EQ(second[1].image, first[1].image);
    }
    ImageLoader fresh(folder.string(), 2.0);  // an empty memory cache over the same folder
    auto third = load(fresh, url, nullptr);
    // With a null placeholder there is no placeholder event, so the disk result stands alone.
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].source, Source::Disk);
    EXPECT_EQ(third[0].image->pixelHeight(), 4);
    // Of the three loads only the first reached the server.
    EXPECT_EQ(hits, 1);
}

TEST_F(ImageLoaderTest, FailuresGiveNoImageAndCacheNothing) {
    ImageLoader loader(folder.string());
    struct Case {
        std::string url;
        const char* domain;
        int64_t code;
    } cases[] = {
        {srv.url("/img/missing.png"), phone::HttpError::kDomain, phone::HttpError::BadStatus},
        {srv.url("/img/garbage.png"), ImageLoader::kErrorDomain, ImageLoader::NotAnImage},
        {"", ImageLoader::kErrorDomain, ImageLoader::NoURL},
    };
    for (const auto& c : cases) {
        auto events = load(loader, c.url, placeholder);
        // A failed load still shows the placeholder first; the failure follows as a second event
        // with a null image and an error.
        ASSERT_EQ(events.size(), 2u) << c.url;
        EXPECT_FALSE(events[1].image);
        ASSERT_TRUE(events[1].error) << c.url;
        EXPECT_EQ(events[1].error->domain, c.domain) << c.url;
        EXPECT_EQ(events[1].error->code, c.code) << c.url;
        EXPECT_FALSE(loader.cachedImage(c.url));
        EXPECT_FALSE(fs::exists(loader.diskCachePath(c.url))) << c.url;
    }
}

TEST_F(ImageLoaderTest, ACancelledLoadCallsNothingMore) {
    ImageLoader loader(folder.string());
    int calls = 0;
    auto ticket = loader.load(srv.url("/img/face.png"), placeholder,
                              [&](const ImagePtr&, Source, const Error*) { ++calls; });
    // The placeholder was already handed over inside load(), so cancelling can only hold back the
    // final callback.
    ticket->cancel();
    // A second load of the same image marks when the first one would have finished.
    auto after = load(loader, srv.url("/img/face.png"), nullptr);
    ASSERT_EQ(after.size(), 1u);
    // Runs whatever is still queued, so a late callback of the cancelled load would be counted
    // below.
    RunLoop::main().runPending();
    EXPECT_EQ(calls, 1);  // the placeholder only
}

TEST_F(ImageLoaderTest, TheMemoryCacheEvictsTheLeastRecentlyUsedBeyondItsCapacity) {
    ImageLoader loader(folder.string());
    // A decoded pixel takes 4 bytes, so a picture takes 6 * 4 * 4 = 96 and the capacity is 192. A
    // third picture would make 288, and one has to go.
    loader.setMemoryCapacity(2 * 6 * 4 * 4);  // room for two 6x4 images
    std::string a = srv.url("/img/a.png"), b = srv.url("/img/b.png"), c = srv.url("/img/c.png");
    load(loader, a, nullptr);
    load(loader, b, nullptr);
    // This lookup is part of the test: it counts as a use and puts a ahead of b. Without it a
    // would be the oldest and be evicted in place of b.
    EXPECT_TRUE(loader.cachedImage(a));  // a is now the most recent
    load(loader, c, nullptr);
    EXPECT_TRUE(loader.cachedImage(a));
    EXPECT_FALSE(loader.cachedImage(b));
    EXPECT_TRUE(loader.cachedImage(c));
    // Eviction from memory leaves the file, so b comes from the disk. That load also puts b back
    // in memory, which is why both caches are cleared before the next one is expected to use the
    // network.
    EXPECT_EQ(load(loader, b, nullptr).back().source, Source::Disk);
    loader.clearDisk();
    loader.clearMemory();
    EXPECT_EQ(load(loader, b, nullptr).back().source, Source::Network);
}

// The disk cache never shrank (40 avatars carrying 15 MB chunks took 600 MB): past its capacity
// the files used longest ago go, down to three quarters of it.
TEST_F(ImageLoaderTest, TheDiskCacheKeepsToItsCapacityDroppingTheLeastRecentlyUsed) {
    ImageLoader loader(folder.string());
    // 102,400 bytes. Each file is a little over 20,000, so five fit and a sixth does not; trimming
    // to three quarters, 76,800, then leaves about three.
    loader.setDiskCapacity(100 << 10);
    loader.setMemoryCapacity(0);  // the first picture comes back from the disk each time
    const std::string first = srv.url("/padded/20000/f0.png");
    for (int i = 0; i < 12; ++i) {
        auto events = load(loader, srv.url("/padded/20000/f" + std::to_string(i) + ".png"), nullptr);
        ASSERT_TRUE(events.back().image) << i;
        EXPECT_LE(loader.diskUsage(), size_t(100 << 10)) << i;
        // In round 0 the picture just loaded is the first one itself. In later rounds this read
        // renews its place, so trimming takes others before it.
        if (i > 0) {
            EXPECT_EQ(load(loader, first, nullptr).back().source, Source::Disk) << i;  // used again and again: kept
        }
    }
    // Trimming must not empty the cache: about three files, some 60,000 bytes, stay above this
    // bound of 51,200.
    EXPECT_GE(loader.diskUsage(), size_t(50 << 10));
    EXPECT_TRUE(fs::exists(loader.diskCachePath(first)));
    EXPECT_TRUE(fs::exists(loader.diskCachePath(srv.url("/padded/20000/f11.png"))));
    // Loaded once and not used again, so it was among the oldest when the capacity was first
    // passed.
    EXPECT_FALSE(fs::exists(loader.diskCachePath(srv.url("/padded/20000/f1.png"))));
}

TEST_F(ImageLoaderTest, APictureLargerThanTheLimitIsRefusedAndNotCached) {
    zestrel::testing::LoggedLines logged;
    const std::vector<std::string>& lines = logged.lines;
    ImageLoader loader(folder.string());
    EXPECT_EQ(loader.maximumImageBytes(), size_t(4) << 20);
    // The padding alone is as long as the limit, 4,194,304 bytes, so the picture around it takes
    // the reply past it.
    const std::string url = srv.url("/padded/" + std::to_string(4u << 20) + "/fat.png");
    auto events = load(loader, url, nullptr);
    ASSERT_TRUE(events.back().error);
    EXPECT_EQ(events.back().error->code, phone::HttpError::ReplyTooLarge);
    EXPECT_FALSE(fs::exists(loader.diskCachePath(url)));
    EXPECT_EQ(loader.diskUsage(), 0u);
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), "image loader: " + url + " refused: larger than 4194304 bytes"))
        << ::testing::PrintToString(lines);
    // A file in the cache past the limit is not read either: the download is tried again.
    const std::string small = srv.url("/img/face.png");
    std::ofstream(loader.diskCachePath(small), std::ios::binary) << png;
    // One byte less than the picture, so both the file planted in the cache and the fresh download
    // are too large.
    loader.setMaximumImageBytes(png.size() - 1);
    EXPECT_FALSE(load(loader, small, nullptr).back().image);
    // The padded route is not counted, so this one hit is the renewed download of the small
    // picture.
    EXPECT_EQ(hits, 1);
}

// Eight large avatars in list cells kept 1.97 GB decoded: a load given the size shown decodes to
// cover it at the loader's scale, keeping the picture's point size, from the network and the disk.
TEST_F(ImageLoaderTest, PicturesAreDecodedAtTheSizeTheyAreShown) {
    ImageLoader loader(folder.string(), 2.0);
    // 50 points at scale 2 are 100 pixels. A 2000 x 1500 picture covers the square once its height
    // reaches 100, which makes it about 133 x 100.
    const phone::Size cell(50, 50);
    for (int i = 0; i < 8; ++i) {
        auto events = std::make_shared<std::vector<Event>>();
        loader.load(srv.url("/large/a" + std::to_string(i) + ".png"), nullptr,
                    [events](const ImagePtr& image, Source source, const Error* error) {
                        events->push_back({image, source, error ? std::optional<Error>(*error) : std::nullopt});
                    },
                    cell);
        // No placeholder was given, so the first event is already the result.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return !events->empty(); }, 20));
        ImagePtr image = events->back().image;
        ASSERT_TRUE(image);
        EXPECT_GE(image->pixelHeight(), 100);
        EXPECT_LT(image->pixelHeight(), 200);
        EXPECT_NEAR(image->size().width, 1000, 1) << "the picture's own size in points";
        // The lookup is given the size shown as well, as the load was.
        EXPECT_TRUE(loader.cachedImage(srv.url("/large/a" + std::to_string(i) + ".png"), cell));
    }
    // Each picture covers 100 x 100 pixels, under twice that on the side that binds.
    EXPECT_LE(loader.memoryUsage(), size_t(8 * 267 * 200 * 4));
    loader.clearMemory();
    auto again = std::make_shared<std::vector<Event>>();
    loader.load(srv.url("/large/a0.png"), nullptr,
                [again](const ImagePtr& image, Source source, const Error*) { again->push_back({image, source, {}}); },
                cell);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !again->empty(); }, 20));
    EXPECT_EQ(again->back().source, Source::Disk);
    ASSERT_TRUE(again->back().image);
    // 134 is the covering width of 133.3 rounded up, and the decoded width must stay under twice
    // that.
    EXPECT_LT(again->back().image->pixelWidth(), 2 * 134);
}

// Eight avatars of 8000 x 8000 (a few hundred kilobytes each) loaded with no shown size held
// 1.97 GB decoded whole. Without a size a picture decodes to at most the screen's pixels, its
// sides in proportion and its point size kept: by whole blocks where they land within, smoothly
// to it where they do not.
TEST_F(ImageLoaderTest, APictureWithNoShownSizeDecodesToAtMostTheScreensPixels) {
    // The path holds one %d for the picture's number, and points is the full pixel size divided by
    // the scale of 2: 8000 pixels give 4000 points.
    struct Case {
        const char* path;
        phone::Size screen;
        phone::Size points;
    } cases[] = {{"/huge/a%d.jpg", phone::Size(375, 667), phone::Size(4000, 4000)},
                 {"/large/b%d.png", phone::Size(100, 100), phone::Size(1000, 750)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ImageLoader loader(folder.string(), 2.0, c.screen);
        // The screen's points times the scale on each side: 375 x 667 gives 750 x 1334 = 1,000,500
        // pixels, and 100 x 100 gives 40,000. An eighth of 8000 x 8000 is 1000 x 1000, just within
        // the first. For 2000 x 1500 an eighth is 250 x 187, over the second limit.
        const double limit = c.screen.width * 2 * c.screen.height * 2;
        for (int i = 0; i < 8; ++i) {
            char path[32];
            std::snprintf(path, sizeof path, c.path, i);
            auto events = load(loader, srv.url(path), nullptr);
            ASSERT_FALSE(events.empty());
            ImagePtr image = events.back().image;
            ASSERT_TRUE(image);
            EXPECT_LE(double(image->pixelWidth()) * image->pixelHeight(), limit);
            // Guards against shrinking too far: a sixteenth of 2000 x 1500 is about 125 x 94 =
            // 11,750 pixels, under half of 40,000.
            EXPECT_GT(double(image->pixelWidth()) * image->pixelHeight(), limit / 2);
            EXPECT_NEAR(image->size().width, c.points.width, 4);
            EXPECT_NEAR(image->size().height, c.points.height, 4);
        }
        EXPECT_LE(loader.memoryUsage(), size_t(8 * limit * 4));
    }
}

}  // namespace
