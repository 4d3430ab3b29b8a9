#pragma once
// quillchime::platform::SimpleAudioEngine: the platform side of the simple audio engine (the
// facade quillchime::SimpleAudioEngine forwards to it). It owns no
// playback state: music goes to the shared audio manager, effects to its sound engine with
// sound ids from a buffer manager. Created on first use; engine thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "quillon/platform/ios/audio/QLAudioInterruptProtocol.h"

namespace quillchime {

class QCAudioManager;
class QCBufferManager;
class QCSoundEngine;
class QCSoundSource;

namespace platform {

class SimpleAudioEngine : public QCAudioInterruptProtocol {
public:
    static SimpleAudioEngine* sharedEngine();
    // Releases the shared instance and ends the audio manager.
    static void end();

    ~SimpleAudioEngine() override;
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;

    // The source name playing the effect, QC_MUTE when the file cannot be loaded (it is tried
    // again next time) or the engine refuses, QC_NO_SOURCE when no source could be had.
    uint32_t playEffect(const std::string& filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(uint32_t soundId);
    void pauseEffect(uint32_t soundId);
    void resumeEffect(uint32_t soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    std::shared_ptr<QCSoundSource> soundSourceForFile(const std::string& filePath);

    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;

    QCAudioManager* audioManager() const { return _manager; }
    QCBufferManager* bufferManager() const { return _bufferManager.get(); }

private:
    SimpleAudioEngine();

    QCAudioManager* _manager;
    std::shared_ptr<QCSoundEngine> _soundEngine;
    std::unique_ptr<QCBufferManager> _bufferManager;
    bool _mute = false;
    bool _enabled = true;
};

}  // namespace platform
}  // namespace quillchime
