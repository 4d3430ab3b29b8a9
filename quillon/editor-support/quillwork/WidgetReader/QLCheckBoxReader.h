#pragma once
// quillwork::CheckBoxReader: check boxes: five images (the box, pressed and disabled, and the
// cross, normal and disabled), the checked state and the display state (qwb::CheckBoxOptions).
#include <string>

#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillwork {

class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a check box.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    virtual int getResourceType(const std::string& key);

protected:
    CheckBoxReader() = default;
};

}  // namespace quillwork
