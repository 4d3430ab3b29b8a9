/*
 * Builds the eased action that tints a widget to this frame's colour, channel by channel.
 */
#include "quillon/editor-support/quillwork/QLActionTintFrame.h"

namespace quillwork {

quillon::ActionInterval* ActionTintFrame::getAction(float duration) {
    return makeEasedAction(quillon::TintTo::create(duration, _color.r, _color.g, _color.b));
}

}  // namespace quillwork
