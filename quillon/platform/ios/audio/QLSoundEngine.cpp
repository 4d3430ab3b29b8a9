/*
 * Plays short sounds through OpenAL from a table of buffers indexed by sound id and a pool of
 * sources split into groups. Playing checks that the buffer is loaded, picks a source from the
 * group in rotation, attaches the buffer and starts it; the source name returned is what stopping,
 * pausing and resuming take. The buffer table is also filled from loader threads, so it is
 * accessed under _mutexBufferLoad, while groups and sources have no lock. When OpenAL cannot be
 * set up, _functioning is not set and playing and loading are refused.
 */
#include "quillon/platform/ios/audio/QLSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "phone/foundation/NotificationCenter.h"
#include "phone/media/SoundDevice.h"
#include "quillon/platform/ios/audio/QLAsynchBufferLoader.h"
#include "quillon/audio/QLAudioDecoding.h"
#include "quillon/platform/ios/audio/QLSoundSource.h"

namespace quillchime {

namespace {

float s_mixerSampleRate = 0;
bool s_mixerSampleRateSet = false;

}  // namespace

// The rate is read when an engine opens its context, so it has to be set before the engine is
// constructed; a later call does not alter a running one. Without a call the rate is 44100.
void QCSoundEngine::setMixerSampleRate(float hertz) {
    s_mixerSampleRate = hertz;
    s_mixerSampleRateSet = true;
}

QCSoundEngine::QCSoundEngine() {
    // The table is sized before OpenAL starts, because _initOpenAL generates a buffer name for
    // each slot that exists by then.
    _buffers.resize(kInitialBufferTotal);
    if (!_initOpenAL()) return;
    // At first a single group, number 0, holds all the sources.
    _setUpSourceGroups({static_cast<int>(_sources.size())});
    _functioning = true;
    _preMuteGain = masterGain();
    _mute = false;
    _enabled = true;
    _testGetGain();
}

QCSoundEngine::~QCSoundEngine() {
    {
        // Loaders hold a plain pointer to this engine and write into its buffers, so they must
        // finish before anything is torn down.
        std::lock_guard<std::mutex> lock(_loaderLock);
        for (auto& t : _loaders)
            if (t.joinable()) t.join();
    }
    // Source objects that outlive the engine keep nothing of it.
    for (QCSoundSource* s : _liveSources) s->_engine = nullptr;
    if (!_context) return;
    stopAllSounds();
    _sourceGroups.clear();
    for (auto& s : _sources) {
        // OpenAL refuses to delete a buffer that is still attached to a source, so the sources let
        // go of theirs before the buffers are deleted below.
        alSourcei(s.sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &s.sourceId);
        _lastErrorCode = alGetError();
    }
    for (auto& b : _buffers) alDeleteBuffers(1, &b.bufferId);
    alGetError();
    // The order matters: the context stops being current, then it is destroyed, and only then can
    // its device be closed.
    if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

bool QCSoundEngine::_initOpenAL() {
    if (!s_mixerSampleRateSet) s_mixerSampleRate = 44100.0f;
    ALCdevice* device = phone::SoundDevice::openDefault();
    if (!device) return false;
    // The mixer's output rate is a context attribute here.
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(s_mixerSampleRate), 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    // Stored only once both exist, so after a failed start the destructor finds no context and
    // returns early.
    _device = device;
    _context = context;
    // The generating calls below act on the current context, so this has to come first.
    alcMakeContextCurrent(context);
    _generateBuffers(0, _buffers.size() - 1);
    _generateSources();
    alGetError();
    return true;
}

// Sources are requested one at a time, because how many a device grants is known only by asking.
// The pool ends at kSourceLimit or at the first refusal: if the third request fails, it holds two.
// Each source must also accept an empty buffer before it is kept.
void QCSoundEngine::_generateSources() {
    _sources.clear();
    alGetError();
    while (_sources.size() < static_cast<size_t>(kSourceLimit)) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &source);
            break;
        }
        _sources.push_back(_sourceInfo{true, source, 0});
    }
}

// Checks whether a source's gain can be read back. The first write makes sure 0.7 is a real
// change, and exact comparison is intended, since a stored float should return unchanged. The
// source is left at 0.7, but playSound sets the gain again before each start.
void QCSoundEngine::_testGetGain() {
    if (_sources.empty()) return;
    alSourcef(_sources[0].sourceId, AL_GAIN, 0.0f);
    alSourcef(_sources[0].sourceId, AL_GAIN, 0.7f);
    ALfloat gain = 0;
    alGetSourcef(_sources[0].sourceId, AL_GAIN, &gain);
    _getGainWorks = gain == 0.7f;
}

