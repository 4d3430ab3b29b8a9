/*
 * Lets a property modifier bend one sound source's pitch and stop that source; without a target,
 * writes do nothing and reads give 0.
 */
#include "quillon/platform/ios/audio/QLSoundSourcePitchBender.h"

#include "quillon/platform/ios/audio/QLSoundSource.h"

namespace quillchime {

void QCSoundSourcePitchBender::_setTargetProperty(float v) {
    if (_target) _target->setPitch(v);
}

float QCSoundSourcePitchBender::_getTargetProperty() { return _target ? _target->pitch() : 0.0f; }

void QCSoundSourcePitchBender::_stopTarget() {
    if (_target) _target->stop();
}

}  // namespace quillchime
