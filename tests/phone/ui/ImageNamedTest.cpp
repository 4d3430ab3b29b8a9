// Images of the bundle by name: the scale variant, the images folder, the cache (what is held,
// what goes) and the one error line of a missing name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/graphics/AnimatedImage.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageNamedAtScale.h"
#include "phone/ui/Screen.h"

using namespace phone;

namespace {

void writeSquare(const std::string& path, int pixels, const Color& c) {
    auto ctx = GraphicsContext::createWithPixels(pixels, pixels, 1);
    ctx->setFillColor(c);
    ctx->fillRect({0, 0, double(pixels), double(pixels)});
    ctx->makeImage()->writeToFile(path);
}

}  // namespace

TEST(ImageNamed, FindsTheScreensScaleInTheBundleKeepsWhatIsHeldAndReportsAMissingNameOnce) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zr-image-named-" + std::to_string(::getpid()));
    fs::create_directories(root / "images");
    writeSquare((root / "images" / "box@2x.png").string(), 20, Color(1, 0, 0, 1));
    writeSquare((root / "images" / "box@3x.png").string(), 30, Color(0, 0, 1, 1));
    writeSquare((root / "plain.png").string(), 8, Color(0, 1, 0, 1));
    // Decoded at 4 bytes a pixel, against a quarter of the 750 x 1334 pixel screen (1,000,500 B):
    writeSquare((root / "images" / "backdrop@2x.png").string(), 520, Color(0, 1, 1, 1));  // 1,081,600 B
    writeSquare((root / "images" / "empty@2x.png").string(), 480, Color(1, 1, 0, 1));     // 921,600 B
    const auto savedRoots = AppFolders::bundleRoots();
    AppFolders::setBundleRoots({root.string()});
    std::vector<std::string> errors;
    Logger::shared().removeAllSinks();
    Logger::shared().addCallbackSink([&](Logger::Level level, const std::string& m) {
        if (level >= Logger::Level::Error) errors.push_back(m);
    });
    resetImageNamedCache();

    Screen::main().configure({375, 667}, 3);
    auto box = imageNamed("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->scale(), 3);
    EXPECT_EQ(box->size(), Size(10, 10));
    EXPECT_EQ(imageNamed("box"), box);  // cached
    Screen::main().configure({375, 667}, 2);
    EXPECT_EQ(imageNamed("box.png")->scale(), 2);
    EXPECT_EQ(imageNamed("box@3x")->scale(), 3);
    EXPECT_EQ(imageNamed("plain")->size(), Size(8, 8));  // a 1x picture beside the images folder

    EXPECT_FALSE(imageNamed("nothing"));
    EXPECT_FALSE(imageNamed("nothing"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "image not found: \"nothing\"");

    // A large picture stays while someone holds it and goes with its last holder; small ones
    // (an empty list's picture among them) stay a while after.
    auto backdrop = imageNamed("backdrop");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(imageNamed("backdrop"), backdrop);
    std::weak_ptr<Image> gone = backdrop, kept = imageNamed("plain"), keptEmpty = imageNamed("empty");
    backdrop.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(kept.expired());
    EXPECT_FALSE(keptEmpty.expired());
    EXPECT_EQ(imageNamed("backdrop")->size(), Size(260, 260));
    // Small is measured against the screen: at 1x the same picture is large.
    Screen::main().configure({375, 667}, 1);
    std::weak_ptr<Image> emptyAt1x = imageNamed("empty");
    EXPECT_TRUE(emptyAt1x.expired());

    resetImageNamedCache();
    Screen::main().reset();
    AppFolders::setBundleRoots(savedRoots);
    Logger::shared().removeAllSinks();
    Logger::shared().addConsoleSink();
    fs::remove_all(root);
}

// Fewer pixels a point: the same picture in points, cached apart from the full one (asking for
// one never answers the other) and forgotten with it.
TEST(ImageNamed, AtScaleAnswersTheShrunkPictureCachedApart) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zr-image-at-scale-" + std::to_string(::getpid()));
    fs::create_directories(root / "images");
    writeSquare((root / "images" / "backdrop@2x.png").string(), 1040, Color(0, 1, 1, 1));
    const auto savedRoots = AppFolders::bundleRoots();
    AppFolders::setBundleRoots({root.string()});
    resetImageNamedCache();
    Screen::main().configure({375, 667}, 2);

    auto small = imageNamedAtScale("backdrop", 1);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelWidth(), 520);
    EXPECT_EQ(small->scale(), 1);
    EXPECT_EQ(small->size(), Size(520, 520));
    EXPECT_EQ(imageNamedAtScale("backdrop", 1), small);
    auto full = imageNamed("backdrop");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pixelWidth(), 1040);
    EXPECT_EQ(imageNamedAtScale("backdrop", 1), small);
    EXPECT_EQ(imageNamedAtScale("backdrop", 0), full);
    std::weak_ptr<Image> gone = small;
    small.reset();
    EXPECT_TRUE(gone.expired()) << "a large shrunk picture goes with its last holder too";
    EXPECT_FALSE(imageNamedAtScale("nothing", 1));

    resetImageNamedCache();
    Screen::main().reset();
    AppFolders::setBundleRoots(savedRoots);
    fs::remove_all(root);
}