// Both ends of the range are included. A slot for which OpenAL gives no name is marked Failed, and
// the error flag is cleared first so that an older error is not blamed on the first slot.
void QCSoundEngine::_generateBuffers(size_t first, size_t last) {
    alGetError();
    for (size_t i = first; i <= last && i < _buffers.size(); ++i) {
        _bufferInfo& b = _buffers[i];
        b = _bufferInfo{};
        alGenBuffers(1, &b.bufferId);
        b.bufferState = alGetError() == AL_NO_ERROR ? Unloaded : Failed;
    }
}

// --- groups ---

void QCSoundEngine::defineSourceGroups(const std::vector<int>& sizes) { _redefineSourceGroups(sizes); }

bool QCSoundEngine::_redefineSourceGroups(const std::vector<int>& sizes) {
    if (!_sourceGroups.empty()) {
        // Sounds stop first because the sources are about to be dealt out to different groups.
        stopAllSounds();
        _sourceGroups.clear();
    }
    return _setUpSourceGroups(sizes);
}

// Hands out consecutive sources to the groups in order, cutting a size down to what is left. With
// 32 sources and sizes 20 and 20, the first group gets indices 0 to 19 and the second 20 to 31; a
// third would be empty. A negative size counts as 0.
bool QCSoundEngine::_setUpSourceGroups(const std::vector<int>& sizes) {
    try {
        _sourceGroups.reserve(sizes.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    int sum = 0;
    for (int size : sizes) {
        int left = static_cast<int>(_sources.size()) - sum;
        int n = std::clamp(size, 0, left);
        _sourceGroup g;
        g.totalSources = n;
        // A status holds the source index shifted left by one, with the lowest bit as the lock
        // flag: source 5 is stored as 10 when free and 11 when locked.
        for (int j = 0; j < n; ++j) g.sourceStatuses.push_back((sum + j) << 1);
        sum += n;
        _sourceGroups.push_back(std::move(g));
    }
    return true;
}

void QCSoundEngine::setSourceGroupNonInterruptible(int groupId, bool value) {
    if (groupInRange(groupId)) _sourceGroups[groupId].nonInterruptible = value;
}

// True blocks the group: its sounds stop at once and playSound answers QC_MUTE for it. False lifts
// the block but restarts nothing.
void QCSoundEngine::setSourceGroupEnabled(int groupId, bool blocked) {
    if (!groupInRange(groupId)) return;
    _sourceGroups[groupId].blocked = blocked;
    if (blocked) stopSourceGroup(groupId);
}

bool QCSoundEngine::sourceGroupEnabled(int groupId) const {
    return groupInRange(groupId) && _sourceGroups[groupId].blocked;
}

int QCSoundEngine::groupSize(int groupId) const {
    return groupInRange(groupId) ? static_cast<int>(_sourceGroups[groupId].sourceStatuses.size()) : 0;
}

// Searches the group in rotation from nextStartIndex and returns an index into _sources, or -1
// when none can be used. With four sources, a start at 2 and slot 2 locked, slot 3 is chosen and
// the next search starts at 0. In an interruptible group a playing source may be chosen, which
// cuts off its sound.
int QCSoundEngine::_getSourceIndexForSourceGroup(int groupId) {
    if (!groupInRange(groupId)) return -1;
    _sourceGroup& g = _sourceGroups[groupId];
    if (g.totalSources == 0) return -1;
    int candidate = -1;
    g.scanIndex = g.nextStartIndex;
    while (true) {
        int status = g.sourceStatuses[g.scanIndex];
        if ((status & 1) == 0) {
            candidate = status >> 1;
            if (g.nonInterruptible && sourceState(_sources[candidate].sourceId) == AL_PLAYING) {
                candidate = -1;
            } else {
                g.nextStartIndex = g.scanIndex + 1;
                break;
            }
        }
        g.scanIndex = (g.scanIndex + 1) % g.totalSources;
        // Back at the starting slot, a full turn has found nothing and the result stays -1.
        if (g.scanIndex == g.nextStartIndex) break;
    }
    if (g.nextStartIndex >= g.totalSources) g.nextStartIndex = 0;
    return candidate;
}

// An index sits in at most one group, so the search ends at the first match. A source that belongs
// to no group is left alone.
void QCSoundEngine::_lockSource(int sourceIndex, bool lock) {
    for (_sourceGroup& g : _sourceGroups) {
        for (int& status : g.sourceStatuses) {
            if ((status >> 1) == sourceIndex) {
                status = lock ? (status | 1) : (status & ~1);
                return;
            }
        }
    }
}

// --- buffers ---

bool QCSoundEngine::_resizeBuffers(size_t newSize) {
    const size_t old = _buffers.size();
    try {
        _buffers.resize(newSize);
    } catch (const std::bad_alloc&) {
        return false;  // the old table stays
    }
    // Only the added slots get new names; the earlier ones may be loaded and attached to sources.
    _generateBuffers(old, newSize - 1);
    return true;
}

bool QCSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    if (!_functioning) return false;
    uint32_t size = 0, format = 0, freq = 0;
    // Decoding is done before the buffer lock is taken, so a slow file does not hold up playing.
    // Null data is passed on as well, which marks the slot Failed.
    void* data = loadAudioFileData(QCUtilities::fullPathFromRelativePath(filePath), &size, &format, &freq);
    bool ok = loadBufferFromData(soundId, data, format, size, freq);
    // OpenAL has copied the samples by now, so the decoded block is no longer needed.
    std::free(data);
    return ok;
}

bool QCSoundEngine::loadBufferFromData(int soundId, const void* data, uint32_t format, uint32_t size, uint32_t freq) {
    if (!_functioning || soundId < 0) return false;
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    // An id beyond the table grows it to the next multiple of kBufferGrowth above that id; an id
    // equal to kBufferGrowth gives twice that size.
    if (soundId >= static_cast<int>(_buffers.size()) &&
        !_resizeBuffers((static_cast<size_t>(soundId) / kBufferGrowth + 1) * kBufferGrowth))
        return false;
    if (!data) {
        _buffers[soundId].bufferState = Failed;
        return false;
    }
    // A slot in use or marked Failed gets a fresh buffer name first, which also stops the sources
    // still attached to the old one.
    if (_buffers[soundId].bufferState != Unloaded && !unloadBufferLocked(soundId)) return false;
    _bufferInfo& b = _buffers[soundId];
    alGetError();
    alBufferData(b.bufferId, static_cast<ALenum>(format), data, static_cast<ALsizei>(size), static_cast<ALsizei>(freq));
    _lastErrorCode = alGetError();
    if (_lastErrorCode != AL_NO_ERROR) {
        b.bufferState = Failed;
        return false;
    }
    b.bufferState = Loaded;
    b.bufferFormat = static_cast<int>(format);
    b.sizeInBytes = static_cast<int>(size);
    b.frequencyInHertz = static_cast<int>(freq);
    return true;
}

void QCSoundEngine::loadBuffersAsynchronously(const std::vector<QCBufferLoadRequest>& requests) {
    std::lock_guard<std::mutex> lock(_loaderLock);
    _asynchLoadProgress.store(0.0f);
    std::vector<QCBufferLoadRequest> resolved;
    resolved.reserve(requests.size());
    // Paths are resolved here on the calling thread, so the loader receives complete ones.
    for (const auto& r : requests)
        resolved.emplace_back(r.soundId(), QCUtilities::fullPathFromRelativePath(r.filePath()));
    auto loader = std::make_shared<QCAsynchBufferLoader>(std::move(resolved), this);
    // The thread's function shares ownership of the loader and keeps it alive while it runs; the
    // thread itself is kept for the destructor to join.
    _loaders.emplace_back([loader] { loader->main(); });
}

bool QCSoundEngine::unloadBuffer(int soundId) {
    if (!_functioning) return false;
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return unloadBufferLocked(soundId);
}

// The caller must already hold _mutexBufferLoad. The mutex is not recursive, so loadBufferFromData
// uses this method and not unloadBuffer.
bool QCSoundEngine::unloadBufferLocked(int soundId) {
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return false;
    _bufferInfo& b = _buffers[soundId];
    // Sources using the buffer are stopped and detached, as OpenAL will not delete it otherwise.
    for (_sourceInfo& s : _sources) {
        if (s.attachedBufferId != b.bufferId) continue;
        alSourceStop(s.sourceId);
        _lastErrorCode = alGetError();
        alSourcei(s.sourceId, AL_BUFFER, 0);
        _lastErrorCode = alGetError();
        if (_lastErrorCode == AL_NO_ERROR) s.attachedBufferId = 0;
    }
    alDeleteBuffers(1, &b.bufferId);
    _lastErrorCode = alGetError();
    if (_lastErrorCode != AL_NO_ERROR) {
        b.bufferState = Failed;
        return false;
    }
    // A new name is generated at once, so an unloaded slot can be filled again.
    alGenBuffers(1, &b.bufferId);
    _lastErrorCode = alGetError();
    b.bufferState = _lastErrorCode == AL_NO_ERROR ? Unloaded : Failed;
    return b.bufferState == Unloaded;
}

bool QCSoundEngine::validateBufferId(int soundId) const {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return soundId >= 0 && soundId < static_cast<int>(_buffers.size()) && _buffers[soundId].bufferState == Loaded;
}

int QCSoundEngine::bufferState(int soundId) const {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return soundId >= 0 && soundId < static_cast<int>(_buffers.size()) ? _buffers[soundId].bufferState : -1;
}

int QCSoundEngine::bufferTotal() const {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return static_cast<int>(_buffers.size());
}

// Bytes divided by frequency and by the size of one frame, the last given as a factor. For 16-bit
// stereo a frame is 4 bytes, so 176400 bytes at 44100 Hz give 4 times 0.25, or one second. An
// unknown format gives 0, and a slot that is not loaded gives -1.
float QCSoundEngine::bufferDurationInSeconds(int soundId) const {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()) || _buffers[soundId].bufferState != Loaded)
        return -1;
    const _bufferInfo& b = _buffers[soundId];
    float factor = 0;
    switch (b.bufferFormat) {
        case AL_FORMAT_MONO8: factor = 1.0f; break;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8: factor = 0.5f; break;
        case AL_FORMAT_STEREO16: factor = 0.25f; break;
        default: break;
    }
    return b.frequencyInHertz > 0
               ? static_cast<float>(b.sizeInBytes) / static_cast<float>(b.frequencyInHertz) * factor
               : 0.0f;
}

