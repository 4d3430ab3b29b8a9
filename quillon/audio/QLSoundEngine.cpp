/*
 * Plays short sounds through OpenAL from a table of buffers indexed by sound id and a fixed pool
 * of sources. A load decodes a file into a buffer and marks its slot as loaded; a play looks up
 * that slot, takes a source from the requested group in rotation, and returns the source name,
 * which later stop, pause and resume calls use. The buffer lock guards the table but not the
 * sources or groups. Without a device or context the engine stays not functioning, and loads and
 * plays are refused.
 */
#include "quillon/audio/QLSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "quillon/audio/QLAudioDecoding.h"

namespace quillchime {

QCSoundEngine::QCSoundEngine() {
    _buffers.resize(64);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return;
    }
    _device = device;
    _context = context;
    alcMakeContextCurrent(context);
    // Clears any earlier error, so that the check after the first alGenBuffers reports on that
    // call alone.
    alGetError();
    for (auto& b : _buffers) {
        alGenBuffers(1, &b.bufferId);
        b.state = alGetError() == AL_NO_ERROR ? 0 : 2;
    }
    // The pool ends at the first source OpenAL refuses, so it may hold fewer than kSourceLimit;
    // other code goes by the size of _sources.
    while (_sources.size() < kSourceLimit) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &source);
            break;
        }
        _sources.push_back(source);
    }
    alGetError();
    // Starts with one group, id 0, that holds the whole pool.
    defineSourceGroups({static_cast<int>(_sources.size())});
    _functioning = true;
    _preMuteGain = masterGain();
    _enabled = true;
    if (!_sources.empty()) {
        alSourcef(_sources[0], AL_GAIN, 0.0f);
        // Sets the gain to 0 and then 0.7 and reads it back, which shows whether the
        // implementation reports a source's gain. The leftover 0.7 does not matter, because
        // playSound sets the gain on every play.
        alSourcef(_sources[0], AL_GAIN, 0.7f);
        ALfloat gain = 0;
        alGetSourcef(_sources[0], AL_GAIN, &gain);
        _getGainWorks = gain == 0.7f;
    }
}

QCSoundEngine::~QCSoundEngine() {
    if (!_context) return;
    stopAllSounds();
    // Buffers still attached to a source cannot be deleted, so sources let go of them first. The
    // context must in turn outlive its sources and buffers, and the device its context.
    for (ALuint s : _sources) alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    for (auto& b : _buffers) alDeleteBuffers(1, &b.bufferId);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

// Deals out consecutive source indices, so groups never share a source. With 32 sources, sizes 24,
// 16 and -1 give groups of 24, 8 and 0. Redefining stops all sounds and drops each group's flags
// and rotation position.
void QCSoundEngine::defineSourceGroups(const std::vector<int>& sizes) {
    if (!_groups.empty()) stopAllSounds();
    _groups.clear();
    int sum = 0;
    for (int size : sizes) {
        int left = static_cast<int>(_sources.size()) - sum;
        int n = size < 0 ? 0 : (size > left ? left : size);
        Group g;
        for (int j = 0; j < n; ++j) g.members.push_back(sum + j);
        sum += n;
        _groups.push_back(std::move(g));
    }
}

void QCSoundEngine::setSourceGroupNonInterruptible(int groupId, bool value) {
    if (groupId >= 0 && groupId < sourceGroupTotal()) _groups[groupId].nonInterruptible = value;
}

// Passing true blocks the group: its sources stop at once and playSound answers QC_MUTE for it.
// Passing false lifts the block.
void QCSoundEngine::setSourceGroupEnabled(int groupId, bool blocked) {
    if (groupId < 0 || groupId >= sourceGroupTotal()) return;
    _groups[groupId].blocked = blocked;
    if (blocked) stopSourceGroup(groupId);
}

bool QCSoundEngine::sourceGroupEnabled(int groupId) const {
    return groupId >= 0 && groupId < sourceGroupTotal() && _groups[groupId].blocked;
}

int QCSoundEngine::groupSize(int groupId) const {
    return groupId >= 0 && groupId < sourceGroupTotal() ? static_cast<int>(_groups[groupId].members.size()) : 0;
}

// Grows the table to the next multiple of 16 that holds the id: with 64 slots, id 70 gives (70 /
// 16 + 1) * 16 = 80. The caller must hold _bufferLock, since growing moves the slots.
bool QCSoundEngine::ensureBuffer(int soundId) {
    if (soundId < 0) return false;
    if (soundId < static_cast<int>(_buffers.size())) return true;
    size_t newSize = (static_cast<size_t>(soundId) / 16 + 1) * 16;
    size_t old = _buffers.size();
    _buffers.resize(newSize);
    for (size_t i = old; i < newSize; ++i) {
        alGenBuffers(1, &_buffers[i].bufferId);
        _buffers[i].state = alGetError() == AL_NO_ERROR ? 0 : 2;
    }
    return true;
}

bool QCSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    if (!_functioning) return false;
    uint32_t size = 0, format = 0, freq = 0;
    void* data = loadAudioFileData(QCUtilities::fullPathFromRelativePath(filePath), &size, &format, &freq);
    if (!data) {
        // Decoding runs without the lock. It is taken here only to mark the slot failed, after
        // which plays of this id are refused until a load succeeds; loadBufferFromData takes the
        // lock itself, and the mutex is not recursive.
        std::lock_guard<std::mutex> lock(_bufferLock);
        if (ensureBuffer(soundId)) _buffers[soundId].state = 2;
        return false;
    }
    bool ok = loadBufferFromData(soundId, data, format, size, freq);
    // alBufferData has copied the samples by now, so the decoded block can go whether or not the
    // load succeeded.
    std::free(data);
    return ok;
}

