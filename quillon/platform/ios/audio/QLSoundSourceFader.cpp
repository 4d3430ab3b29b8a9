/*
 * Lets a property modifier fade one sound source's gain and stop that source; without a target,
 * writes do nothing and reads give 0.
 */
#include "quillon/platform/ios/audio/QLSoundSourceFader.h"

#include "quillon/platform/ios/audio/QLSoundSource.h"

namespace quillchime {

void QCSoundSourceFader::_setTargetProperty(float v) {
    if (_target) _target->setGain(v);
}

float QCSoundSourceFader::_getTargetProperty() { return _target ? _target->gain() : 0.0f; }

void QCSoundSourceFader::_stopTarget() {
    if (_target) _target->stop();
}

}  // namespace quillchime