int QCSoundEngine::bufferSizeInBytes(int soundId) const {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()) || _buffers[soundId].bufferState != Loaded)
        return -1;
    return _buffers[soundId].sizeInBytes;
}

int QCSoundEngine::bufferFrequencyInHertz(int soundId) const {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()) || _buffers[soundId].bufferState != Loaded)
        return -1;
    return _buffers[soundId].frequencyInHertz;
}

// --- playing ---

void QCSoundEngine::postBadContextIfNoneCurrent() const {
    if (!alcGetCurrentContext()) phone::NotificationCenter::defaultCenter().post(kQCN_BadAlContext);
}

// Returns QC_MUTE when playing is refused, by a disabled engine, an unloaded buffer or a blocked
// group, and QC_NO_SOURCE when no source is available or OpenAL fails to start it.
uint32_t QCSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    ALuint bufferName = 0;
    {
        std::lock_guard<std::mutex> lock(_mutexBufferLoad);
        if (!_enabled || !_functioning || soundId < 0 || soundId >= static_cast<int>(_buffers.size()) ||
            _buffers[soundId].bufferState != Loaded)
            return QC_MUTE;
        bufferName = _buffers[soundId].bufferId;
    }
    if (groupInRange(sourceGroupId) && _sourceGroups[sourceGroupId].blocked) return QC_MUTE;
    int index = _getSourceIndexForSourceGroup(sourceGroupId);
    if (index < 0) return QC_NO_SOURCE;
    _sourceInfo& s = _sources[index];
    alGetError();
    // OpenAL rejects a change of buffer on a source that is playing, so a source taken over is
    // stopped first.
    if (sourceState(s.sourceId) == AL_PLAYING) alSourceStop(s.sourceId);
    alSourcei(s.sourceId, AL_BUFFER, static_cast<ALint>(bufferName));
    alSourcef(s.sourceId, AL_PITCH, pitch);
    alSourcei(s.sourceId, AL_LOOPING, loop ? 1 : 0);
    alSourcef(s.sourceId, AL_GAIN, gain);
    // Pan is the source's x position. OpenAL positions mono buffers only, so stereo sounds are not
    // moved by it.
    alSource3f(s.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    // Errors from the settings above are dropped so that the check below judges the start alone.
    alGetError();
    alSourcePlay(s.sourceId);
    _lastErrorCode = alGetError();
    if (_lastErrorCode == AL_NO_ERROR) {
        // unloadBufferLocked finds the sources to detach by this value.
        s.attachedBufferId = bufferName;
        return s.sourceId;
    }
    postBadContextIfNoneCurrent();
    return QC_NO_SOURCE;
}

