#pragma once
// quillchime::QCLongAudioSource: one long-audio channel (background music or a second long
// track) over a media player. Loading the name already loaded restarts it; a file that cannot be
// opened leaves the channel without a player, so playing, pausing and stopping do nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "quillon/platform/ios/audio/QLAudioPlayer.h"
#include "quillon/platform/ios/audio/QLAudioInterruptProtocol.h"

namespace quillchime {

class QCAudioManager;
class QCLongAudioSource;

class QCLongAudioSourceDelegate {
public:
    virtual ~QCLongAudioSourceDelegate() = default;
    virtual void qcAudioSourceDidFinishPlaying(QCLongAudioSource& source) { (void)source; }
    virtual void qcAudioSourceFileDidChange(QCLongAudioSource& source) { (void)source; }
};

class QCLongAudioSource : public QCAudioPlayerDelegate, public QCAudioInterruptProtocol {
public:
    enum State { Unloaded = 0, Loaded = 1 };

    QCLongAudioSource();
    ~QCLongAudioSource() override;

    // The name as passed (before the resource lookup) is what later loads compare with.
    void load(const std::string& fileName);
    // Refused while disabled.
    void play();
    void stop();
    void pause();
    // Plays from the beginning.
    void rewind();
    // Nothing after stop().
    void resume();
    bool isPlaying() const;

    float volume() const { return _volume; }
    void setVolume(float volume);
    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    // Disabling pauses the player and puts it back to the beginning.
    void setEnabled(bool enabled) override;
    int64_t numberOfLoops() const { return _numberOfLoops; }
    void setNumberOfLoops(int64_t loops);
    bool backgroundMusic() const { return _backgroundMusic; }
    void setBackgroundMusic(bool value) { _backgroundMusic = value; }
    bool paused() const { return _paused; }
    bool stopped() const { return _stopped; }
    int state() const { return _state; }
    QCLongAudioSourceDelegate* delegate() const { return _delegate; }
    void setDelegate(QCLongAudioSourceDelegate* delegate) { _delegate = delegate; }
    const std::string& audioSourceFilePath() const { return _filePath; }
    // Null when no file was loaded or it could not be opened.
    QCAudioPlayer* audioSourcePlayer() const { return _player.get(); }

    // Kept by the manager across the application resigning.
    bool systemPaused = false;
    double systemPauseLocation = 0;

    // Player callbacks.
    void audioPlayerDidFinishPlaying(QCAudioPlayer& player, bool successfully) override;
    void audioPlayerBeginInterruption(QCAudioPlayer& player) override;
    void audioPlayerEndInterruption(QCAudioPlayer& player) override;

private:
    friend class QCAudioManager;
    std::shared_ptr<QCAudioPlayer> _player;
    std::string _filePath;
    int64_t _numberOfLoops = 0;
    float _volume = 1.0f;
    QCLongAudioSourceDelegate* _delegate = nullptr;
    bool _mute = false;
    bool _enabled = true;
    bool _backgroundMusic = false;
    bool _paused = false;
    bool _stopped = false;
    int _state = Unloaded;
};

}  // namespace quillchime
