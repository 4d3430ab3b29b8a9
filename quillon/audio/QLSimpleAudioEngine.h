#pragma once
// quillchime::SimpleAudioEngine: the engine's audio interface for game code: one background
// track at a time and short sound effects, addressed by resource file names, which are found
// through the engine's search paths. A name that is not found reaches the player as an empty
// path and stays silent. Effect ids are the source names that play them, so an old id acts on
// whatever its source plays now. Engine thread only.
#include <cstdint>

namespace quillchime {

class SimpleAudioEngine {
public:
    // Created on first use; null only when it could not be allocated (the next call tries again).
    static SimpleAudioEngine* getInstance();
    virtual ~SimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    // The flag changes nothing.
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    // Clamped to 0..1.
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    // Clamped to 0..1.
    virtual void setEffectsVolume(float volume);
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                    float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);

protected:
    SimpleAudioEngine() = default;
};

}  // namespace quillchime
