#pragma once
// quillwork::ListViewReader: list views: a scroll view whose items line up in one row or column,
// with the direction and the items' gravity stored as texts and a gap between items
// (qwb::ListViewOptions).
#include "quillon/editor-support/quillwork/WidgetReader/QLScrollViewReader.h"

namespace quillwork {

class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance();
    static quillon::Ref* createInstance();

    // The widget must be a list view or a kind of one.
    void readJsonProperties(quillon::ui::Widget* widget, const rapidjson::Value& options) override;
    void readBinaryProperties(quillon::ui::Widget* widget, BinaryJsonLoader* loader, BinaryJsonNode* node) override;
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a list view.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    ListViewReader() = default;
};

}  // namespace quillwork
