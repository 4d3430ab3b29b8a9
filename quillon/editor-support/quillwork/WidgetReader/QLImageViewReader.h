#pragma once
// quillwork::ImageViewReader: image views: one image (a file or a sheet frame) with optional
// nine-slice scaling (qwb::ImageViewOptions).
#include <string>

#include "quillon/editor-support/quillwork/WidgetReader/QLWidgetReader.h"

namespace quillwork {

class ImageViewReader : public WidgetReader {
public:
    static ImageViewReader* getInstance();
    static quillon::Ref* createInstance();

    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be an image view.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

protected:
    ImageViewReader() = default;
};

}  // namespace quillwork
