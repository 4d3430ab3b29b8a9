/*
 * Turns a rotation key frame into an eased engine action, absolute when no source frame is given
 * and relative otherwise.
 */
#include "quillon/editor-support/quillwork/QLActionRotationFrame.h"

namespace quillwork {

quillon::ActionInterval* ActionRotationFrame::getAction(float duration) {
    return makeEasedAction(quillon::RotateTo::create(duration, _rotation));
}

quillon::ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame) {
    auto* source = dynamic_cast<ActionRotationFrame*>(srcFrame);
    // A null source or a frame of another kind falls back to the absolute rotation.
    if (source == nullptr) return getAction(duration);
    return makeEasedAction(quillon::RotateBy::create(duration, _rotation - source->getRotation()));
}

}  // namespace quillwork
