#pragma once
// quillwork::Node3DReader: "Node3D" entries: a plain node placed in 3D, with its camera mask
// (qwb::Node3DOptions). Its table is field 0 of every other 3D kind's table (models, lights, 3D
// particles, user cameras), whose readers build and apply it through this reader.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"
#include "quillon/math/QLVec3.h"

namespace tinyxml2 {
class XMLAttribute;
}

namespace qwb {
struct NodeOptions;
}

namespace quillwork {

class Node3DReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static Node3DReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // Any node: its 3D position, rotation, scale and camera mask, then the common options.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    // "X", "Y" and "Z" of the attributes from `attribute` on; (0, 0, 0) to begin with.
    quillon::Vec3 getVec3Attribute(const tinyxml2::XMLAttribute* attribute) const;
    // The common options of a 3D entry, from its fewer sources.
    flatbuffers::Offset<qwb::NodeOptions> buildCommonOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                    flatbuffers::FlatBufferBuilder* builder);

protected:
    Node3DReader() = default;
};

}  // namespace quillwork
