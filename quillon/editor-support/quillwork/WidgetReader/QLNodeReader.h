#pragma once
// quillwork::NodeReader: the reader of plain "Node" entries (whose options table is the common
// qwb::NodeOptions itself) and the provider of the common part that every other node reader
// writes as field 0 of its table and applies through applyOptions.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace qwb {
struct NodeOptions;
struct LayoutComponentOptions;
}  // namespace qwb

namespace quillwork {

class NodeReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static NodeReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    // The common table from the element; with widgetCallbacks the "CallBackType" and
    // "CallBackName" attributes are read too and both strings are always written (the widget
    // reader's form).
    static flatbuffers::Offset<qwb::NodeOptions> writeCommonOptions(const tinyxml2::XMLElement* element,
                                                                    flatbuffers::FlatBufferBuilder* builder,
                                                                    bool widgetCallbacks);
    // The layout settings onto the node's layout component (made when it has none).
    static void applyLayoutComponent(quillon::Node* node, const qwb::LayoutComponentOptions* layout);

protected:
    NodeReader() = default;
};

}  // namespace quillwork
