#pragma once
// quillwork::SpriteReader: "Sprite" entries: an image node showing an image file or a named frame
// of a sprite sheet, with its blend function, colour, opacity and flips (qwb::SpriteOptions).
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillwork {

class SpriteReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static SpriteReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a sprite.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

protected:
    SpriteReader() = default;
};

}  // namespace quillwork
