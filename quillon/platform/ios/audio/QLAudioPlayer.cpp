/*
 * Streams a sound file as 16-bit PCM through one OpenAL source: the decoder fills a chunk, the
 * chunk is copied into a buffer, and the buffer joins the source's queue. Callers start, stop and
 * move playback, while a worker thread takes played buffers off the queue, refills them and
 * detects the end. Both sides share the playback state under _mutex, and the methods ending in
 * Locked expect the caller to hold it. A jump in the file clears the queue first, then seeks, then
 * queues afresh, because queued chunks hold audio from the old position.
 */
#include "quillon/platform/ios/audio/QLAudioPlayer.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>

#include "phone/media/AudioSession.h"
#include "quillon/platform/ios/audio/QLEngineThread.h"

namespace quillchime {

namespace {

// Four chunks of 4096 frames hold 16384 frames, about 0.37 s at 44.1 kHz, which is how long the
// worker may be held up before a full queue runs out.
constexpr int kQueueLength = 4;
constexpr int kChunkFrames = 4096;
// How often the worker looks at the queue; a chunk lasts about 90 ms at 44.1 kHz.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

}  // namespace

// Owns the decoder handle, so the early returns in createWithContentsOfFile close the file too.
struct QCAudioPlayer::File {
    SNDFILE* f = nullptr;
    ~File() {
        if (f) sf_close(f);
    }
};

std::shared_ptr<QCAudioPlayer> QCAudioPlayer::createWithContentsOfFile(const std::string& path) {
    if (path.empty()) return nullptr;
    SF_INFO info{};
    auto file = std::make_unique<File>();
    file->f = sf_open(path.c_str(), SFM_READ, &info);
    // Only mono and stereo have a buffer format in fillAndQueueLocked, and the rate must be
    // positive because positions are divided by it to give seconds.
    if (!file->f || info.channels < 1 || info.channels > 2 || info.samplerate <= 0) return nullptr;
    // Clears any older error, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    std::vector<ALuint> buffers(kQueueLength);
    alGenBuffers(kQueueLength, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    std::shared_ptr<QCAudioPlayer> player(new QCAudioPlayer());
    player->_path = path;
    player->_file = std::move(file);
    player->_channels = info.channels;
    player->_rate = info.samplerate;
    player->_frames = info.frames;
    player->_source = source;
    player->_buffers.assign(buffers.begin(), buffers.end());
    player->_freeBuffers = player->_buffers;
    // Counted in samples, not frames: a stereo chunk needs 4096 * 2 = 8192 shorts.
    player->_chunk.resize(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info.channels));
    // Music is not placed in space: the source follows the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alGetError();
    // The observer and the worker hold a plain pointer, since a shared one would keep the player
    // alive for as long as they exist. The destructor has to end both before the members go.
    QCAudioPlayer* raw = player.get();
    player->_observer = phone::NotificationCenter::defaultCenter().addObserver(
        phone::AudioSession::kInterruptionNotification, [raw](const phone::Notification& n) { raw->onInterruption(n); });
    // Started last, when the fields that pump reads are set.
    player->_worker = std::thread([raw] { raw->pump(); });
    return player;
}

// The order matters: no more notifications, then the worker joined, then the OpenAL objects. The
// mutex is released before the join because pump needs it to see _quit, and the source lets go of
// its buffers before they are deleted.
QCAudioPlayer::~QCAudioPlayer() {
    phone::NotificationCenter::defaultCenter().removeObserver(_observer);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    alGetError();
}

// Moves the decoder and _framePos together. The clamp admits _frames itself, the end of the file,
// where the next read gives nothing and either loops or ends.
void QCAudioPlayer::seekLocked(int64_t frame) {
    frame = std::clamp<int64_t>(frame, 0, _frames);
    sf_seek(_file->f, frame, SEEK_SET);
    _framePos = frame;
}

// Reads the next chunk into the buffer and queues it; false at the end of the file with no loops
// left, or on an OpenAL error. A 10000-frame file gives chunks of 4096, 4096 and 1808 frames, then
// an empty read that uses up one loop and starts again at 0. A count of -1 is not lowered, so it
// never runs out.
bool QCAudioPlayer::fillAndQueueLocked(uint32_t buffer) {
    int64_t start = _framePos;
    sf_count_t got = sf_readf_short(_file->f, _chunk.data(), kChunkFrames);
    if (got <= 0 && _loopsLeft != 0 && _frames > 0) {
        if (_loopsLeft > 0) --_loopsLeft;
        seekLocked(0);
        start = 0;
        got = sf_readf_short(_file->f, _chunk.data(), kChunkFrames);
    }
    if (got <= 0) return false;
    _framePos = start + got;
    ALenum format = _channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes, two per sample: 4096 stereo frames make 16384.
    alBufferData(buffer, format, _chunk.data(), static_cast<ALsizei>(got * _channels * 2), _rate);
    alSourceQueueBuffers(_source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    _queue.push_back(Queued{buffer, start, got});
    return true;
}

void QCAudioPlayer::startQueueLocked() {
    while (!_freeBuffers.empty()) {
        uint32_t b = _freeBuffers.back();
        // The buffer leaves the free list only once it is queued, so a failed fill does not lose
        // it.
        if (!fillAndQueueLocked(b)) break;
        _freeBuffers.pop_back();
    }
}

// Detaching with buffer 0 also drops chunks not yet played, which unqueueing cannot do. Read
// currentTimeLocked before calling this: afterwards only _framePos is left, and that is where
// reading had got to, ahead of what was heard.
void QCAudioPlayer::clearQueueLocked() {
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alGetError();
    for (const Queued& q : _queue) _freeBuffers.push_back(q.buffer);
    _queue.clear();
}

// The source's offset counts from the start of the oldest queued buffer, so the walk finds the
// chunk it falls in. With chunks starting at frames 8192 and 12288 and an offset of 5000, 904
// frames remain after the first, giving frame 13192. Keeping each chunk's start makes this right
// across a loop as well.
double QCAudioPlayer::currentTimeLocked() const {
    if (_queue.empty()) return static_cast<double>(_framePos) / _rate;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    alGetError();
    int64_t left = offset;
    for (const Queued& q : _queue) {
        if (left < q.frames) return static_cast<double>(q.startFrame + left) / _rate;
        left -= q.frames;
    }
    return static_cast<double>(_framePos) / _rate;
}

bool QCAudioPlayer::prepareToPlay() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_queue.empty()) startQueueLocked();
    return !_queue.empty();
}

