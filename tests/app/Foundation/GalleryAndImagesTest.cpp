// Every registered screen state renders to a picture that is not blank, without an error line
// (a missing image logs one), and every image name the app's code asks for is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/Category/ViewHelper.h"
#include "app/Shell/ZRGallery.h"
#include "phone/foundation/AppFolders.h"
#include "phone/graphics/AttributedString.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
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
    // And a label that cuts its text, as the label lays it out: font, line count and wrapping.
    ZRGallery::State cut{"test", "cut", [](phone::Window& w) {
        auto label = std::make_shared<phone::Label>(phone::Rect(20, 100, 60, 20));
        label->setFont(phone::Font::systemFont(15));
        label->setText("有尚未结束的跑步");
        w.addSubview(label);
    }, 0};
    lines.clear();
    ZRGallery::shared().render(cut, folder + "/.data", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("clipped label \"有尚未结束的跑步\""), std::string::npos) << lines[0];
    // And a state whose build cannot get to what its name says, which would show another.
    ZRGallery::State unreached{"test", "unreached", [](phone::Window&) {
        ZRGallery::unreached("card 10001 is not on the punch grid");
    }, 0};
    lines.clear();
    ZRGallery::shared().render(unreached, folder + "/.data", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "state not reached: card 10001 is not on the punch grid");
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
    // Names as the code writes them: imageNamed("...") and imageNamedAtScale("...", ...), the
    // introduction pages' picture("..."), and any quoted file name of a picture.
    const std::regex patterns[] = {std::regex(R"(imageNamed(?:AtScale)?\(\s*"([^"]+)\")"), std::regex(R"(picture\(\s*"([^"]+)\")"),
                                   std::regex(R"("([A-Za-z0-9_.@]+\.png)\")")};
    // The game scene's pictures are the engine's, drawn at their own size into GameResources/res.
    const fs::path gameSource = source / "resources" / "GameResources" / "res";
    const fs::path gameBuilt = fs::path(ZESTREL_BINARY_DIR) / "resources" / "GameResources" / "res";
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(source / "app")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = readAll(entry.path());
        const bool game = entry.path().parent_path().filename() == "game";
        for (const auto& re : patterns)
            for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
                const std::string name = (*it)[1];
                if (game && fs::exists(gameSource / (imageStem(name) + ".svg"))) {
                    EXPECT_TRUE(fs::exists(gameBuilt / (imageStem(name) + ".png"))) << name;
                    continue;
                }
                names.insert(name);
            }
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

// Pictures that stood in for drawings: the timeline's icons were the card's first character,
// the day list's empty pictures two plain circles. Now each timeline icon is a drawing (no
// letter in it), and each empty picture shows the mascot, fur and face with its eyes.
TEST_F(GalleryTest, TheTimelineIconsAndTheDayListsMascotAreDrawn) {
    const fs::path source = fs::path(ZESTREL_SOURCE_DIR) / "resources" / "images";
    const fs::path built = fs::path(ZESTREL_BINARY_DIR) / "resources" / "images";
    int timeline = 0;
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("timeline_", 0) != 0) continue;
        const std::string svg = readAll(entry.path());
        if (svg.find("timeline icon of") == std::string::npos) continue;
        ++timeline;
        EXPECT_EQ(svg.find("<text"), std::string::npos) << stem << " is a letter, not a drawing";
    }
    EXPECT_GT(timeline, 20);
    for (const char* name : {"pic_no_card", "pic_no_card_past", "pic_keep_punch", "pic_week_punch", "pic_week_punch_empty",
                             "pic_week_schedule", "pic_week_pass"}) {
        SCOPED_TRACE(name);
        auto picture = phone::Image::fromFile((built / (std::string(name) + "@2x.png")).string());
        ASSERT_TRUE(picture);
        const auto pixels = picture->premultipliedRGBAPixels();
        int fur = 0, face = 0, eyes = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2], a = pixels[i + 3];
            if (a < 250) continue;
            if (std::abs(r - 0xA0) < 8 && std::abs(g - 0x64) < 8 && std::abs(b - 0x2C) < 8) ++fur;
            if (std::abs(r - 0xF7) < 8 && std::abs(g - 0xDD) < 8 && std::abs(b - 0xB0) < 8) ++face;
            if (r < 0x40 && g < 0x40 && b < 0x40) ++eyes;
        }
        const int area = picture->pixelWidth() * picture->pixelHeight();
        EXPECT_GT(fur, area / 40) << "the mascot's fur";
        EXPECT_GT(face, area / 100) << "its face and belly";
        EXPECT_GT(eyes, 8) << "its eyes (or a dozing one's shut lids)";
    }
}

