/*
 * Moves one property of an audio object from a start value to an end value as the caller passes in
 * progress t. modify turns t into a value and hands it to setTargetProperty, and the classes below
 * send that on to the gain, pan, pitch or volume of their target. With no target, setting and
 * stopping do nothing and reading gives 0.
 */
#include "quillon/audio/QLPropertyModifier.h"

#include "quillon/audio/QLLongAudioSource.h"
#include "quillon/audio/QLSoundEngine.h"
#include "quillon/audio/QLSoundSource.h"

namespace quillchime {

QCPropertyModifier::QCPropertyModifier(int interpolationType, float startVal, float endVal)
    : _interpolator(interpolationType, startVal, endVal), _startValue(startVal), _endValue(endVal) {}

void QCPropertyModifier::modify(float t) {
    // Progress below 1 is interpolated. From 1 on, the stored end value is set directly, so the
    // final value does not depend on the interpolator's rounding. Each further call with t at 1 or
    // above sets it again and, if asked for, stops the target again.
    if (t < 1.0f) {
        setTargetProperty(_interpolator.interpolate(t));
        return;
    }
    setTargetProperty(_endValue);
    if (_stopTargetWhenComplete) stopTarget();
}

void QCPropertyModifier::setStartValue(float v) {
    _startValue = v;
    _interpolator.setStart(v);
}

void QCPropertyModifier::setEndValue(float v) {
    // The end value is held twice: modify's last step reads this copy, the steps before it use the
    // interpolator's.
    _endValue = v;
    _interpolator.setEnd(v);
}

void QCSoundSourceFader::setTargetProperty(float v) {
    if (_target) _target->setGain(v);
}
float QCSoundSourceFader::getTargetProperty() { return _target ? _target->gain() : 0.0f; }
void QCSoundSourceFader::stopTarget() {
    if (_target) _target->stop();
}

void QCSoundSourcePanner::setTargetProperty(float v) {
    if (_target) _target->setPan(v);
}
float QCSoundSourcePanner::getTargetProperty() { return _target ? _target->pan() : 0.0f; }
void QCSoundSourcePanner::stopTarget() {
    if (_target) _target->stop();
}

void QCSoundSourcePitchBender::setTargetProperty(float v) {
    if (_target) _target->setPitch(v);
}
float QCSoundSourcePitchBender::getTargetProperty() { return _target ? _target->pitch() : 0.0f; }
void QCSoundSourcePitchBender::stopTarget() {
    if (_target) _target->stop();
}

void QCSoundEngineFader::setTargetProperty(float v) {
    if (_target) _target->setMasterGain(v);
}
float QCSoundEngineFader::getTargetProperty() { return _target ? _target->masterGain() : 0.0f; }
void QCSoundEngineFader::stopTarget() {
    if (_target) _target->stopAllSounds();
}

void QCLongAudioSourceFader::setTargetProperty(float v) {
    if (_target) _target->setVolume(v);
}
float QCLongAudioSourceFader::getTargetProperty() { return _target ? _target->volume() : 0.0f; }
void QCLongAudioSourceFader::stopTarget() {
    // Completion pauses this target, where the sound source classes call stop.
    if (_target) _target->pause();
}

}  // namespace quillchime
