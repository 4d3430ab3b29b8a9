#pragma once
// quillwork::GameNode3DReader: the root entry of a 3D scene ("GameNode3D"): a plain node with the
// root's name and custom property, and the scene's sky box made from six face images
// (qwb::GameNode3DOptions). The sky box is kept in a process-wide slot that the user cameras read
// after the root read it; the scene loader clears the slot when its outermost load ends, so one
// scene's sky box never reaches the cameras of a later one.
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"

namespace quillon {
class CameraBackgroundSkyBoxBrush;
}

namespace quillwork {

class GameNode3DReader : public quillon::Ref, public NodeReaderProtocol {
public:
    static GameNode3DReader* getInstance();
    static quillon::Ref* createInstance();

    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                  flatbuffers::FlatBufferBuilder* builder) override;
    // Name and custom property onto the node; the slot cleared, then filled with the sky box when
    // it is on and all six faces are there.
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override;
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override;

    int getResourceType(const std::string& key);

    // The sky box of the scene root applied last in the current load, or null.
    static quillon::CameraBackgroundSkyBoxBrush* getSkyBoxBrush();
    // Empties the slot (giving up its reference).
    static void clearSkyBoxBrush();

protected:
    GameNode3DReader() = default;
};

}  // namespace quillwork
