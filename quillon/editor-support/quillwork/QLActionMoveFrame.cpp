/*
 * Builds an eased move to the stored position over the given duration.
 */
#include "quillon/editor-support/quillwork/QLActionMoveFrame.h"

namespace quillwork {

quillon::ActionInterval* ActionMoveFrame::getAction(float duration) {
    return makeEasedAction(quillon::MoveTo::create(duration, _position));
}

}  // namespace quillwork
