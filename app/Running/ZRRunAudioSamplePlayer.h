#pragma once
// What both voice-pack choosers do when a pack's sample button is tapped: ask the mute switch,
// and then either show "请关闭静音模式再试" or play the pack's "complete" clip with the audio
// session active, releasing the session when the clip ends so other apps come back. A new
// sample stops the one playing. Owned by its chooser; main thread only.
#include <memory>

#include "app/Category/ZRObserverGuard.h"
#include "app/Records/ZRRunAudioConfig.h"
#include "phone/media/AudioPlayer.h"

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
    const std::shared_ptr<phone::AudioPlayer>& audioPlayer() const { return audioPlayer_; }

    void audioPlayerDidFinishPlaying(phone::AudioPlayer& player, bool successfully) override;

private:
    void stop();
    std::shared_ptr<phone::AudioPlayer> audioPlayer_;
    ZRObserverGuard guard_;
};
