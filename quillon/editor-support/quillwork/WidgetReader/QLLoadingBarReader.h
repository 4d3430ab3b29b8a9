#pragma once
// quillwork::LoadingBarReader: loading bars: the bar's image, its filled percentage and its fill
// direction (qwb::LoadingBarOptions).
#include <string>

#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillwork {

class LoadingBarReader : public WidgetReader {
public:
    static LoadingBarReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a loading bar.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

protected:
    LoadingBarReader() = default;
};

}  // namespace quillwork
