#pragma once
// quillwork::timeline::TextureFrame: shows a sprite frame (or, failing that, an image file) on its
// node when that node is a sprite, keeping the sprite's blending as it was.
#include <string>

#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillon {
class Sprite;
}

namespace quillwork::timeline {

class TextureFrame : public Frame {
public:
    static TextureFrame* create();

    void setNode(quillon::Node* node) override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setTextureName(const std::string& textureName) { _textureName = textureName; }
    const std::string& getTextureName() const { return _textureName; }

protected:
    friend struct quillon::CreateAccess;
    TextureFrame() = default;
    bool init() { return true; }

    quillon::Sprite* _sprite = nullptr;  // not retained
    std::string _textureName;
};

}  // namespace quillwork::timeline
