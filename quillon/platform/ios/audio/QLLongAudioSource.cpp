/*
 * Wraps one streaming player and remembers volume, mute, loop count and pause state itself, so
 * that settings made before a load, or kept across one, reach the next player. A load can leave no
 * player, so uses of it test for null first. The player's end is passed on to this source's own
 * delegate.
 */
#include "quillon/platform/ios/audio/QLLongAudioSource.h"

#include "quillon/audio/QLAudioDecoding.h"
#include "quillon/platform/ios/audio/QLAudioManager.h"

namespace quillchime {

QCLongAudioSource::QCLongAudioSource() = default;

QCLongAudioSource::~QCLongAudioSource() {
    // The player does not retain its delegate and may be held elsewhere for a moment longer.
    if (_player) _player->setDelegate(nullptr);
}

void QCLongAudioSource::load(const std::string& fileName) {
    // The same name again keeps the open player; rewind then also starts it, if the channel is
    // enabled.
    if (_state == Loaded && fileName == _filePath) {
        pause();
        rewind();
    } else {
        if (_player) _player->setDelegate(nullptr);
        _player.reset();
        _filePath = fileName;
        _player = QCAudioPlayer::createWithContentsOfFile(QCUtilities::fullPathFromRelativePath(fileName));
        if (_player) {
            _player->prepareToPlay();
            _player->setDelegate(this);
            if (_delegate) _delegate->qcAudioSourceFileDidChange(*this);
        }
    }
    if (_player) {
        // A new player begins at full volume and no loops, so the remembered values are applied
        // here.
        _player->setVolume(_mute ? 0.0f : _volume);
        _player->setNumberOfLoops(_numberOfLoops);
    }
    _state = Loaded;
}

void QCLongAudioSource::play() {
    if (!_enabled) return;
    systemPaused = false;
    _paused = false;
    _stopped = false;
    if (_player) _player->play();
}

void QCLongAudioSource::stop() {
    _paused = false;
    _stopped = true;
    if (_player) _player->stop();
}

void QCLongAudioSource::pause() {
    _paused = true;
    if (_player) _player->pause();
}

void QCLongAudioSource::rewind() {
    _paused = false;
    // A disabled channel stays silent: rewinding only moves it back to the beginning.
    if (_player && !_enabled) {
        _player->setCurrentTime(0);
    } else if (_player) {
        _player->setCurrentTime(0);
        _player->play();
    }
    _stopped = false;
}

// Does nothing after stop, which needs play or rewind to start the track again.
void QCLongAudioSource::resume() {
    if (_stopped) return;
    _paused = false;
    if (_player) _player->play();
}

bool QCLongAudioSource::isPlaying() const { return _state != Unloaded && _player && _player->isPlaying(); }

void QCLongAudioSource::setVolume(float volume) {
    _volume = volume;
    // While muted the value is only stored: setting 0.5 leaves the player at 0, and unmuting then
    // applies 0.5.
    if (_state == Loaded && !_mute && _player) _player->setVolume(volume);
}

void QCLongAudioSource::setMute(bool mute) {
    if (mute == _mute) return;
    if (_player) _player->setVolume(mute ? 0.0f : _volume);
    _mute = mute;
}

// Disabling pauses and goes back to the beginning; enabling again does not start playback.
void QCLongAudioSource::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (!enabled && _player) {
        _player->pause();
        _player->setCurrentTime(0);
        _paused = false;
        _stopped = false;
    }
}

void QCLongAudioSource::setNumberOfLoops(int64_t loops) {
    if (_player) _player->setNumberOfLoops(loops);
    _numberOfLoops = loops;
}

void QCLongAudioSource::audioPlayerDidFinishPlaying(QCAudioPlayer&, bool) {
    if (_delegate) _delegate->qcAudioSourceDidFinishPlaying(*this);
}

void QCLongAudioSource::audioPlayerBeginInterruption(QCAudioPlayer&) {}

void QCLongAudioSource::audioPlayerEndInterruption(QCAudioPlayer& player) {
    // Background music plays on only if the manager still lets it, while other tracks continue
    // regardless.
    if (_backgroundMusic) {
        QCAudioManager* manager = QCAudioManager::sharedManagerIfExists();
        if (manager && !manager->willPlayBackgroundMusic()) return;
    }
    player.play();
}

}  // namespace quillchime
