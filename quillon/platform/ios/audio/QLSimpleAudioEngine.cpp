/*
 * Passes calls on to the shared platform engine and keeps no playback state of its own. On the
 * way, file names are turned into full paths and new volumes are limited to the range 0 to 1.
 * Effect ids travel back unchanged from playEffect and are what the pause, resume and stop calls
 * expect.
 */
#include "quillon/audio/QLSimpleAudioEngine.h"

#include <new>
#include <string>

#include "quillon/platform/ios/audio/QLSimpleAudioEngineImpl.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillchime {

namespace {

SimpleAudioEngine* s_instance = nullptr;

// A null name is looked up as an empty one, since a std::string must not be built from a null
// pointer.
std::string fullPath(const char* filePath) {
    return quillon::FileUtils::getInstance()->fullPathForFilename(filePath ? filePath : "");
}

// For example 1.3 becomes 1, -0.2 becomes 0 and 0.4 stays as it is.
float clampVolume(float volume) {
    if (volume > 1.0f) return 1.0f;
    if (volume <= 0.0f) return 0.0f;
    return volume;
}

// Fetched anew for each call instead of being stored, so a call made after the platform engine has
// ended reaches a fresh instance, not a deleted one.
platform::SimpleAudioEngine* impl() { return platform::SimpleAudioEngine::sharedEngine(); }

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Created on first use without a lock; if the allocation fails the result is null and the next
    // call tries again.
    if (!s_instance) s_instance = new (std::nothrow) SimpleAudioEngine();
    return s_instance;
}

SimpleAudioEngine::~SimpleAudioEngine() = default;

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) { impl()->preloadBackgroundMusic(fullPath(filePath)); }

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    impl()->playBackgroundMusic(fullPath(filePath), loop);
}

// The argument is ignored, so music stops the same way for true and false.
void SimpleAudioEngine::stopBackgroundMusic(bool) { impl()->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { impl()->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { impl()->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { impl()->rewindBackgroundMusic(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() { return impl()->willPlayBackgroundMusic(); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() { return impl()->isBackgroundMusicPlaying(); }
float SimpleAudioEngine::getBackgroundMusicVolume() { return impl()->backgroundMusicVolume(); }
void SimpleAudioEngine::setBackgroundMusicVolume(float volume) { impl()->setBackgroundMusicVolume(clampVolume(volume)); }
float SimpleAudioEngine::getEffectsVolume() { return impl()->effectsVolume(); }
void SimpleAudioEngine::setEffectsVolume(float volume) { impl()->setEffectsVolume(clampVolume(volume)); }

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    return impl()->playEffect(fullPath(filePath), loop, pitch, pan, gain);
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) { impl()->pauseEffect(soundId); }
void SimpleAudioEngine::pauseAllEffects() { impl()->pauseAllEffects(); }
void SimpleAudioEngine::resumeEffect(unsigned int soundId) { impl()->resumeEffect(soundId); }
void SimpleAudioEngine::resumeAllEffects() { impl()->resumeAllEffects(); }
void SimpleAudioEngine::stopEffect(unsigned int soundId) { impl()->stopEffect(soundId); }
void SimpleAudioEngine::stopAllEffects() { impl()->stopAllEffects(); }
void SimpleAudioEngine::preloadEffect(const char* filePath) { impl()->preloadEffect(fullPath(filePath)); }
// Resolves the name just as preloadEffect and playEffect do, so the same file name leads to the
// same buffer entry.
void SimpleAudioEngine::unloadEffect(const char* filePath) { impl()->unloadEffect(fullPath(filePath)); }

}  // namespace quillchime
