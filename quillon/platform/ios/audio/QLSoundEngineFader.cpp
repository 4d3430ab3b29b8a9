/*
 * Lets a property modifier fade the sound engine's master gain and stop its sounds; without a
 * target, writes do nothing and reads give 0.
 */
#include "quillon/platform/ios/audio/QLSoundEngineFader.h"

#include "quillon/platform/ios/audio/QLSoundEngine.h"

namespace quillchime {

void QCSoundEngineFader::_setTargetProperty(float v) {
    if (_target) _target->setMasterGain(v);
}

float QCSoundEngineFader::_getTargetProperty() { return _target ? _target->masterGain() : 0.0f; }

void QCSoundEngineFader::_stopTarget() {
    if (_target) _target->stopAllSounds();
}

}  // namespace quillchime
