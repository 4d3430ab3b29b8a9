/*
 * Passes one mute and one enabled setting on to a list of shared players, keeping the group's own
 * copy so that repeated values are filtered out.
 */
#include "quillon/platform/ios/audio/QLAudioInterruptTargetGroup.h"

#include <algorithm>

namespace quillchime {

void QCAudioInterruptTargetGroup::addAudioInterruptTarget(std::shared_ptr<QCAudioInterruptProtocol> target) {
    if (!target) return;
    // Brought into line before joining: the setters below skip unchanged values, so a late joiner
    // to a muted group would otherwise stay audible.
    target->setMute(_mute);
    target->setEnabled(_enabled);
    _children.push_back(std::move(target));
}

void QCAudioInterruptTargetGroup::removeAudioInterruptTarget(const QCAudioInterruptProtocol* target) {
    _children.erase(std::remove_if(_children.begin(), _children.end(),
                                   [target](const auto& child) { return child.get() == target; }),
                    _children.end());
}

void QCAudioInterruptTargetGroup::setMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    for (auto& child : _children) child->setMute(mute);
}

void QCAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    for (auto& child : _children) child->setEnabled(enabled);
}

}  // namespace quillchime