// A name from outside (a server's icon name) is looked up inside the bundle's folders only: one
// that climbs out of them or is absolute finds nothing, even where a picture lies at its end,
// and says so once; a name with a folder of its own inside the bundle still finds its picture.
TEST(ImageNamed, ANameLeadingOutsideTheBundleIsRefusedWithOneLine) {
    namespace fs = std::filesystem;
    const fs::path top = fs::temp_directory_path() / ("zr-image-named-outside-" + std::to_string(::getpid()));
    const fs::path root = top / "bundle";
    fs::create_directories(root / "images" / "icons");
    fs::create_directories(top / "outside");
    writeSquare((root / "images" / "icons" / "star@2x.png").string(), 20, Color(1, 0, 0, 1));
    writeSquare((top / "outside" / "secret@2x.png").string(), 20, Color(0, 0, 1, 1));
    writeSquare((top / "outside" / "secret.png").string(), 10, Color(0, 0, 1, 1));
    const auto savedRoots = AppFolders::bundleRoots();
    AppFolders::setBundleRoots({root.string()});
    std::vector<std::string> lines;
    Logger::shared().removeAllSinks();
    Logger::shared().addCallbackSink([&](Logger::Level level, const std::string& m) {
        if (level >= Logger::Level::Warn) lines.push_back(m);
    });
    resetImageNamedCache();
    Screen::main().configure({375, 667}, 2);

    std::string climb;
    for (int i = 0; i < 24; ++i) climb += "../";
    const std::string hostile[] = {
        "../outside/secret",                                   // from the root itself
        "../../outside/secret",                                // from the images folder
        "icons/../../../outside/secret.png",                   // down, then out
        climb + (top / "outside" / "secret").relative_path().string(),  // up to / and down again
        (top / "outside" / "secret").string(),                 // absolute
        "icons\\..\\..\\..\\outside\\secret",
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_FALSE(imageNamed(name));
        EXPECT_FALSE(imageNamedAtScale(name, 1));
        EXPECT_FALSE(imageNamed(name));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "image name refused, it leads outside the app's folders: \"" + name + "\"");
    }
    // The folder-level lookups refuse the same names by themselves.
    EXPECT_FALSE(Image::named("../outside/secret", root.string(), 2));
    EXPECT_FALSE(Image::named("../../outside/secret", (root / "images").string(), 2));
    EXPECT_FALSE(AnimatedImage::named("../outside/secret", root.string(), 2));
    EXPECT_TRUE(Image::named("secret", (top / "outside").string(), 2));

    lines.clear();
    auto star = imageNamed("icons/star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->size(), Size(10, 10));
    EXPECT_TRUE(lines.empty());

    resetImageNamedCache();
    Screen::main().reset();
    AppFolders::setBundleRoots(savedRoots);
    Logger::shared().removeAllSinks();
    Logger::shared().addConsoleSink();
    fs::remove_all(top);
}
