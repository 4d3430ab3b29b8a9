/*
 * Plays a pack's sample once the mute switch has answered, and keeps the audio session active for
 * the time of the clip. The session is given back when the clip ends, when it cannot be opened or
 * started, or when this object goes while it plays. One player is held at a time, and it reports
 * its end to this object as its delegate.
 */
#include "app/Running/ZRRunAudioSamplePlayer.h"

#include "app/Foundation/ZRHUD.h"
#include "phone/foundation/Error.h"
#include "phone/media/AudioSession.h"

namespace {

// Lets other apps' audio come back; a session that refuses changes nothing here.
void samplePlayerReleaseSession() {
    // The destructor calls this as well, and an exception leaving a destructor would end the
    // process.
    try {
        phone::AudioSession::sharedInstance().setActive(false, phone::AudioSession::SetActiveOptionNotifyOthersOnDeactivation);
    } catch (const phone::Exception&) {
    }
}

}  // namespace

ZRRunAudioSamplePlayer::~ZRRunAudioSamplePlayer() {
    // The mute switch callback holds a raw this, so its guard ends before the player is taken
    // down.
    guard_.end();
    if (audioPlayer_) {
        audioPlayer_->setDelegate(nullptr);
        // The chooser leaves while its sample plays: other apps get their sound back.
        if (audioPlayer_->isPlaying()) {
            audioPlayer_->stop();
            samplePlayerReleaseSession();
        }
    }
}

void ZRRunAudioSamplePlayer::playSampleOf(const ZRRunAudioConfig& config) {
    // config is captured by value, because the answer may come after the caller's reference has
    // gone.
    muteSwitch_.detect(guard_.wrap([this, config](bool muted) {
        if (muted) {
            ZRHUD::showWithStatus(kMutedText);
            return;
        }
        playWithConfig(config);
    }));
}

void ZRRunAudioSamplePlayer::stop() {
    if (!audioPlayer_) return;
    // Detached first, so the outgoing player no longer reports to this object.
    audioPlayer_->setDelegate(nullptr);
    audioPlayer_->stop();
    audioPlayer_.reset();
}

void ZRRunAudioSamplePlayer::playWithConfig(const ZRRunAudioConfig& config) {
    auto& session = phone::AudioSession::sharedInstance();
    stop();
    const std::string path = config.clipPath(kSampleClip);
    // A pack without the clip never activates the session, so other apps are not disturbed for
    // nothing.
    if (path.empty()) return;
    try {
        session.setActive(true, phone::AudioSession::SetActiveOptionNotifyOthersOnDeactivation);
    } catch (const phone::Exception&) {
        return;
    }
    try {
        audioPlayer_ = std::make_shared<phone::AudioPlayer>(path);
    } catch (const phone::Exception&) {
        audioPlayer_.reset();
        // The session is already active at this point, and with no player there would be no end of
        // clip to release it.
        samplePlayerReleaseSession();
        return;
    }
    audioPlayer_->setVolume(1);
    audioPlayer_->setDelegate(this);
    // A refused start is undone in the same way, dropping the player as well.
    if (!audioPlayer_->play()) {
        stop();
        samplePlayerReleaseSession();
    }
}

// Releases whether or not the clip ended well; the player is kept, so audioPlayer() still returns
// it.
void ZRRunAudioSamplePlayer::audioPlayerDidFinishPlaying(phone::AudioPlayer&, bool) {
    samplePlayerReleaseSession();
}
