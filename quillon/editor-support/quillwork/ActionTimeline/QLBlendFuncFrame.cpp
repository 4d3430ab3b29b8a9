/*
 * Applies a stored blend function once, on entering the frame; it has no in-between step, so the
 * next frame passed to onEnter is not used.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLBlendFuncFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

BlendFuncFrame* BlendFuncFrame::create() {
    return quillon::createAutoreleased<BlendFuncFrame>();
}

void BlendFuncFrame::onEnter(Frame*, int) {
    // The cast gives null for a missing node as well as for one that does not blend.
    if (auto* blending = dynamic_cast<quillon::BlendProtocol*>(_node)) blending->setBlendFunc(_blendFunc);
}

Frame* BlendFuncFrame::clone() {
    BlendFuncFrame* frame = BlendFuncFrame::create();
    frame->setBlendFunc(_blendFunc);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
