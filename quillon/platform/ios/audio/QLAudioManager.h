#pragma once
// quillchime::QCAudioManager: the process-wide owner of the simple audio layer's playback: the
// audio-session category chosen from a mode, the sound engine for effects, and two long-audio
// channels (0 the background music, 1 a second track). It passes mute and enable switches to
// all of them and keeps the OpenAL context across audio-session interruptions. Engine thread,
// except the class operations, which are serialised by one lock.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/NotificationCenter.h"
#include "phone/media/AudioSession.h"
#include "quillon/platform/ios/audio/QLAudioInterruptProtocol.h"
#include "quillon/platform/ios/audio/QLLongAudioSource.h"

namespace quillchime {

class QCSoundEngine;
class QCAudioManager;

// Makes the shared manager on the worker thread that initAsynchronously starts.
class QCAsynchInitialiser {
public:
    void main();
};

// Posted once a shared manager exists (no object); on the engine thread when it was made by
// initAsynchronously.
constexpr const char* kQCN_AudioManagerInitialised = "kQCN_AudioManagerInitialised";

class QCAudioManager : public QCLongAudioSourceDelegate,
                       public QCAudioInterruptProtocol,
                       public phone::AudioSessionDelegate {
public:
    // Any other value behaves as musicUnlessOtherAudio.
    enum Mode {
        ambientEffectsOnly = 0,
        soloAmbientWithMusic = 1,
        musicUnlessOtherAudio = 2,
        playback = 3,
        playAndRecord = 4,
    };
    enum ManagerState { notInitialised = 0, initialising = 1, initialised = 2 };
    enum ResignBehavior { ignore = 0, stopAndResume = 1, stopAll = 2 };
    static constexpr int kChannelTotal = 2;

    // Created on first call with the configured mode (musicUnlessOtherAudio when none).
    static QCAudioManager* sharedManager();
    // Never creates one; safe from any thread.
    static QCAudioManager* sharedManagerIfExists();
    static int sharedManagerState();
    // The mode of a manager created afterwards.
    static void configure(int mode);
    // Creates the manager on a worker thread; nothing unless the state is notInitialised.
    static void initAsynchronously(int mode);
    // Releases the shared manager; the state and the configured mode stay.
    static void end();
    // How the manager waits between activation retries after an interruption (tests).
    static void setRetrySleep(std::function<void(double seconds)> sleep);

    ~QCAudioManager() override;
    QCAudioManager(const QCAudioManager&) = delete;
    QCAudioManager& operator=(const QCAudioManager&) = delete;

    // Picks and sets the session category and whether background music will play.
    void setMode(int mode);
    int mode() const { return _mode; }
    const std::string& audioSessionCategory() const { return _audioSessionCategory; }
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(const std::string& category);
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;

    const std::shared_ptr<QCSoundEngine>& soundEngine() const { return _soundEngine; }
    QCLongAudioSource* backgroundMusic() const { return audioSourceChannels[0].get(); }
    // Null for an index other than 0 and 1.
    QCLongAudioSource* audioSourceForChannel(int index) const;
    QCLongAudioSource* audioSourceLoad(const std::string& fileName, int index);
    bool willPlayBackgroundMusic() const { return _willPlayBackgroundMusic; }

    void preloadBackgroundMusic(const std::string& fileName);
    // Loads the file (restarting it when it is already loaded) and starts it only while
    // background music will play and the manager is not muted.
    void playBackgroundMusic(const std::string& fileName, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // What the background music's end is sent to: the selector, called with the listener (which
    // is not retained). An empty selector sends nothing.
    using Selector = std::function<void(void* listener)>;
    void setBackgroundMusicCompletionListener(void* listener, Selector selector);

    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;

    // With autoHandle the manager follows the application's resign, become-active and
    // terminate notifications itself; otherwise the embedding code calls the operations below.
    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    // Audio-session delegate.
    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    // Reactivates the session (retrying up to 10 more times, 0.5 s apart) and makes the engine's
    // context current again, even when every activation failed.
    void audioSessionResumed();
    void badAlContextHandler();
    bool interrupted() const { return _interrupted; }
    bool resigned() const { return _resigned; }
    bool audioSessionActive() const { return _audioSessionActive; }

    void qcAudioSourceDidFinishPlaying(QCLongAudioSource& source) override;

private:
    friend class QCAsynchInitialiser;
    explicit QCAudioManager(int mode);
    static QCAudioManager* createShared(bool fromWorker);

    std::shared_ptr<QCSoundEngine> _soundEngine;
    std::vector<std::unique_ptr<QCLongAudioSource>> audioSourceChannels;
    std::string _audioSessionCategory;
    int _mode = musicUnlessOtherAudio;
    int _resignBehavior = ignore;
    void* backgroundMusicCompletionListener = nullptr;
    Selector backgroundMusicCompletionSelector;
    bool _willPlayBackgroundMusic = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool _enabled = true;
    bool _isObservingAppEvents = false;
};

}  // namespace quillchime
