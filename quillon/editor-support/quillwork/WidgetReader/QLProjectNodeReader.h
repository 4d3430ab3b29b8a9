#pragma once
// quillwork::ProjectNodeReader: "ProjectNode" entries, a node standing for a whole second scene
// file with that file's timeline at its own speed. It only writes and applies the options; the
// scene loader opens the nested file itself, so this reader makes no node and is registered
// under no name.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class ProjectNodeReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static ProjectNodeReader* getInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The common options onto the node; the file name and speed are the loader's.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    // Always null: the loader builds project nodes itself.
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

protected:
    ProjectNodeReader() = default;
};

}  // namespace quillwork
