#pragma once
// The base of both voice-pack choosers, for a pack's sample button: ask the mute switch, and
// then either show "请关闭静音模式再试" or play the pack's "complete" clip with the audio session
// active, releasing the session when the clip ends so other apps come back. A new sample
// stops the one playing. Main thread only.
#include <memory>

#include "app/Category/ZRObserverGuard.h"
#include "app/Records/ZRRunAudioConfig.h"
#include "phone/media/AudioPlayer.h"
#include "phone/media/MuteSwitch.h"

class ZRRunAudioSamplePlayer : public phone::AudioPlayerDelegate {
public:
    static constexpr const char* kMutedText = "请关闭静音模式再试";
    static constexpr const char* kSampleClip = "complete";

    ZRRunAudioSamplePlayer() = default;
    ~ZRRunAudioSamplePlayer() override;

    // Asks the mute switch, then plays (or shows the toast).
    void playSampleOf(const ZRRunAudioConfig& config);
    // Plays at once: the pack's sample, or nothing when the pack has none.
    void playWithConfig(const ZRRunAudioConfig& config);
    // The sample playing (or the last one played).
    const std::shared_ptr<phone::AudioPlayer>& audioPlayer() const { return audioPlayer_; }
    phone::MuteSwitch& muteSwitch() const { return muteSwitch_; }

    void audioPlayerDidFinishPlaying(phone::AudioPlayer& player, bool successfully) override;

private:
    void stop();
    std::shared_ptr<phone::AudioPlayer> audioPlayer_;
    phone::MuteSwitch& muteSwitch_ = phone::MuteSwitch::shared();
    ZRObserverGuard guard_;
};
