#pragma once
// quillwork::Sprite3DReader: "Sprite3D" entries: a model node loaded from its model file, with
// its animation run, its faces culled when flipped and its light mask (qwb::Sprite3DOptions). A
// missing file leaves an empty model node carrying the options.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class Sprite3DReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static Sprite3DReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a model node.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    Sprite3DReader() = default;
};

}  // namespace quillwork
