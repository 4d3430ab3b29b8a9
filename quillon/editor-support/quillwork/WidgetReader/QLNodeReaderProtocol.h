#pragma once
// quillwork::NodeReaderProtocol: what a reader of one node kind of the binary scene format
// offers: editor XML to its options table (written into a builder), and that table to a node.
// The scene loader finds readers by the kind's name followed by "Reader" in the object factory.
#include <flatbuffers/flatbuffers.h>

namespace tinyxml2 {
class XMLElement;
}

namespace quillon {
class Node;
}

namespace quillwork {

class NodeReaderProtocol {
public:
    NodeReaderProtocol() = default;
    virtual ~NodeReaderProtocol() = default;

    virtual flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                          flatbuffers::FlatBufferBuilder* builder) = 0;
    virtual void applyOptions(quillon::Node* node, const flatbuffers::Table* options) = 0;
    // A new autoreleased node of the reader's kind, or null.
    virtual quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) = 0;
    // Whether the table, read as this reader's kind, lies wholly inside the verifier's buffer. The
    // loader asks before it lets the reader read anything of a file's table (null passes). Not an
    // operation of the protocol's own, so a reader written against the protocol alone still
    // compiles: by default the table and the common options every kind keeps at field 0 are
    // verified; a reader whose table has fields of its own verifies them by overriding this.
    virtual bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options);
};

}  // namespace quillwork