// Continues a paused queue or fills an empty one. At the end of the file with no loops left there
// is nothing to queue, and the answer is false.
bool QCAudioPlayer::play() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_playing) return true;
        if (_queue.empty()) startQueueLocked();
        if (_queue.empty()) return false;
        alGetError();
        alSourcef(_source, AL_GAIN, _volume);
        alSourcePlay(_source);
        if (alGetError() != AL_NO_ERROR) return false;
        _playing = true;
        _interrupted = false;
    }
    _wake.notify_all();
    return true;
}

void QCAudioPlayer::pause() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_playing) return;
    alSourcePause(_source);
    alGetError();
    _playing = false;
}

void QCAudioPlayer::stop() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Taken before the queue is cleared, so play resumes from what was heard and not from what was
    // read ahead.
    int64_t frame = static_cast<int64_t>(currentTimeLocked() * _rate);
    clearQueueLocked();
    seekLocked(frame);
    _playing = false;
    _interrupted = false;
}

bool QCAudioPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _playing;
}

double QCAudioPlayer::currentTime() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return currentTimeLocked();
}

void QCAudioPlayer::setCurrentTime(double seconds) {
    std::lock_guard<std::mutex> lock(_mutex);
    clearQueueLocked();
    seekLocked(static_cast<int64_t>(std::max(0.0, seconds) * _rate));
    if (_playing) {
        startQueueLocked();
        alSourcePlay(_source);
        alGetError();
    }
}

double QCAudioPlayer::duration() const { return static_cast<double>(_frames) / _rate; }

float QCAudioPlayer::volume() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _volume;
}

void QCAudioPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _volume = volume;
    alSourcef(_source, AL_GAIN, volume);
    alGetError();
}

int64_t QCAudioPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _loops;
}

