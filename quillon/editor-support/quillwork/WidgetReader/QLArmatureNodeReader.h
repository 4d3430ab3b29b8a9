#pragma once
// ArmatureNodeReader: "ArmatureNode" entries: a skeletal armature built from its data file,
// named after the file, playing or showing its current movement (qwb::ArmatureNodeOptions).
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

class ArmatureNodeReader : public quillon::Ref, public quillwork::NodeReaderProtocol {
public:
    static ArmatureNodeReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be an armature: loads its data file, builds it and starts its movement.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    // The file's base name: "anim/hero.QwJson", "dir\\hero.qwb", "hero" and "a.b/hero" give "hero".
    std::string armatureNameFromPath(const std::string& filePath);

protected:
    ArmatureNodeReader() = default;
};
