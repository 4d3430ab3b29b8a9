#pragma once
// quillwork::ComAudioReader: the options of a "SimpleAudio" entry (qwb::ComAudioOptions): the
// sound component it carries, and the entry's common options for its node. The scene loader
// reaches it directly; it is registered under no name and makes no node itself.
#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class ComAudio;

class ComAudioReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static ComAudioReader* getInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The common options onto the node that holds the component.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    // None: the loader makes the node.
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    // A new component named and looping by the table, with its file when that is a local file
    // inside the resource folders (stored as written: nothing is resolved or preloaded).
    ComAudio* createComponentFromOptions(const flatbuffers::Table* options);

protected:
    ComAudioReader() = default;
};

}  // namespace quillwork