bool QCSoundEngine::loadBufferFromData(int soundId, const void* data, uint32_t format, uint32_t size, uint32_t freq) {
    if (!_functioning || !data) return false;
    std::lock_guard<std::mutex> lock(_bufferLock);
    if (!ensureBuffer(soundId)) return false;
    Buffer& b = _buffers[soundId];
    alGetError();
    alBufferData(b.bufferId, static_cast<ALenum>(format), data, static_cast<ALsizei>(size), static_cast<ALsizei>(freq));
    _lastErrorCode = alGetError();
    if (_lastErrorCode != AL_NO_ERROR) {
        b.state = 2;
        return false;
    }
    b.state = 1;
    b.format = static_cast<int>(format);
    b.size = static_cast<int>(size);
    b.freq = static_cast<int>(freq);
    return true;
}

bool QCSoundEngine::unloadBuffer(int soundId) {
    if (!_functioning) return false;
    std::lock_guard<std::mutex> lock(_bufferLock);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return false;
    Buffer& b = _buffers[soundId];
    // OpenAL will not delete a buffer in use, nor detach one from a playing source, so every
    // source holding it is stopped and then detached.
    for (ALuint s : _sources) {
        ALint attached = 0;
        alGetSourcei(s, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) == b.bufferId) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &b.bufferId);
    // A fresh buffer name keeps the slot ready for another load under the same id.
    alGenBuffers(1, &b.bufferId);
    b.state = alGetError() == AL_NO_ERROR ? 0 : 2;
    return b.state == 0;
}

bool QCSoundEngine::validateBufferId(int soundId) const {
    std::lock_guard<std::mutex> lock(_bufferLock);
    return soundId >= 0 && soundId < static_cast<int>(_buffers.size()) && _buffers[soundId].state == 1;
}

float QCSoundEngine::bufferDurationInSeconds(int soundId) const {
    // validateBufferId takes and releases the lock itself, so it has to run before the lock below.
    if (!validateBufferId(soundId)) return -1;
    std::lock_guard<std::mutex> lock(_bufferLock);
    const Buffer& b = _buffers[soundId];
    // Bytes per frame are 1 for 8-bit mono, 4 for 16-bit stereo and 2 for the other two formats.
    // For example, 176400 bytes of 16-bit stereo at 44100 Hz last 176400 / 4 / 44100 = 1 second.
    int bytesPerFrame = (b.format == 0x1100 ? 1 : b.format == 0x1103 ? 4 : 2);
    return b.freq > 0 ? static_cast<float>(b.size) / bytesPerFrame / b.freq : -1;
}

