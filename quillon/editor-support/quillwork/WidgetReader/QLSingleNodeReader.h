/*
 * Fits plain nodes into the reader protocol: XML is built into a table, and a verified table is
 * applied to an existing node or used to create one.
 */
#pragma once
// quillwork::SingleNodeReader: "SingleNode" entries, plain nodes whose table wraps the common
// options (qwb::SingleNodeOptions).
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class SingleNodeReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static SingleNodeReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    // Null comes back when the node itself cannot be created; null options still give a bare node.
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    // Protected, so outside code obtains readers through the static functions above.
    SingleNodeReader() = default;
};

}  // namespace quillwork
