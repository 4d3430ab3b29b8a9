#pragma once
// quillwork::SliderReader: sliders: the bar, the progress part and the ball's three states, each
// from its own image, the percent and whether the slider is enabled (qwb::SliderOptions).
#include <string>

#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillwork {

class SliderReader : public WidgetReader {
public:
    static SliderReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a slider.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

protected:
    SliderReader() = default;
};

}  // namespace quillwork
