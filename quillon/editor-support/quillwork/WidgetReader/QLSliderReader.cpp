/*
 * Fills sliders from JSON options, a binary tree or a flatbuffer table, and builds that table from
 * XML. Every image passes through loadPart, which picks the slider's loader for its part; the Part
 * order ties the key arrays to the image arrays on both sides of the table. The two old formats
 * write straight to a widget the caller supplies, while table data goes through applyOptions,
 * which createNodeFromOptions also uses. Properties shared by all widgets are left to the base
 * reader.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLSliderReader.h"

#include <tinyxml2.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"
#include "quillon/ui/UISlider.h"

namespace quillwork {

namespace {

using Slider = quillon::ui::Slider;
using TexType = quillon::ui::Widget::TextureResType;

// The five images in table order, with their old-format keys.
enum Part { kBar, kBallNormal, kBallPressed, kBallDisabled, kProgress, kPartCount };
// Indexed by Part, so a reordered enum needs the same reordering here, or images land on the wrong
// part.
const char* const kJsonKeys[kPartCount] = {"barFileNameData", "ballNormalData", "ballPressedData", "ballDisabledData",
                                           "progressBarData"};
// Also indexed by Part; the bar's element is called "BackGroundData" in the XML, unlike its JSON
// key.
const char* const kXmlNames[kPartCount] = {"BackGroundData", "BallNormalData", "BallPressedData", "BallDisabledData",
                                           "ProgressBarData"};

void loadPart(Slider* slider, int part, const std::string& path, int type) {
    // Type 1 means a sprite sheet frame; every other number, 0 or 2 for example, is treated as a
    // local file.
    const TexType texType = type == 1 ? TexType::PLIST : TexType::LOCAL;
    switch (part) {
        case kBar: slider->loadBarTexture(path, texType); break;
        case kBallNormal: slider->loadSlidBallTextureNormal(path, texType); break;
        case kBallPressed: slider->loadSlidBallTexturePressed(path, texType); break;
        case kBallDisabled: slider->loadSlidBallTextureDisabled(path, texType); break;
        case kProgress: slider->loadProgressBarTexture(path, texType); break;
        default: break;
    }
}

}  // namespace

QUILLWORK_REGISTER_READER(SliderReader)

int SliderReader::getResourceType(const std::string& key) {
    return QwbSerializer::getResourceType(key);
}

void SliderReader::readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) {
    // The qualified call runs the base version on this object; an unqualified one would call this
    // method again without end.
    WidgetReader::readJsonProperties(widget, options);
    auto* slider = dynamic_cast<Slider*>(widget);
    if (!slider) return;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const bool scale9 = json->getBoolMember(options, "scale9Enable");
    slider->setScale9Enabled(scale9);
    slider->setPercent(json->getIntMember(options, "percent"));
    // Used only with scale-9 on; a missing "length" then gives a bar 290 wide.
    const float length = json->getFloatMember(options, "length", 290);
    for (int part = 0; part < kPartCount; ++part) {
        const rapidjson::Value& data = json->getMemberValue(options, kJsonKeys[part]);
        const int type = json->getIntMember(data, "resourceType");
        loadPart(slider, part, getResourcePath(data, "path", type), type);
        // The bar is part 0, so the width is set straight after its image and before the other
        // parts load. The height is whatever the slider has at that moment.
        if (part == kBar && scale9) slider->setContentSize(quillon::Size(length, slider->getContentSize().height));
    }
    WidgetReader::readJsonColorProperties(widget, options);
}

void SliderReader::readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* slider = dynamic_cast<Slider*>(widget);
    // Leaving here comes before captureBasicProperties, so the capture and the closing
    // applyBasicProperties stay paired.
    if (!slider || !loader || !node) return;
    captureBasicProperties(widget);
    // Starts from the slider's present value, so a node without "percent" leaves it unchanged.
    int percent = slider->getPercent();
    float length = 0;
    BinaryJsonNode* children = node->getChildren(loader);
    for (int i = 0; children && i < node->getChildCount(); ++i) {
        BinaryJsonNode* child = &children[i];
        const std::string key = child->getName(loader) ? child->getName(loader) : "";
        const char* value = child->getValue(loader);
        // Shared keys are claimed first, and the colour reader is tried only when the common one
        // declines. A key taken by either never reaches the slider's own tests below.
        if (readBinaryCommonKey(widget, loader, child) || readBinaryColorKey(widget, key, value)) continue;
        if (key == "scale9Enable") slider->setScale9Enabled(textToBool(value));
        else if (key == "percent") percent = textToInt(value);
        else if (key == "length") length = textToFloat(value);
        else {
            // A key that matches none of the five names falls out of this loop and is ignored.
            for (int part = 0; part < kPartCount; ++part) {
                if (key != kJsonKeys[part]) continue;
                // The type is the image node's third child; a shorter node is a local file.
                BinaryJsonNode* items = child->getChildren(loader);
                const int type = items && child->getChildCount() > 2 ? textToInt(items[2].getValue(loader)) : 0;
                loadPart(slider, part, getResourcePath(loader, child, type), type);
                break;
            }
        }
    }
    // Waits for the end of the loop because the scale-9 flag, the length and the bar image may
    // come in any order among the children.
    if (slider->isScale9Enabled()) slider->setContentSize(quillon::Size(length, slider->getContentSize().height));
    // Held back until the images and the size are in place.
    slider->setPercent(percent);
    applyBasicProperties(widget);
}

flatbuffers::Offset<flatbuffers::Table> SliderReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                            flatbuffers::FlatBufferBuilder* builder) {
    auto common = WidgetReader::getInstance()->buildOptionsFromXml(element, builder);
    int percent = 0;
    // An element without "DisplayState" gives an enabled, bright slider.
    bool displayState = true;
    XmlResource images[kPartCount];
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        if (xml::is(a->Name(), "PercentInfo")) percent = xml::toInt(a->Value());
        else if (xml::is(a->Name(), "DisplayState")) displayState = xml::toFlag(a->Value());
    }
    for (const tinyxml2::XMLElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        // Children may come in any order, since each one is matched by name and stored under its
        // part's index.
        for (int part = 0; part < kPartCount; ++part) {
            if (xml::is(child->Name(), kXmlNames[part])) images[part].read(child, builder, true);
        }
    }
    flatbuffers::Offset<qwb::ResourceData> data[kPartCount];
    // The image tables are written before SliderOptionsBuilder opens its own table; creating them
    // while it is open would break the flatbuffers rule against nesting.
    for (int part = 0; part < kPartCount; ++part) data[part] = images[part].write(builder);
    qwb::SliderOptionsBuilder table(*builder);
    table.add_nodeOptions(flatbuffers::Offset<qwb::NodeOptions>(common.o));
    table.add_barFileNameData(data[kBar]);
    table.add_ballNormalData(data[kBallNormal]);
    table.add_ballPressedData(data[kBallPressed]);
    table.add_ballDisabledData(data[kBallDisabled]);
    table.add_progressBarData(data[kProgress]);
    // The XML's start value 0 is not the table's default 50, so it is always stored.
    builder->ForceDefaults(true);
    table.add_percent(percent);
    // Switched back at once, so that later fields and tables on this shared builder again leave
    // out default values.
    builder->ForceDefaults(false);
    table.add_displayState(displayState);
    return flatbuffers::Offset<flatbuffers::Table>(table.Finish().o);
}

void SliderReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    auto* slider = dynamic_cast<Slider*>(node);
    if (!slider || !table) return;
    const auto* options = optionsAs<qwb::SliderOptions>(table);
    const int percent = options->percent();
    // Must follow the Part order, as loadPart picks the target from the index alone.
    const qwb::ResourceData* parts[kPartCount] = {options->barFileNameData(), options->ballNormalData(),
                                                 options->ballPressedData(), options->ballDisabledData(),
                                                 options->progressBarData()};
    for (int part = 0; part < kPartCount; ++part) {
        // A missing image keeps what the slider had for that part.
        if (isResourceUsable(parts[part])) loadPart(slider, part, resourcePath(parts[part]), parts[part]->resourceType());
    }
    // One stored flag drives both the look and the response to touch, so a disabled slider is also
    // shown dimmed.
    slider->setBright(options->displayState());
    slider->setEnabled(options->displayState());
    WidgetReader::getInstance()->applyOptions(slider, asTable(options->nodeOptions()));
    // Comes after the images and the common options, so neither can disturb the final value.
    slider->setPercent(percent);
}

quillon::Node* SliderReader::createNodeFromOptions(const flatbuffers::Table* options) {
    Slider* slider = Slider::create();
    // Null options still return a slider, with nothing applied to it.
    if (slider) applyOptions(slider, options);
    return slider;
}

bool SliderReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    return verifyOptionsAs<qwb::SliderOptions>(verifier, options);
}

}  // namespace quillwork
