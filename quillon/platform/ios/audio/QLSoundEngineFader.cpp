#include "quillon/platform/ios/audio/QLSoundEngineFader.h"

#include "quillon/platform/ios/audio/QLSoundEngine.h"

namespace quillchime {

void QCSoundEngineFader::setTargetProperty(float v) {
    if (_target) _target->setMasterGain(v);
}

float QCSoundEngineFader::getTargetProperty() { return _target ? _target->masterGain() : 0.0f; }

void QCSoundEngineFader::stopTarget() {
    if (_target) _target->stopAllSounds();
}

}  // namespace quillchime
