#pragma once
// The voice of a run: every announcement (countdown, start, pause, resume, end, distance
// milestones with the time taken, in Chinese counting words) is a queue of short clips from the
// chosen voice pack, played one after another while other apps' audio is ducked. The audio
// session is released when an announcement ends, is stopped, or cannot play, so other apps come
// back to full volume. Main thread only; the clip queue has its own (non-reentrant) lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "phone/media/AudioPlayer.h"

class ZRRunAVAudioPlayer : public phone::AudioPlayerDelegate {
public:
    static ZRRunAVAudioPlayer& sharedAudioPlayer();

    void playThree();
    void playTwo();
    void playOne();
    void playStart();
    void playPause();
    void playAutoPause();
    void playRestart();
    void playOver();
    void playOverPity();
    // A milestone: distance in km, time taken in seconds.
    void playDistance(double distanceKm, double costTimeSeconds);

    // Stops the clip under way and drops the rest of its announcement (nothing when none plays).
    void stopAllPlay();
    void play();
    // Appends the clips of a number / a duration ("h:m:ss") without playing.
    bool playNumberVoice(std::string number, bool omitZero);
    bool playTimeVoice(const std::string& time);
    // "h:m:ss": hours and minutes unpadded, seconds two digits (365 s → "0:6:05").
    static std::string transformationTime(double seconds);
    // The clip name of a clip number (0..35), empty for any other.
    static std::string audioType(int number);
    // The file of the next clip the pack holds, taken off the queue (clips it lacks are skipped);
    // empty when none is left.
    std::string audioURL();
    // Wakes the audio path with a silent clip when nothing plays.
    void playSilence();

    void audioPlayerDidFinishPlaying(phone::AudioPlayer& player, bool successfully) override;

    // The clips queued by the latest announcement, in order (also when the voice pack lacks
    // some of them), and the clip queue as it stands.
    const std::vector<std::string>& lastAnnouncement() const { return lastAnnouncement_; }
    std::vector<std::string> arrayOfTracks() const;
    const std::shared_ptr<phone::AudioPlayer>& audioPlayer() const { return audioPlayer_; }
    // The clips played so far (diagnostics and tests), and forgetting them.
    const std::vector<std::string>& playedClips() const { return played_; }
    void clearPlayedClips() { played_.clear(); }

    std::string bundlePath;  // kept for callers; playback reads the current voice pack

private:
    ZRRunAVAudioPlayer() = default;
    void announce(const std::vector<std::string>& clips);
    void appendTrack(const std::string& clip);
    bool startClip(const std::string& path);
    void releaseSession();

    mutable std::mutex tracksLock_;
    std::vector<std::string> tracks_;
    std::vector<std::string> lastAnnouncement_;
    std::vector<std::string> played_;
    std::shared_ptr<phone::AudioPlayer> audioPlayer_;
};
