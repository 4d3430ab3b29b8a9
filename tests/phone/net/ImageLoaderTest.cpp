#include "phone/net/ImageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/net/HttpError.h"
#include "tests/phone/net/LoopbackServer.h"

using phone::Error;
using phone::Image;
using phone::ImageLoader;
using phone::ImagePtr;
using phone::RunLoop;
using Source = phone::ImageLoader::Source;
namespace fs = std::filesystem;

namespace {

struct Event {
    ImagePtr image;
    Source source;
    std::optional<Error> error;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("zestrel-image-cache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        png = Image::withColor(phone::Color(1, 0, 0, 1), phone::Size(6, 4))->pngData();
        srv.server.Get(R"(/img/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            if (req.matches[1] == "missing") {
                res.status = 404;
                return;
            }
            if (req.matches[1] == "garbage") return res.set_content("not a picture", "image/png");
            res.set_content(png, "image/png");
        });
        srv.start();
    }
    void TearDown() override {
        srv.stop();
        fs::remove_all(folder);
    }

    std::vector<Event> load(ImageLoader& loader, const std::string& url, const ImagePtr& placeholder,
                            bool wait = true) {
        auto events = std::make_shared<std::vector<Event>>();
        loader.load(url, placeholder, [events](const ImagePtr& image, Source source, const Error* error) {
            events->push_back({image, source, error ? std::optional<Error>(*error) : std::nullopt});
        });
        if (wait) {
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
        EXPECT_EQ(first[1].image->size().width, 3);  // decoded at the loader's scale
        EXPECT_TRUE(fs::exists(loader.diskCachePath(url)));

        // A memory hit arrives before load() returns, with no request.
        auto second = load(loader, url, placeholder, false);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[1].source, Source::Memory);
        EXPECT_EQ(second[1].image, first[1].image);
    }
    ImageLoader fresh(folder.string(), 2.0);  // an empty memory cache over the same folder
    auto third = load(fresh, url, nullptr);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].source, Source::Disk);
    EXPECT_EQ(third[0].image->pixelHeight(), 4);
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
    ticket->cancel();
    // A second load of the same image marks when the first one would have finished.
    auto after = load(loader, srv.url("/img/face.png"), nullptr);
    ASSERT_EQ(after.size(), 1u);
    RunLoop::main().runPending();
    EXPECT_EQ(calls, 1);  // the placeholder only
}

TEST_F(ImageLoaderTest, TheMemoryCacheEvictsTheLeastRecentlyUsedBeyondItsCapacity) {
    ImageLoader loader(folder.string());
    loader.setMemoryCapacity(2 * 6 * 4 * 4);  // room for two 6x4 images
    std::string a = srv.url("/img/a.png"), b = srv.url("/img/b.png"), c = srv.url("/img/c.png");
    load(loader, a, nullptr);
    load(loader, b, nullptr);
    EXPECT_TRUE(loader.cachedImage(a));  // a is now the most recent
    load(loader, c, nullptr);
    EXPECT_TRUE(loader.cachedImage(a));
    EXPECT_FALSE(loader.cachedImage(b));
    EXPECT_TRUE(loader.cachedImage(c));
    EXPECT_EQ(load(loader, b, nullptr).back().source, Source::Disk);
    loader.clearDisk();
    loader.clearMemory();
    EXPECT_EQ(load(loader, b, nullptr).back().source, Source::Network);
}

}  // namespace