int QCSoundEngine::sourceIndexForGroup(int groupId) {
    if (groupId < 0 || groupId >= sourceGroupTotal()) return -1;
    Group& g = _groups[groupId];
    int total = static_cast<int>(g.members.size());
    if (total == 0) return -1;
    // Tries each member once, starting after the one handed out last. In a group of 4 with
    // nextStartIndex 3, member 3 is tried first and, if taken, the next search starts at 0. A
    // non-interruptible group skips playing members and gives -1 when all are playing; other
    // groups hand out a playing source, whose sound is then cut off.
    for (int k = 0; k < total; ++k) {
        int scan = (g.nextStartIndex + k) % total;
        int index = g.members[scan];
        if (g.nonInterruptible && sourceState(_sources[index]) == AL_PLAYING) continue;
        g.nextStartIndex = (scan + 1) % total;
        return index;
    }
    return -1;
}

uint32_t QCSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    ALuint bufferName = 0;
    {
        std::lock_guard<std::mutex> lock(_bufferLock);
        if (!_enabled || !_functioning || soundId < 0 || soundId >= static_cast<int>(_buffers.size()) ||
            _buffers[soundId].state != 1)
            return QC_MUTE;
        bufferName = _buffers[soundId].bufferId;
    }
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal() && _groups[sourceGroupId].blocked) return QC_MUTE;
    int index = sourceIndexForGroup(sourceGroupId);
    if (index < 0) return QC_NO_SOURCE;
    ALuint source = _sources[index];
    alGetError();
    if (sourceState(source) == AL_PLAYING) alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    alSourcef(source, AL_GAIN, gain);
    // Pan is the source's x position, so negative values lie to the left of a listener in the
    // default orientation.
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    // Drops errors from the property calls above, so the result depends on alSourcePlay alone.
    alGetError();
    alSourcePlay(source);
    _lastErrorCode = alGetError();
    return _lastErrorCode == AL_NO_ERROR ? source : QC_NO_SOURCE;
}

int QCSoundEngine::sourceState(uint32_t sourceId) const {
    if (!_functioning) return 0;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // A name OpenAL does not know leaves state at 0, which matches neither AL_PLAYING nor
    // AL_PAUSED; the error it raised is cleared here.
    alGetError();
    return state;
}

void QCSoundEngine::stopSound(uint32_t sourceId) {
    if (!_functioning) return;
    alSourceStop(sourceId);
    alGetError();
}

void QCSoundEngine::pauseSound(uint32_t sourceId) {
    if (!_functioning) return;
    alSourcePause(sourceId);
    alGetError();
}

void QCSoundEngine::resumeSound(uint32_t sourceId) {
    if (!_functioning) return;
    // Only a paused source is started, because alSourcePlay would restart a stopped or playing one
    // from the beginning.
    if (sourceState(sourceId) == AL_PAUSED) alSourcePlay(sourceId);
    alGetError();
}

void QCSoundEngine::stopSourceGroup(int groupId) {
    if (!_functioning || groupId < 0 || groupId >= sourceGroupTotal()) return;
    for (int index : _groups[groupId].members) alSourceStop(_sources[index]);
    alGetError();
}

void QCSoundEngine::stopAllSounds() {
    for (ALuint s : _sources) alSourceStop(s);
    alGetError();
}

void QCSoundEngine::pauseAllSounds() {
    for (ALuint s : _sources)
        if (sourceState(s) == AL_PLAYING) alSourcePause(s);
    alGetError();
}

void QCSoundEngine::resumeAllSounds() {
    for (ALuint s : _sources)
        if (sourceState(s) == AL_PAUSED) alSourcePlay(s);
    alGetError();
}

float QCSoundEngine::masterGain() const {
    if (!_context) return 0;
    ALfloat gain = 0;
    // Reads the listener's gain, so this gives 0 while muted.
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void QCSoundEngine::setMasterGain(float gain) {
    if (!_functioning) return;
    if (_mute) {
        // While muted, the new gain is only remembered and unmuting applies it: mute at 0.8, set
        // 0.5, and unmuting gives 0.5.
        _preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
}

void QCSoundEngine::setMute(bool mute) {
    if (!_functioning || mute == _mute) return;
    if (mute) {
        // The gain has to be saved before the listener is set to 0, since masterGain reads it back
        // from there.
        _preMuteGain = masterGain();
        alListenerf(AL_GAIN, 0.0f);
    } else {
        alListenerf(AL_GAIN, _preMuteGain);
    }
    _mute = mute;
}

void QCSoundEngine::setEnabled(bool enabled) {
    if (!_functioning || enabled == _enabled) return;
    _enabled = enabled;
    if (!enabled) stopAllSounds();
}

}  // namespace quillchime
