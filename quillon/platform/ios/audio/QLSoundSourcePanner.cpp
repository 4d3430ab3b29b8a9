/*
 * Lets a property modifier move one sound source's pan and stop that source; without a target,
 * writes do nothing and reads give 0.
 */
#include "quillon/platform/ios/audio/QLSoundSourcePanner.h"

#include "quillon/platform/ios/audio/QLSoundSource.h"

namespace quillchime {

void QCSoundSourcePanner::_setTargetProperty(float v) {
    if (_target) _target->setPan(v);
}

float QCSoundSourcePanner::_getTargetProperty() { return _target ? _target->pan() : 0.0f; }

void QCSoundSourcePanner::_stopTarget() {
    if (_target) _target->stop();
}

}  // namespace quillchime