TEST(GalleryClipTest, ALabelFailsOnlyWhenItsOwnLayoutCutsItsText) {
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources",
                                       std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    const std::string text = "有尚未结束的跑步，是否继续该次跑步?";
    const phone::Font font = phone::Font::systemFont(15);
    phone::AttributedString measured(text, [&] {
        phone::TextAttributes a;
        a.font = font;
        return a;
    }());
    const phone::Size one = measured.size().ceiled();
    const struct {
        const char* name;
        phone::Size frame;
        int lines;
        bool adjusts;
        bool hidden;
        bool clipped;
    } cases[] = {
        {"one line, wide enough", one, 1, false, false, false},
        {"one line, too narrow", {one.width - 20, one.height}, 1, false, false, true},
        {"two lines that fit", {one.width / 2 + 30, one.height * 2 + 2}, 2, false, false, false},
        {"wraps to two, one allowed", {one.width / 2 + 30, one.height * 2 + 2}, 1, false, false, true},
        {"any lines, one too short", {one.width / 2 + 30, one.height * 1.5}, 0, false, false, true},
        {"a line taller than its label, glyphs inside", {one.width, 16}, 1, false, false, false},
        {"a label lower than its font", {one.width, 10}, 1, false, false, true},
        {"shrinks to fit", {one.width - 20, one.height}, 1, true, false, false},
        {"hidden", {10, 10}, 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<phone::View>(phone::Rect(0, 0, 375, 667));
        auto label = std::make_shared<phone::Label>(phone::Rect(phone::Point(0, 0), c.frame));
        label->setFont(font);
        label->setText(text);
        label->setNumberOfLines(c.lines);
        label->setAdjustsFontSizeToFitWidth(c.adjusts);
        label->setHidden(c.hidden);
        root->addSubview(label);
        EXPECT_EQ(ZRGallery::clippedLabels(*root).size(), c.clipped ? 1u : 0u);
    }
    // A line centred on a label as high as its font loses the foot of its descenders ("kg" read
    // "kq"), and Chinese glyphs of a large bold font their last strokes; a label grown to the
    // line keeps them.
    const struct {
        const char* text;
        phone::Font font;
        double height;
        bool clipped;
    } lines[] = {
        {"当前73.0kg", phone::Font::systemFont(18), 18, true},
        {"当前73.0kg", phone::Font::systemFont(18), 22, false},
        {"体重统计", phone::Font::boldSystemFont(23), 23, true},
        {"2017.06.12~2017.06.15", phone::Font::systemFont(13), 13, false},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.text);
        auto root = std::make_shared<phone::View>(phone::Rect(0, 0, 375, 667));
        auto label = std::make_shared<phone::Label>(phone::Rect(0, 100, 375, c.height));
        label->setFont(c.font);
        label->setText(c.text);
        root->addSubview(label);
        EXPECT_EQ(ZRGallery::clippedLabels(*root).size(), c.clipped ? 1u : 0u);
        ViewHelper::fitOneLineHeight(*label);
        EXPECT_TRUE(ZRGallery::clippedLabels(*root).empty()) << "fitted to its line";
        EXPECT_NEAR(label->frame().midY(), 100 + c.height / 2, 0.01);
    }
}