// Reserves a source for the caller: its lock bit keeps it out of the rotation while the returned
// object lives.
std::shared_ptr<QCSoundSource> QCSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!_functioning) return nullptr;
    int index = _getSourceIndexForSourceGroup(sourceGroupId);
    if (index < 0) return nullptr;
    auto source = std::make_shared<QCSoundSource>(_sources[index].sourceId, index, this);
    _lockSource(index, true);
    if (!_soundSourceAttachToBuffer(*source, soundId)) return nullptr;  // its release unlocks the index
    // A source keeps the settings of its last sound, so they are put back to neutral values.
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    return source;
}

bool QCSoundEngine::_soundSourceAttachToBuffer(QCSoundSource& source, int soundId) {
    ALuint bufferName = 0;
    {
        std::lock_guard<std::mutex> lock(_mutexBufferLoad);
        if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return false;
        bufferName = _buffers[soundId].bufferId;
    }
    ALuint sourceId = source._sourceId;
    if (sourceState(sourceId) == AL_PLAYING) alSourceStop(sourceId);
    alGetError();
    alSourcei(sourceId, AL_BUFFER, static_cast<ALint>(bufferName));
    _lastErrorCode = alGetError();
    if (_lastErrorCode != AL_NO_ERROR) return false;
    _sources[source._sourceIndex].attachedBufferId = bufferName;
    source._soundId = soundId;
    return true;
}

