// The slider reader: the stored percent against the table's default, the display state, images
// that are missing keeping what the slider had, sheet frames in the serializer's list, and the
// old formats' percent, length and image keys.
#include <gtest/gtest.h>

#include "quillon/2d/QLSprite.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSliderReader.h"
#include "quillon/ui/UISlider.h"
#include "tests/quillon/editor-support/quillwork/WidgetReader/WidgetReaderFixture.h"

namespace quillwork::testing {
namespace {

// A slider that shows which textures its ball sprites hold.
class ProbeSlider : public quillon::ui::Slider {
public:
    // Builds the probe in the engine's two steps, since Slider::create would make a plain Slider.
    // The autorelease pool takes over the reference from new, so callers must not delete the
    // result.
    static ProbeSlider* make() {
        auto* slider = new ProbeSlider();
        EXPECT_TRUE(slider->init());
        slider->autorelease();
        return slider;
    }
    // The ball sprites are protected members of Slider, which is why a subclass is needed to look
    // at them.
    quillon::Texture2D* pressedTexture() const { return _slidBallPressedRenderer->getTexture(); }
    quillon::Texture2D* normalTexture() const { return _slidBallNormalRenderer->getTexture(); }
};

class SliderReaderTest : public WidgetReaderFixture {};

TEST_F(SliderReaderTest, percentAndDisplayState) {
    const auto* bare = fromXml<qwb::SliderOptions>(SliderReader::getInstance(), "<Slider/>");
    EXPECT_EQ(bare->percent(), 0);  // stored, though the table's default is 50
    EXPECT_TRUE(bare->displayState());
    for (const qwb::ResourceData* image : {bare->barFileNameData(), bare->ballNormalData(), bare->ballPressedData(),
                                           bare->ballDisabledData(), bare->progressBarData()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->path()->str(), "");
    }
    // The percent is taken from the attribute, but "true" in lower case is not accepted as true.
    // The slider is thus both disabled and drawn dimmed.
    auto* dimmed = fromXmlWidget<quillon::ui::Slider, qwb::SliderOptions>(
        SliderReader::getInstance(), R"(<Slider PercentInfo="35" DisplayState="true"/>)");
    ASSERT_NE(dimmed, nullptr);
    EXPECT_EQ(dimmed->getPercent(), 35);
    EXPECT_FALSE(dimmed->isEnabled());
    EXPECT_FALSE(dimmed->isBright());

    // A table made by hand without percent or display state, which XML conversion does not give
    // because it stores a percent of 0. Reading it yields the schema's defaults, 50 and true.
    builder.Clear();
    auto common = qwb::CreateNodeOptions(builder);
    builder.Finish(qwb::CreateSliderOptions(builder, common));
    quillon::ui::Slider* slider = quillon::ui::Slider::create();
    SliderReader::getInstance()->applyOptions(slider, asTable(flatbuffers::GetRoot<qwb::SliderOptions>(builder.GetBufferPointer())));
    EXPECT_EQ(slider->getPercent(), 50);
    EXPECT_TRUE(slider->isEnabled());
}

TEST_F(SliderReaderTest, aMissingImageKeepsThePartAsItWas) {
    ProbeSlider* slider = ProbeSlider::make();
    // Gives the pressed ball a known texture first, so there is something that a failed load could
    // wrongly replace.
    slider->loadSlidBallTexturePressed("scenes/badge.png");
    quillon::Texture2D* before = slider->pressedTexture();
    ASSERT_NE(before, nullptr);
    const auto* options = fromXml<qwb::SliderOptions>(SliderReader::getInstance(), R"(<Slider>
        <BackGroundData Type="Normal" Path="scenes/button.png"/><BallNormalData Type="Normal" Path="scenes/coin.png"/>
        <BallPressedData Type="Normal" Path="scenes/missing.png"/>
        <BallDisabledData Type="MarkedSubImage" Path="frame" Plist="sheet.plist"/></Slider>)");
    // Only the sheet frame adds its plist to the serializer's list; the three "Normal" images add
    // nothing.
    EXPECT_EQ(options->ballDisabledData()->resourceType(), 1);
    EXPECT_EQ(QwbSerializer::getInstance()->spriteSheetNames(&builder), std::vector<std::string>{"sheet.plist"});
    SliderReader::getInstance()->applyOptions(slider, asTable(options));
    // The same texture object must still be there: a path that cannot be found leaves the part
    // untouched and does not clear it.
    EXPECT_EQ(slider->pressedTexture(), before);
    EXPECT_NE(slider->normalTexture(), nullptr);
    EXPECT_GT(slider->getVirtualRendererSize().width, 0);  // the bar
}

TEST_F(SliderReaderTest, oldFormatsPercentLengthAndImages) {
    // The old formats give image names relative to the layout file, so the reader needs this
    // folder to find button.png.
    GUIReader::getInstance()->setFilePath(std::string(ZESTREL_BINARY_DIR) + "/resources/scenes/");
    quillon::ui::Slider* json = quillon::ui::Slider::create();
    readJson(SliderReader::getInstance(), json,
             R"({"scale9Enable": true, "percent": 20, "barFileNameData": {"path": "button.png"},
                 "ballPressedData": {"path": "noSuchFrame", "resourceType": 1}})");
    EXPECT_EQ(json->getPercent(), 20);
    // The bar is sliced and the JSON names no length; the width is then 290, whereas the binary
    // route below gives 0 for the same omission. The two routes must not be assumed to agree.
    EXPECT_EQ(json->getContentSize().width, 290);

    quillon::ui::Slider* binary = quillon::ui::Slider::create();
    // A value that is neither 0 nor the 50 used above, so that a percent which was kept cannot be
    // mistaken for a default.
    binary->setPercent(64);
    readBinary(SliderReader::getInstance(), binary,
               {{"scale9Enable", "1"}, {"barFileNameData", {{"path", "button.png"}, {"plistFile", ""}, {"resourceType", "0"}}},
                {"ballNormalData", {{"path", "coin.png"}}}});
    EXPECT_EQ(binary->getPercent(), 64);  // no "percent": kept
    EXPECT_EQ(binary->getContentSize().width, 0);  // sliced without "length"
    // A frame no sheet holds is no image, on both routes (the ball would stop the program).
    readBinary(SliderReader::getInstance(), binary,
               {{"percent", "12"}, {"ballDisabledData", {{"path", "noSuchFrame"}, {"plistFile", ""}, {"resourceType", "1"}}}});
    // Reaching this check matters as much as the value: the read got through although the disabled
    // ball names an unknown frame.
    EXPECT_EQ(binary->getPercent(), 12);
}

}  // namespace
}  // namespace quillwork::testing
