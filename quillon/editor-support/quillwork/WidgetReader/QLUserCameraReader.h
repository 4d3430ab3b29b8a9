#pragma once
// quillwork::UserCameraReader: "UserCamera" entries: a perspective camera with its field of view,
// clip planes, camera flag, 3D placement and camera mask, and optionally a sky box of its own as
// its background; without one it takes the sky box of the 3D scene root read before it
// (qwb::UserCameraOptions).
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"
#include "quillon/math/QLVec2.h"

namespace tinyxml2 {
class XMLAttribute;
}

namespace quillwork {

class UserCameraReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static UserCameraReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a camera.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    // Null when the clip planes are equal (no projection can be made).
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);
    // "X" and "Y" of the attributes from `attribute` on; (0, 0) to begin with.
    quillon::Vec2 getVec2Attribute(const tinyxml2::XMLAttribute* attribute) const;

protected:
    UserCameraReader() = default;
};

}  // namespace quillwork
