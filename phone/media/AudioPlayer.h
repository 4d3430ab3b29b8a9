#pragma once
// A player for one sound file (wav, aiff, flac, ogg, mp3: what libsndfile decodes), played
// through OpenAL when the machine has a sound device and timed on the main run loop's clock
// either way: the delegate hears the end when the file's duration has passed on that clock
// (virtual under test), so a test needs no sound card. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/RunLoop.h"

namespace phone {

class AudioPlayer;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The file played to its end (true), or the sound device failed on the way (false). A
    // stop() is no end: it reports nothing.
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) = 0;
};

class AudioPlayer {
public:
    static constexpr const char* kErrorDomain = "phone.media";
    static constexpr int64_t kUnreadableFile = 3;

    // The most sound a player keeps, in bytes of its 16-bit samples (six minutes of stereo at
    // 44.1 kHz): a longer file is cut there, with a line.
    static constexpr size_t kMaxDecodedBytes = 64u << 20;

    // Decodes the whole file: what it holds, whatever length its header claims. Throws
    // phone::Exception (kErrorDomain, kUnreadableFile) for a missing file or one that does not
    // decode.
    explicit AudioPlayer(const std::string& path);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    const std::string& path() const { return path_; }
    double duration() const { return duration_; }
    // Seconds played, 0 after stop().
    double currentTime() const;
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // 0..1 (clamped); also while playing.
    double volume() const { return volume_; }
    void setVolume(double v);

    // Not retained.
    void setDelegate(AudioPlayerDelegate* d) { delegate_ = d; }
    AudioPlayerDelegate* delegate() const { return delegate_; }

    // Starts or continues; true when it plays (also when it already did).
    bool play();
    void pause();
    // Stops and goes back to the start; the delegate hears nothing.
    void stop();
    bool isPlaying() const { return playing_; }
    // Whether a sound device plays the samples (false: the player only keeps the time).
    bool isAudible() const { return source_ != 0; }

    // How many players are playing in the process (diagnostics and tests).
    static int playingCount();

private:
    // Samples read from the file at a time, every channel's.
    static constexpr size_t kReadBlockSamples = 32768;
    void finished();

    std::string path_;
    std::vector<int16_t> samples_;
    int sampleRate_ = 0;
    int channels_ = 0;
    double duration_ = 0;
    double volume_ = 1;
    bool playing_ = false;
    double playedBefore_ = 0;  // seconds played before the current stretch
    double startedAt_ = 0;     // clock time of the current stretch's start
    RunLoop::TimerId endTimer_ = 0;
    AudioPlayerDelegate* delegate_ = nullptr;
    unsigned source_ = 0;
    unsigned buffer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace phone
