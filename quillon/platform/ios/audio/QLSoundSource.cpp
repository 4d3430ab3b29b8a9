/*
 * Wraps one OpenAL source so a caller can shape, start and stop a sound that is already bound to
 * it. Setters write straight to OpenAL and getters read back from it, so apart from the gain kept
 * while muted no property is cached here. Binding a sound and asking its duration go through the
 * engine, and fail or give -1 once that pointer is null.
 */
#include "quillon/platform/ios/audio/QLSoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "phone/foundation/NotificationCenter.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"

namespace quillchime {

QCSoundSource::QCSoundSource(uint32_t sourceId, int sourceIndex, QCSoundEngine* engine)
    : _sourceId(sourceId), _sourceIndex(static_cast<uint32_t>(sourceIndex)), _engine(engine) {
    if (_engine) _engine->_liveSources.push_back(this);
    // Preset to 1 so that a failed query leaves a usable gain to restore.
    ALfloat g = 1.0f;
    alGetSourcef(_sourceId, AL_GAIN, &g);
    check();
    _preMuteGain = g;
}

QCSoundSource::~QCSoundSource() {
    if (_engine) _engine->_soundSourcePreRelease(*this);
}

// alGetError also clears the error, so each call reports what happened since the last one.
bool QCSoundSource::check() {
    _lastError = alGetError();
    return _lastError == AL_NO_ERROR;
}

float QCSoundSource::pitch() {
    ALfloat v = 0;
    alGetSourcef(_sourceId, AL_PITCH, &v);
    check();
    return v;
}

void QCSoundSource::setPitch(float pitch) {
    alSourcef(_sourceId, AL_PITCH, pitch);
    check();
}

float QCSoundSource::gain() {
    if (_mute) return _preMuteGain;
    ALfloat v = 0;
    alGetSourcef(_sourceId, AL_GAIN, &v);
    check();
    return v;
}

void QCSoundSource::setGain(float gain) {
    // A muted source must stay silent, so the new gain only waits for unmuting.
    if (_mute) {
        _preMuteGain = gain;
        return;
    }
    alSourcef(_sourceId, AL_GAIN, gain);
    check();
}

float QCSoundSource::pan() {
    ALfloat x = 0, y = 0, z = 0;
    alGetSource3f(_sourceId, AL_POSITION, &x, &y, &z);
    check();
    return x;
}

void QCSoundSource::setPan(float pan) {
    alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    check();
}

bool QCSoundSource::looping() {
    ALint v = 0;
    alGetSourcei(_sourceId, AL_LOOPING, &v);
    check();
    return v != 0;
}

void QCSoundSource::setLooping(bool looping) {
    alSourcei(_sourceId, AL_LOOPING, looping ? 1 : 0);
    check();
}

bool QCSoundSource::setSoundId(int soundId) {
    return _engine && _engine->_soundSourceAttachToBuffer(*this, soundId);
}

bool QCSoundSource::isPlaying() {
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    check();
    return state == AL_PLAYING;
}

float QCSoundSource::durationInSeconds() const { return _engine ? _engine->bufferDurationInSeconds(_soundId) : -1; }

bool QCSoundSource::play() {
    if (!_enabled) return false;
    // Drops any older error, so the check below judges this start alone.
    alGetError();
    alSourcePlay(_sourceId);
    if (check()) return true;
    if (!alcGetCurrentContext()) phone::NotificationCenter::defaultCenter().post(kQCN_BadAlContext);
    return false;
}

bool QCSoundSource::pause() {
    alSourcePause(_sourceId);
    return check();
}

bool QCSoundSource::stop() {
    alSourceStop(_sourceId);
    return check();
}

bool QCSoundSource::rewind() {
    alSourceRewind(_sourceId);
    return check();
}

void QCSoundSource::setMute(bool mute) {
    if (mute == _mute) return;
    if (mute) {
        // Both calls must run before the flag is set: afterwards setGain would store 0 as the gain
        // to restore.
        _preMuteGain = gain();
        setGain(0.0f);
        _mute = true;
    } else {
        // Cleared first, or setGain would store the value without sending it.
        _mute = false;
        setGain(_preMuteGain);
    }
}

void QCSoundSource::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (!enabled) stop();
}

}  // namespace quillchime