// Returns the source to its group's rotation and forgets the object, so the engine's destructor
// does not write to one that is gone.
void QCSoundEngine::_soundSourcePreRelease(QCSoundSource& source) {
    _lockSource(static_cast<int>(source._sourceIndex), false);
    _liveSources.erase(std::remove(_liveSources.begin(), _liveSources.end(), &source), _liveSources.end());
}

// Gives 0, which is no OpenAL state, when the engine is not functioning. The call also clears the
// OpenAL error flag, so an error of interest must be read before it.
int QCSoundEngine::sourceState(uint32_t sourceId) const {
    if (!_functioning) return 0;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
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
    // Only a paused source is started: playing a stopped one would bring back a finished sound,
    // and playing a running one would restart it. resumeAllSounds relies on this when it goes
    // through the whole pool.
    if (sourceState(sourceId) == AL_PAUSED) alSourcePlay(sourceId);
    alGetError();
}

void QCSoundEngine::stopSourceGroup(int groupId) {
    if (!_functioning || !groupInRange(groupId)) return;
    for (int status : _sourceGroups[groupId].sourceStatuses) alSourceStop(_sources[status >> 1].sourceId);
    alGetError();
}

void QCSoundEngine::stopAllSounds() {
    if (!_functioning) return;
    for (const _sourceInfo& s : _sources) alSourceStop(s.sourceId);
    alGetError();
}

void QCSoundEngine::pauseAllSounds() {
    for (const _sourceInfo& s : _sources) pauseSound(s.sourceId);
}

void QCSoundEngine::resumeAllSounds() {
    for (const _sourceInfo& s : _sources) resumeSound(s.sourceId);
}

// --- gain, mute, enable ---

float QCSoundEngine::masterGain() const {
    // The listener's gain is 0 while muted, so the remembered value is reported instead.
    if (_mute) return _preMuteGain;
    if (!_context) return 0;
    ALfloat gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void QCSoundEngine::setMasterGain(float gain) {
    if (!_functioning) return;
    if (_mute) {
        // A gain set while muted is kept for later: muting at 0.8 and then setting 0.5 stays
        // silent, and unmuting plays at 0.5.
        _preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
}

void QCSoundEngine::setMute(bool mute) {
    if (!_functioning || mute == _mute) return;
    if (mute) {
        // Has to be read before _mute is set, since masterGain would then return the older
        // remembered value.
        _preMuteGain = masterGain();
        _mute = true;
        alListenerf(AL_GAIN, 0.0f);
    } else {
        _mute = false;
        alListenerf(AL_GAIN, _preMuteGain);
    }
}

// Disabling stops the sounds and makes playSound answer QC_MUTE; enabling again does not restart
// them.
void QCSoundEngine::setEnabled(bool enabled) {
    if (!_functioning || enabled == _enabled) return;
    _enabled = enabled;
    if (!enabled) stopAllSounds();
}

}  // namespace quillchime
