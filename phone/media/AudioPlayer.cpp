/*
 * Decodes a sound file into 16-bit samples in memory when the player is built, then plays them
 * through OpenAL while the main run loop keeps the time. The clock, not the device, decides when a
 * sound ends: play() posts a timer for the seconds that remain, and finished() runs when it fires.
 * The position is the sum of the earlier stretches and the running one. The players share one
 * context and one count of those playing, and they touch a source or buffer only after context()
 * has returned a context.
 */
#include "phone/media/AudioPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>

#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/media/SoundDevice.h"

namespace phone {

namespace audio_player {

int playing = 0;
ALCcontext* openContext = nullptr;
bool closed = false;

// The process's sound device, opened on first use and closed when the process ends; nullptr
// when the machine has none (the players then only keep time).
ALCcontext* context() {
    // The static's initialiser runs once, so a failure to open is remembered as well: later calls
    // return nullptr without trying the device again.
    static bool opened = [] {
        ALCdevice* device = SoundDevice::openDefault();
        if (!device) return false;
        openContext = alcCreateContext(device, nullptr);
        if (!openContext) {
            alcCloseDevice(device);
            return false;
        }
        std::atexit([] {
            closed = true;
            alcMakeContextCurrent(nullptr);
            ALCdevice* d = alcGetContextsDevice(openContext);
            alcDestroyContext(openContext);
            alcCloseDevice(d);
            openContext = nullptr;
        });
        return true;
    }();
    // opened stays true after the exit handler has run; closed is what keeps a player destroyed
    // later than that from using the destroyed context.
    if (!opened || closed) return nullptr;
    if (alcGetCurrentContext() != openContext) alcMakeContextCurrent(openContext);
    return openContext;
}

}  // namespace audio_player

AudioPlayer::AudioPlayer(const std::string& path) : path_(path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) throw Exception(kErrorDomain, kUnreadableFile, "cannot decode " + path + ": " + sf_strerror(nullptr));
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        sf_close(f);
        throw Exception(kErrorDomain, kUnreadableFile, path + " holds no sound");
    }
    // What the file holds, whatever its header claims (a few bytes can claim 2^36 frames): a
    // block at a time, the samples kept growing as they come, to at most kMaxDecodedBytes.
    // OpenAL takes mono or stereo: more channels keep their first two.
    channels_ = std::min(info.channels, 2);
    const size_t blockFrames = std::max<size_t>(1, kReadBlockSamples / size_t(info.channels));
    // The limit counts kept channels only: 67108864 bytes give 16777216 frames of stereo, or
    // 33554432 of mono.
    const size_t maxFrames = kMaxDecodedBytes / (sizeof(int16_t) * size_t(channels_));
    std::vector<int16_t> block(blockFrames * size_t(info.channels));
    size_t frames = 0;
    bool cut = false;
    for (;;) {
        const size_t want = std::min(blockFrames, maxFrames - frames);
        if (want == 0) {
            // At the limit, one more frame is tried: only if the file still has one was anything
            // cut off. A file that ends exactly here gets no warning.
            cut = sf_readf_short(f, block.data(), 1) > 0;
            break;
        }
        const sf_count_t got = sf_readf_short(f, block.data(), sf_count_t(want));
        if (got <= 0) break;
        // The block is interleaved with all the file's channels. With six of them, frame 2 starts
        // at index 12, and samples 12 and 13 are kept.
        for (sf_count_t i = 0; i < got; ++i)
            for (int c = 0; c < channels_; ++c) samples_.push_back(block[size_t(i) * size_t(info.channels) + size_t(c)]);
        frames += size_t(got);
        if (size_t(got) < want) break;
    }
    sf_close(f);
    if (frames == 0) throw Exception(kErrorDomain, kUnreadableFile, path + " holds no sound");
    samples_.shrink_to_fit();
    if (cut) {
        Logger::shared().warn("audio: " + path + " cut at " + std::to_string(frames) + " frames: sounds are decoded to " +
                              std::to_string(kMaxDecodedBytes) + " bytes at most");
    } else if (sf_count_t(frames) < info.frames) {
        Logger::shared().warn("audio: " + path + " holds " + std::to_string(frames) + " frames of the " +
                              std::to_string(info.frames) + " its header claims");
    }
    sampleRate_ = info.samplerate;
    // Counted from the frames decoded, not the header's claim, because the end timer is set from
    // it.
    duration_ = double(frames) / sampleRate_;
}

