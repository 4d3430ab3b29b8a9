#pragma once
// quillwork::GameMapReader: "GameMap" entries: a tile map made from a TMX file
// (qwb::GameMapOptions). A map whose visible layers hold no tile any tileset can draw becomes a
// plain node with an error label naming the layer; a missing file a plain node.
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillon {
class TMXMapInfo;
}

namespace quillwork {

class GameMapReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static GameMapReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    // Whether every visible layer has a tile some tileset draws; else the failing layer's name
    // (empty for a map without layers) in `badLayer`.
    static bool checkLayers(quillon::TMXMapInfo* info, std::string* badLayer);

protected:
    GameMapReader() = default;
};

}  // namespace quillwork
