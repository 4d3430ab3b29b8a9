#pragma once
// quillwork::Particle3DReader: "Particle3D" entries: a script-driven 3D particle system built
// from its script (with the "materials" folder beside it), already started; a missing or broken
// script leaves an empty, started system (qwb::Particle3DOptions).
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class Particle3DReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static Particle3DReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The 3D options onto the system.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    Particle3DReader() = default;
};

}  // namespace quillwork
