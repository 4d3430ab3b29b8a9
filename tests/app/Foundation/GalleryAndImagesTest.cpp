// Every registered screen state renders to a picture that is not blank, without an error line
// (a missing image logs one), and every image name the app's code asks for is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/Shell/ZRGallery.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/Foundation/ShellFixture.h"

using zestrel::testing::ShellTest;

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The image file a name asks for: "name", "name.png" or "name@2x" all come from name.svg.
std::string imageStem(std::string name) {
    static const std::regex suffix(R"((@[23]x)?(\.png|\.jpg)?$)");
    return std::regex_replace(name, suffix, "");
}

}  // namespace

class GalleryTest : public ShellTest {};

TEST_F(GalleryTest, EveryStateRendersAPictureWithoutErrors) {
    const std::string folder = root + "-gallery";
    auto outcomes = ZRGallery::shared().renderAll(folder);
    ASSERT_FALSE(outcomes.empty());
    const std::string index = readAll(fs::path(folder) / "index.html");
    for (const auto& o : outcomes) {
        SCOPED_TRACE(o.name);
        EXPECT_FALSE(o.file.empty());
        EXPECT_TRUE(fs::exists(o.file));
        EXPECT_FALSE(o.blank);
        for (const auto& e : o.errors) ADD_FAILURE() << e;
        EXPECT_NE(index.find(o.name + ".png"), std::string::npos);
    }
    // The gallery's own check catches an empty screen and a missing picture.
    ZRGallery::State blank{"test", "blank", [](phone::Window&) {}, 0};
    std::vector<std::string> lines;
    auto picture = ZRGallery::shared().render(blank, folder + "/.data", lines);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ZRGallery::isBlank(*picture));
    ZRGallery::State missing{"test", "missing", [](phone::Window&) { phone::imageNamed("no_such_picture"); }, 0};
    ZRGallery::shared().render(missing, folder + "/.data", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_picture"), std::string::npos);
    std::error_code ec;
    fs::remove_all(folder, ec);
    // render() put the process-wide logger back on the console; the fixture's sink goes on.
    phone::Logger::shared().addCallbackSink([this](phone::Logger::Level level, const std::string& m) {
        if (level >= phone::Logger::Level::Error) errors.push_back(m);
    });
}

TEST_F(GalleryTest, EveryImageNameInTheCodeIsDrawnAndBuilt) {
    const fs::path source = fs::path(ZESTREL_SOURCE_DIR);
    const fs::path built = fs::path(ZESTREL_BINARY_DIR) / "resources" / "images";
    // Names as the code writes them: imageNamed("..."), the introduction pages' picture("..."),
    // and any quoted file name of a picture.
    const std::regex patterns[] = {std::regex(R"(imageNamed\(\s*"([^"]+)\")"), std::regex(R"(picture\(\s*"([^"]+)\")"),
                                   std::regex(R"("([A-Za-z0-9_.@]+\.png)\")")};
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(source / "app")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = readAll(entry.path());
        for (const auto& re : patterns)
            for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) names.insert((*it)[1]);
    }
    EXPECT_GT(names.size(), 20u);
    for (const auto& name : names) {
        const std::string stem = imageStem(name);
        EXPECT_TRUE(fs::exists(source / "resources" / "images" / (stem + ".svg"))) << name << " has no drawing";
        EXPECT_TRUE(fs::exists(built / (stem + "@2x.png"))) << name;
        EXPECT_TRUE(fs::exists(built / (stem + "@3x.png"))) << name;
        EXPECT_TRUE(phone::imageNamed(name)) << name;
    }
    // Each drawing states its size in points, which the pictures keep at both scales.
    for (const auto& entry : fs::directory_iterator(source / "resources" / "images")) {
        const std::string stem = entry.path().stem().string();
        auto twice = phone::Image::fromFile((built / (stem + "@2x.png")).string());
        auto thrice = phone::Image::fromFile((built / (stem + "@3x.png")).string());
        ASSERT_TRUE(twice && thrice) << stem;
        EXPECT_NEAR(twice->size().width, thrice->size().width, 0.5) << stem;
        EXPECT_NEAR(twice->size().height, thrice->size().height, 0.5) << stem;
    }
}
