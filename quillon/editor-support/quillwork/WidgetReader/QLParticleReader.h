#pragma once
// quillwork::ParticleReader: "Particle" entries: a 2D particle system made from a particle plist
// file, with its blend function (qwb::ParticleOptions). A missing file gives a plain node that
// still carries the entry's common options.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class ParticleReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static ParticleReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    ParticleReader() = default;
};

}  // namespace quillwork
