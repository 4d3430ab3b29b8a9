#pragma once
// BoneNodeReader: "BoneNode" entries: a bone with its common options, its rack length and its
// blend function (qwb::BoneNodeOptions). SkeletonNodeReader reads "SkeletonNode" entries the same
// way. applyOptions sets the length and blend only; creating a node applies the common options
// after them.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

class BoneNodeReader : public quillon::Ref, public quillwork::NodeReaderProtocol {
public:
    static BoneNodeReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a bone: its rack length and blend function.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    BoneNodeReader() = default;
    // The table's common options onto the node.
    void applyCommonOptions(quillon::Node* node, const flatbuffers::Table* options);
};
