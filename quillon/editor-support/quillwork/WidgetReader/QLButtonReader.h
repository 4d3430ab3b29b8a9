#pragma once
// quillwork::ButtonReader: buttons: the normal, pressed and disabled images, nine-slice scaling,
// and the title with its text, colour, font, outline and shadow (qwb::ButtonOptions).
#include <string>

#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillwork {

class ButtonReader : public WidgetReader {
public:
    static ButtonReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a button.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

protected:
    ButtonReader() = default;
};

}  // namespace quillwork
