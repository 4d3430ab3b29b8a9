#pragma once
// quillchime::QCAudioPlayer: the media player that long audio (background music) plays through.
// It streams a file (any format the sound decoder reads, as 16-bit PCM) through an OpenAL source
// of its own, outside the sound engine's 32-source pool, refilling a short queue of buffers on a
// worker thread. It needs the engine's OpenAL context to be current when it is created.
//
// Its position survives stop() and pause(); finishing plays resets it to 0. numberOfLoops: -1
// loops forever, 0 plays once, n plays n + 1 times. The finished callback is delivered on the
// engine thread. During an audio-session interruption a playing player pauses and tells its
// delegate; at the end it tells the delegate again (which may play it on).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "phone/foundation/NotificationCenter.h"

namespace quillchime {

class QCAudioPlayer;

class QCAudioPlayerDelegate {
public:
    virtual ~QCAudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(QCAudioPlayer& player, bool successfully) {
        (void)player;
        (void)successfully;
    }
    virtual void audioPlayerBeginInterruption(QCAudioPlayer& player) { (void)player; }
    virtual void audioPlayerEndInterruption(QCAudioPlayer& player) { (void)player; }
};

class QCAudioPlayer : public std::enable_shared_from_this<QCAudioPlayer> {
public:
    // Null when the file cannot be opened or decoded (more than two channels included) or no
    // OpenAL source can be had.
    static std::shared_ptr<QCAudioPlayer> createWithContentsOfFile(const std::string& path);
    ~QCAudioPlayer();
    QCAudioPlayer(const QCAudioPlayer&) = delete;
    QCAudioPlayer& operator=(const QCAudioPlayer&) = delete;

    // Fills the buffer queue so that play starts at once.
    bool prepareToPlay();
    bool play();
    void pause();
    // Stops where it is; play continues from there.
    void stop();
    bool isPlaying() const;
    double currentTime() const;
    // Moves the position (clamped to the file); a playing player plays on from there.
    void setCurrentTime(double seconds);
    double duration() const;
    float volume() const;
    void setVolume(float volume);
    int64_t numberOfLoops() const;
    void setNumberOfLoops(int64_t loops);
    // Not retained.
    void setDelegate(QCAudioPlayerDelegate* delegate);
    uint32_t sourceId() const { return _source; }
    const std::string& path() const { return _path; }

private:
    struct Queued {
        uint32_t buffer;
        int64_t startFrame;
        int64_t frames;
    };
    struct File;
    QCAudioPlayer() = default;
    bool fillAndQueueLocked(uint32_t buffer);
    void startQueueLocked();
    void clearQueueLocked();
    void seekLocked(int64_t frame);
    double currentTimeLocked() const;
    void pump();
    void onInterruption(const phone::Notification& n);

    std::string _path;
    std::unique_ptr<File> _file;
    int _channels = 1;
    int _rate = 44100;
    int64_t _frames = 0;
    uint32_t _source = 0;
    std::vector<uint32_t> _buffers;
    std::vector<uint32_t> _freeBuffers;
    std::deque<Queued> _queue;
    std::vector<short> _chunk;
    int64_t _framePos = 0;  // next frame to read from the file
    int64_t _loops = 0;
    int64_t _loopsLeft = 0;
    float _volume = 1.0f;
    bool _playing = false;
    bool _interrupted = false;
    bool _quit = false;
    QCAudioPlayerDelegate* _delegate = nullptr;
    phone::ObserverToken _observer;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::thread _worker;
};

}  // namespace quillchime
