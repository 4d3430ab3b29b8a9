/*
 * Reads, writes and pauses the long audio source behind a fade; with a null target it writes
 * nothing and reads 0.
 */
#include "quillon/platform/ios/audio/QLLongAudioSourceFader.h"

#include "quillon/platform/ios/audio/QLLongAudioSource.h"

namespace quillchime {

void QCLongAudioSourceFader::_setTargetProperty(float v) {
    if (_target) _target->setVolume(v);
}

float QCLongAudioSourceFader::_getTargetProperty() { return _target ? _target->volume() : 0.0f; }

void QCLongAudioSourceFader::_stopTarget() {
    if (_target) _target->pause();
}

}  // namespace quillchime
