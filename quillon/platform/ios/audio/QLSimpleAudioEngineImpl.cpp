/*
 * Routes music calls to the audio manager and effect calls to its sound engine. An effect file is
 * first exchanged for a buffer id by the buffer manager, and that id is then played on a source of
 * group 0. Music volume is read and set on the manager's background channel, effects volume is the
 * sound engine's master gain, and mute and enable go through the manager.
 */
#include "quillon/platform/ios/audio/QLSimpleAudioEngineImpl.h"

#include <mutex>

#include "quillon/platform/ios/audio/QLAudioManager.h"
#include "quillon/platform/ios/audio/QLBufferManager.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"
#include "quillon/platform/ios/audio/QLSoundSource.h"

namespace quillchime {
namespace platform {

namespace {

std::mutex s_lock;
SimpleAudioEngine* s_sharedEngine = nullptr;

}  // namespace

// The lock covers creation and the swap in end(), not the use of the returned pointer, which is
// invalid once end() has run.
SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_sharedEngine) s_sharedEngine = new SimpleAudioEngine();
    return s_sharedEngine;
}

void SimpleAudioEngine::end() {
    SimpleAudioEngine* engine;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        // The pointer is taken and cleared under the lock but deleted outside it, so the teardown
        // does not run with the lock held. With no engine created, the delete does nothing and the
        // manager is still ended.
        engine = s_sharedEngine;
        s_sharedEngine = nullptr;
    }
    // The buffer manager points into the sound engine: it goes first, then the manager.
    delete engine;
    QCAudioManager::end();
}

// The members are initialised in their declared order, each from the one before, and destroyed in
// reverse; reordering the declarations would break both.
SimpleAudioEngine::SimpleAudioEngine()
    : _manager(QCAudioManager::sharedManager()),
      _soundEngine(_manager->soundEngine()),
      _bufferManager(std::make_unique<QCBufferManager>(_soundEngine.get())) {}

SimpleAudioEngine::~SimpleAudioEngine() = default;

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    _manager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    _manager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() { _manager->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { _manager->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { _manager->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { _manager->rewindBackgroundMusic(); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return _manager->isBackgroundMusicPlaying(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() const { return _manager->willPlayBackgroundMusic(); }

uint32_t SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain) {
    // This soundId is a buffer slot. The value returned below is a source name, and that is what
    // stopEffect, pauseEffect and resumeEffect take as their soundId.
    int soundId = _bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return QC_MUTE;
    return _soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(uint32_t soundId) { _soundEngine->stopSound(soundId); }
void SimpleAudioEngine::pauseEffect(uint32_t soundId) { _soundEngine->pauseSound(soundId); }
void SimpleAudioEngine::resumeEffect(uint32_t soundId) { _soundEngine->resumeSound(soundId); }
void SimpleAudioEngine::stopAllEffects() { _soundEngine->stopAllSounds(); }
void SimpleAudioEngine::pauseAllEffects() { _soundEngine->pauseAllSounds(); }
void SimpleAudioEngine::resumeAllEffects() { _soundEngine->resumeAllSounds(); }

void SimpleAudioEngine::preloadEffect(const std::string& filePath) { _bufferManager->bufferForFile(filePath, true); }

void SimpleAudioEngine::unloadEffect(const std::string& filePath) { _bufferManager->releaseBufferForFile(filePath); }

// The source returned is locked out of playEffect's rotation until it is released, so holding many
// of them leaves fewer for plain effects.
std::shared_ptr<QCSoundSource> SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    int soundId = _bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return _soundEngine->soundSourceForSound(soundId, 0);
}

float SimpleAudioEngine::backgroundMusicVolume() const { return _manager->backgroundMusic()->volume(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) { _manager->backgroundMusic()->setVolume(volume); }

// While the sound engine is muted this gives the gain that unmuting will restore, not 0.
float SimpleAudioEngine::effectsVolume() const { return _soundEngine->masterGain(); }

void SimpleAudioEngine::setEffectsVolume(float volume) { _soundEngine->setMasterGain(volume); }

void SimpleAudioEngine::setMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    _manager->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    _manager->setEnabled(enabled);
}

}  // namespace platform
}  // namespace quillchime
