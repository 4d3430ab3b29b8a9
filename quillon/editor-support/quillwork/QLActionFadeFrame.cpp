/*
 * Builds an eased fade to the stored opacity, narrowed to a byte, over the given duration.
 */
#include "quillon/editor-support/quillwork/QLActionFadeFrame.h"

namespace quillwork {

quillon::ActionInterval* ActionFadeFrame::getAction(float duration) {
    const auto opacity = static_cast<uint8_t>(static_cast<int>(_opacity));
    return makeEasedAction(quillon::FadeTo::create(duration, opacity));
}

}  // namespace quillwork
