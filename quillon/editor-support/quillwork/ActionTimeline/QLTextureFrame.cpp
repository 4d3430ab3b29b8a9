/*
 * Swaps the picture of a sprite on entry, with no in-between state. setNode must come before
 * onEnter, since it finds out whether the node is a sprite; for other nodes _sprite is null and
 * onEnter does nothing.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLTextureFrame.h"

#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

TextureFrame* TextureFrame::create() {
    return quillon::createAutoreleased<TextureFrame>();
}

void TextureFrame::setNode(quillon::Node* node) {
    Frame::setNode(node);
    _sprite = dynamic_cast<quillon::Sprite*>(node);
}

void TextureFrame::onEnter(Frame*, int) {
    if (!_sprite) return;
    const quillon::BlendFunc blend = _sprite->getBlendFunc();
    if (quillon::SpriteFrame* frame = quillon::SpriteFrameCache::getInstance()->getSpriteFrameByName(_textureName)) {
        _sprite->setSpriteFrame(frame);
    } else {
        _sprite->setTexture(_textureName);
    }
    // Changing the picture can replace the blend function, so the saved one is put back.
    if (_sprite->getBlendFunc() != blend) _sprite->setBlendFunc(blend);
}

Frame* TextureFrame::clone() {
    TextureFrame* frame = TextureFrame::create();
    frame->setTextureName(_textureName);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