// Also restarts the count of loops left. The position is rounded to the nearest frame, as the trip
// through seconds can land just below a whole frame and truncating would step back by one.
void QCAudioPlayer::setNumberOfLoops(int64_t loops) {
    std::lock_guard<std::mutex> lock(_mutex);
    _loops = loops;
    _loopsLeft = loops;
    if (_queue.empty()) return;
    // Chunks already queued were read under the old count: queue afresh from where it is.
    int64_t frame = static_cast<int64_t>(currentTimeLocked() * _rate + 0.5);
    clearQueueLocked();
    seekLocked(frame);
    startQueueLocked();
    if (_playing) {
        alSourcePlay(_source);
        alGetError();
    }
}

void QCAudioPlayer::setDelegate(QCAudioPlayerDelegate* delegate) {
    std::lock_guard<std::mutex> lock(_mutex);
    _delegate = delegate;
}

// Holds the mutex except while waiting, so the other methods get their turn in the wait.
void QCAudioPlayer::pump() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_quit) {
        _wake.wait_for(lock, kPumpInterval);
        if (_quit) break;
        if (!_playing) continue;
        ALint processed = 0;
        alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
        alGetError();
        for (ALint i = 0; i < processed && !_queue.empty(); ++i) {
            ALuint b = 0;
            alSourceUnqueueBuffers(_source, 1, &b);
            if (alGetError() != AL_NO_ERROR) break;
            // OpenAL gives buffers back oldest first, so the front of _queue is the one just
            // unqueued. A buffer that cannot be refilled goes to the free list, and the queue
            // drains towards the end.
            _queue.pop_front();
            if (!fillAndQueueLocked(b)) _freeBuffers.push_back(b);
        }
        ALint state = 0;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        alGetError();
        if (state == AL_PLAYING) continue;
        if (state != AL_STOPPED) continue;  // paused by someone else, or no context right now
        ALint queued = 0;
        alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
        ALint done = 0;
        alGetSourcei(_source, AL_BUFFERS_PROCESSED, &done);
        alGetError();
        if (queued > done) {
            alSourcePlay(_source);  // ran dry before the refill
            alGetError();
            continue;
        }
        // The end: back to the beginning, the loop count afresh, and the delegate told.
        clearQueueLocked();
        seekLocked(0);
        _loopsLeft = _loops;
        _playing = false;
        // The player may be gone by the time the engine thread runs this, hence the weak pointer.
        // The delegate is read at delivery, so one cleared in the meantime is not called, and it
        // is called with the mutex released because it may use the player.
        std::weak_ptr<QCAudioPlayer> weak = weak_from_this();
        QCEngineThread::perform([weak] {
            auto self = weak.lock();
            if (!self) return;
            QCAudioPlayerDelegate* delegate;
            {
                std::lock_guard<std::mutex> l(self->_mutex);
                delegate = self->_delegate;
            }
            if (delegate) delegate->audioPlayerDidFinishPlaying(*self, true);
        });
    }
}

// Only a player that was playing is marked as interrupted, so an idle one ignores the end too. The
// delegate is called outside the lock because it may call play, which takes the same non-recursive
// mutex.
void QCAudioPlayer::onInterruption(const phone::Notification& n) {
    const auto& info = n.userInfo;
    if (!info.is_object() || !info.contains(phone::AudioSession::kInterruptionTypeKey) ||
        !info[phone::AudioSession::kInterruptionTypeKey].is_number_integer())
        return;
    auto type = info[phone::AudioSession::kInterruptionTypeKey].get<int64_t>();
    QCAudioPlayerDelegate* delegate = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (type == phone::AudioSession::InterruptionTypeBegan) {
            if (!_playing) return;
            alSourcePause(_source);
            alGetError();
            _playing = false;
            _interrupted = true;
        } else if (type == phone::AudioSession::InterruptionTypeEnded) {
            if (!_interrupted) return;
            _interrupted = false;
        } else {
            return;
        }
        delegate = _delegate;
    }
    if (!delegate) return;
    if (type == phone::AudioSession::InterruptionTypeBegan)
        delegate->audioPlayerBeginInterruption(*this);
    else
        delegate->audioPlayerEndInterruption(*this);
}

}  // namespace quillchime
