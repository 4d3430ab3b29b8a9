#include "quillon/platform/ios/audio/QLSimpleAudioEngineImpl.h"

#include <mutex>

#include "quillon/platform/ios/audio/QLAudioManager.h"
#include "quillon/platform/ios/audio/QLBufferManager.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"
#include "quillon/platform/ios/audio/QLSoundSource.h"

namespace quillchime {

namespace {

std::mutex s_lock;
SimpleAudioEngineImpl* s_sharedEngine = nullptr;

}  // namespace

SimpleAudioEngineImpl* SimpleAudioEngineImpl::sharedEngine() {
    std::lock_guard<std::mutex> lock(s_lock);
    if (!s_sharedEngine) s_sharedEngine = new SimpleAudioEngineImpl();
    return s_sharedEngine;
}

void SimpleAudioEngineImpl::end() {
    SimpleAudioEngineImpl* engine;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        engine = s_sharedEngine;
        s_sharedEngine = nullptr;
    }
    // The buffer manager points into the sound engine: it goes first, then the manager.
    delete engine;
    QCAudioManager::end();
}

SimpleAudioEngineImpl::SimpleAudioEngineImpl()
    : _manager(QCAudioManager::sharedManager()),
      _soundEngine(_manager->soundEngine()),
      _bufferManager(std::make_unique<QCBufferManager>(_soundEngine.get())) {}

SimpleAudioEngineImpl::~SimpleAudioEngineImpl() = default;

void SimpleAudioEngineImpl::preloadBackgroundMusic(const std::string& filePath) {
    _manager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngineImpl::playBackgroundMusic(const std::string& filePath, bool loop) {
    _manager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngineImpl::stopBackgroundMusic() { _manager->stopBackgroundMusic(); }
void SimpleAudioEngineImpl::pauseBackgroundMusic() { _manager->pauseBackgroundMusic(); }
void SimpleAudioEngineImpl::resumeBackgroundMusic() { _manager->resumeBackgroundMusic(); }
void SimpleAudioEngineImpl::rewindBackgroundMusic() { _manager->rewindBackgroundMusic(); }
bool SimpleAudioEngineImpl::isBackgroundMusicPlaying() const { return _manager->isBackgroundMusicPlaying(); }
bool SimpleAudioEngineImpl::willPlayBackgroundMusic() const { return _manager->willPlayBackgroundMusic(); }

uint32_t SimpleAudioEngineImpl::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain) {
    int soundId = _bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return QC_MUTE;
    return _soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngineImpl::stopEffect(uint32_t soundId) { _soundEngine->stopSound(soundId); }
void SimpleAudioEngineImpl::pauseEffect(uint32_t soundId) { _soundEngine->pauseSound(soundId); }
void SimpleAudioEngineImpl::resumeEffect(uint32_t soundId) { _soundEngine->resumeSound(soundId); }
void SimpleAudioEngineImpl::stopAllEffects() { _soundEngine->stopAllSounds(); }
void SimpleAudioEngineImpl::pauseAllEffects() { _soundEngine->pauseAllSounds(); }
void SimpleAudioEngineImpl::resumeAllEffects() { _soundEngine->resumeAllSounds(); }

void SimpleAudioEngineImpl::preloadEffect(const std::string& filePath) { _bufferManager->bufferForFile(filePath, true); }

void SimpleAudioEngineImpl::unloadEffect(const std::string& filePath) { _bufferManager->releaseBufferForFile(filePath); }

std::shared_ptr<QCSoundSource> SimpleAudioEngineImpl::soundSourceForFile(const std::string& filePath) {
    int soundId = _bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return _soundEngine->soundSourceForSound(soundId, 0);
}

float SimpleAudioEngineImpl::backgroundMusicVolume() const { return _manager->backgroundMusic()->volume(); }

void SimpleAudioEngineImpl::setBackgroundMusicVolume(float volume) { _manager->backgroundMusic()->setVolume(volume); }

float SimpleAudioEngineImpl::effectsVolume() const { return _soundEngine->masterGain(); }

void SimpleAudioEngineImpl::setEffectsVolume(float volume) { _soundEngine->setMasterGain(volume); }

void SimpleAudioEngineImpl::setMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    _manager->setMute(mute);
}

void SimpleAudioEngineImpl::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    _manager->setEnabled(enabled);
}

}  // namespace quillchime
