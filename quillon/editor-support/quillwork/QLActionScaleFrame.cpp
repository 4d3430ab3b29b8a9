/*
 * Builds the eased action that brings a widget to this frame's absolute X and Y scale.
 */
#include "quillon/editor-support/quillwork/QLActionScaleFrame.h"

namespace quillwork {

quillon::ActionInterval* ActionScaleFrame::getAction(float duration) {
    return makeEasedAction(quillon::ScaleTo::create(duration, _scaleX, _scaleY));
}

}  // namespace quillwork
