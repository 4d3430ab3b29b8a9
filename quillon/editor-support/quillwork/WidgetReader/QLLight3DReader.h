#pragma once
// quillwork::Light3DReader: "Light3D" entries: a plain node holding one white light of the
// entry's type (directional, point, spot or ambient) as its child; the 3D options place the
// container, so its rotation turns the light (qwb::Light3DOptions).
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class Light3DReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static Light3DReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The 3D options onto the container.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    Light3DReader() = default;
};

}  // namespace quillwork