AudioPlayer::~AudioPlayer() {
    *alive_ = false;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    if (playing_) --audio_player::playing;
    // The source goes before its buffer: OpenAL does not delete a buffer that is still attached to
    // a source.
    if (source_ && audio_player::context()) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
        alDeleteBuffers(1, &buffer_);
    }
}

double AudioPlayer::currentTime() const {
    double t = playedBefore_ + (playing_ ? RunLoop::main().now() - startedAt_ : 0);
    // The clock can pass the end before the timer's callback has run, hence the cap.
    return std::min(t, duration_);
}

void AudioPlayer::setVolume(double v) {
    volume_ = std::clamp(v, 0.0, 1.0);
    if (source_ && audio_player::context()) alSourcef(source_, AL_GAIN, float(volume_));
}

bool AudioPlayer::play() {
    if (playing_) return true;
    if (!source_ && audio_player::context()) {
        // Clears any error left by earlier calls, so that the check below reports only on this
        // upload.
        alGetError();
        alGenBuffers(1, &buffer_);
        alBufferData(buffer_, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
                     ALsizei(samples_.size() * sizeof(int16_t)), sampleRate_);
        alGenSources(1, &source_);
        alSourcei(source_, AL_BUFFER, ALint(buffer_));
        if (alGetError() != AL_NO_ERROR) {
            Logger::shared().error("audio: the sound device refused " + path_);
            if (source_) alDeleteSources(1, &source_);
            if (buffer_) alDeleteBuffers(1, &buffer_);
            // Back to 0, the player goes on as a silent timekeeper, and the next play() from a
            // halt tries the upload again.
            source_ = buffer_ = 0;
        }
    }
    if (source_ && audio_player::context()) {
        alSourcef(source_, AL_GAIN, float(volume_));
        alSourcePlay(source_);
    }
    playing_ = true;
    ++audio_player::playing;
    startedAt_ = RunLoop::main().now();
    std::weak_ptr<bool> alive = alive_;
    // A 10 s sound paused at 4 s has playedBefore_ 4, so its end is posted 6 s from now. The weak
    // pointer keeps a late callback from touching a destroyed player.
    endTimer_ = RunLoop::main().postAt(startedAt_ + (duration_ - playedBefore_), [this, alive] {
        if (alive.lock()) finished();
    });
    return true;
}

void AudioPlayer::pause() {
    if (!playing_) return;
    // Read before playing_ is cleared; afterwards currentTime() would leave out the stretch just
    // played.
    playedBefore_ = currentTime();
    playing_ = false;
    --audio_player::playing;
    RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
    if (source_ && audio_player::context()) alSourcePause(source_);
}

void AudioPlayer::stop() {
    if (playing_) --audio_player::playing;
    playing_ = false;
    playedBefore_ = 0;
    if (endTimer_) RunLoop::main().cancel(endTimer_);
    endTimer_ = 0;
    if (source_ && audio_player::context()) alSourceStop(source_);
}

void AudioPlayer::finished() {
    endTimer_ = 0;
    if (!playing_) return;
    playing_ = false;
    --audio_player::playing;
    playedBefore_ = 0;
    if (source_ && audio_player::context()) alSourceStop(source_);
    // Called last, with the player already rewound and not playing, so the delegate can call
    // play() from here.
    if (delegate_) delegate_->audioPlayerDidFinishPlaying(*this, true);
}

int AudioPlayer::playingCount() { return audio_player::playing; }

}  // namespace phone
