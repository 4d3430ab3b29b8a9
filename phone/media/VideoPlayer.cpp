/*
 * Plays a video file or web stream inside a view: a thread decodes and converts pictures ahead of
 * time, and the main loop shows each one when its time comes. Opening a source fills a decoder and
 * starts its thread, which queues timed frames and posts a callback to the main loop after each.
 * That callback, a timer and the play call all lead to one presenting step, which picks the due
 * frame and sets the timer for the next. Seeking, stopping and finishing bump a generation number
 * under the decoder's lock and leave a request that the thread picks up. Callbacks posted to the
 * loop carry a liveness flag, so those of a replaced source or destroyed player do nothing.
 */
#include "phone/media/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

namespace phone {

namespace video_player {

// Frames decoded ahead of the one on show: enough to ride out a slow frame, few enough that a
// 1080p stream keeps its memory small.
constexpr size_t kFramesAhead = 6;
// The largest frame side shown: checked when the stream opens and again for every frame, which
// may grow past what the stream's header said.
constexpr int kMaxFrameSide = 8192;

// Both sides must be from 1 to 8192. At the limit a picture takes 8192 x 8192 x 4 = 268,435,456
// bytes as RGBA, which still fits an int.
bool frameSizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

struct Frame {
    uint64_t generation = 0;
    double seconds = 0;
    ImagePtr image;
};

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace video_player

// The demuxer, decoder and scaler, used only by the decoding thread once it runs; the queue and
// the requests are shared with the main thread under `lock`.
struct VideoPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Index into format->streams; stays negative until open() has found a video stream.
    int stream = -1;
    // Seconds per unit of the stream's timestamps: at 0.001 a timestamp of 2500 means 2.5 seconds.
    double timeBase = 0;
    // How long one frame is taken to last. The 25 frames a second set here stay in force when the
    // stream gives no usable rate.
    double frameSeconds = 1.0 / 25;

    std::mutex lock;
    std::condition_variable wake;
    std::deque<video_player::Frame> frames;
    uint64_t generation = 0;       // bumped by every seek: frames of older ones are dropped
    bool seekRequested = false;
    double seekTo = 0;
    // Also set when decoding fails; an empty `error` beside it marks the ordinary end of the
    // stream.
    bool endReached = false;       // of the current generation
    double lastFrameEnd = 0;       // end time of the last frame of the current generation
    bool quit = false;
    std::string error;             // a decoding failure of the current generation
    std::string sourceName;        // named in the log
    // Set by the decoder's buffer request for a frame past kMaxFrameSide (the decoder's thread).
    int refusedWidth = 0, refusedHeight = 0;
    std::thread thread;

    // Called on the main thread whenever frames, the end or an error arrive.
    std::function<void()> notify;

    // Runs after closeDecoder() has joined the thread, or for a decoder whose open() failed part
    // way. In the second case some pointers are still null, which the av_ free functions accept.
    ~Decoder() {
        if (scaler) sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Opens the container and its first video stream; an error text on failure.
    std::string open(const std::string& source, VideoSourceType type) {
        sourceName = source;
        // The player logs what failed itself; the library's own chatter stays out of the log.
        static const bool quiet = [] {
            // The level holds for the whole process, not for one player, so it is set once through
            // the static initializer.
            av_log_set_level(AV_LOG_FATAL);
            return true;
        }();
        (void)quiet;
        AVDictionary* options = nullptr;
        // The source names one file or one web stream: no other protocol of the library (pipes,
        // concatenations, sub-files) may be reached through its text.
        std::string url = source;
        if (type == VideoSourceType::Streaming) {
            // The scheme test is case-sensitive and runs before the library sees the text.
            if (source.rfind("http://", 0) != 0 && source.rfind("https://", 0) != 0)
                return "not an http or https URL";
            // https opens tls, and tls opens tcp, so the lower layers have to be listed as well or
            // the connection is refused.
            av_dict_set(&options, "protocol_whitelist", "http,https,tcp,tls,crypto", 0);
        } else {
            // The explicit prefix settles the protocol: a path such as a:b.mp4 is then a file
            // name, not a protocol called "a".
            url = "file:" + source;
            av_dict_set(&options, "protocol_whitelist", "file", 0);
        }
        int rc = avformat_open_input(&format, url.c_str(), nullptr, &options);
        // The library takes out the entries it used and hands back the rest, which still have to
        // be freed here, after a failed open too.
        av_dict_free(&options);
        if (rc < 0) return video_player::avError(rc);
        rc = avformat_find_stream_info(format, nullptr);
        if (rc < 0) return video_player::avError(rc);
        const AVCodec* decoder = nullptr;
        // Picks the stream and a decoder for it in one step, so a video track with no decoder in
        // this build also ends as "no video stream".
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return "no video stream";
        AVStream* s = format->streams[stream];
        codec = avcodec_alloc_context3(decoder);
        if (!codec) return "out of memory";
        if ((rc = avcodec_parameters_to_context(codec, s->codecpar)) < 0) return video_player::avError(rc);
        codec->thread_count = 1;  // the buffer check above runs on the decoding thread
        if ((rc = avcodec_open2(codec, decoder, nullptr)) < 0) return video_player::avError(rc);
        if (!video_player::frameSizeAllowed(codec->width, codec->height)) return "unsupported frame size";
        // A later frame may claim a larger size than the first: refused before its pixels are
        // allocated, and skipped.
        codec->opaque = this;
        // The library calls this before it allocates a picture. The lambda has to be free of
        // captures to serve as a C function pointer, so it reaches the Decoder through `opaque`.
        // The recorded size is what lets next() tell a refused frame, which is skipped, from a
        // real decoding error, which ends playback.
        codec->get_buffer2 = [](AVCodecContext* c, AVFrame* f, int flags) {
            if (!video_player::frameSizeAllowed(f->width, f->height)) {
                auto* self = static_cast<Decoder*>(c->opaque);
                self->refusedWidth = f->width;
                self->refusedHeight = f->height;
                return AVERROR(EINVAL);
            }
            return avcodec_default_get_buffer2(c, f, flags);
        };
        timeBase = av_q2d(s->time_base);
        AVRational rate = av_guess_frame_rate(format, s, nullptr);
        // The duration is the inverse of the rate: 30000/1001 frames a second give about 0.0334
        // seconds.
        if (rate.num > 0 && rate.den > 0) frameSeconds = av_q2d(av_inv_q(rate));
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!frame || !packet) return "out of memory";
        return {};
    }

    // The video stream's own length comes first, in timeBase units, then the container's, in
    // millionths of a second: 5,000,000 is 5 seconds. A result of 0 means unknown, and the player
    // then sets no upper limit on its clock.
    double duration() const {
        AVStream* s = format->streams[stream];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0) return double(s->duration) * timeBase;
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0) return double(format->duration) / AV_TIME_BASE;
        return 0;
    }

    // A frame past the size was refused: one line, and the stream goes on with the next.
    void skipRefused() {
        Logger::shared().warn("video: frame of " + std::to_string(refusedWidth) + " x " + std::to_string(refusedHeight) +
                              " in " + sourceName + " skipped: more than " + std::to_string(video_player::kMaxFrameSide) +
                              " a side");
        // The zero is the "nothing refused" state that next() tests, so it has to be restored
        // before decoding goes on.
        refusedWidth = refusedHeight = 0;
    }

    ImagePtr convert() {
        // Reuses the scaler while size and pixel format stay the same and replaces it when either
        // changes, so a stream may switch size midway.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                      frame->width, frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                      nullptr, nullptr, nullptr);
        if (!scaler) return nullptr;
        std::vector<uint8_t> rgba(size_t(frame->width) * size_t(frame->height) * 4);
        uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        // Rows are packed without padding: a 1920 pixel row takes 7680 bytes.
        int strides[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return Image::fromRGBA(frame->width, frame->height, rgba.data());
    }

    // Decodes the next frame; false at the end of the stream or on an error (`failure` set).
    bool next(double& seconds, ImagePtr& image, std::string& failure) {
        // Takes finished frames out of the decoder first and feeds it another packet only when it
        // asks for one. One packet may yield no frame or several, so each call goes round until a
        // frame, the end or an error turns up.
        for (;;) {
            int rc = avcodec_receive_frame(codec, frame);
            if (rc == 0 && !video_player::frameSizeAllowed(frame->width, frame->height)) {
                refusedWidth = frame->width;
                refusedHeight = frame->height;
                av_frame_unref(frame);
                skipRefused();
                continue;
            }
            if (rc == 0) {
                int64_t pts = frame->best_effort_timestamp;
                // A frame without any timestamp counts as time 0.
                seconds = pts == AV_NOPTS_VALUE ? 0 : double(pts) * timeBase;
                image = convert();
                av_frame_unref(frame);
                if (!image) {
                    failure = "frame conversion failed";
                    return false;
                }
                return true;
            }
            // Comes once the decoder has been drained. `failure` stays empty, which is how run()
            // and present() know a normal end from an error.
            if (rc == AVERROR_EOF) return false;
            // Has to come before the general error test below: the refusal surfaces as an error
            // code too and would otherwise end the stream.
            if (refusedWidth) {
                skipRefused();
                continue;
            }
            if (rc != AVERROR(EAGAIN)) {
                failure = video_player::avError(rc);
                return false;
            }
            rc = av_read_frame(format, packet);
            if (rc == AVERROR_EOF) {
                avcodec_send_packet(codec, nullptr);  // drain what the decoder holds back
                continue;
            }
            if (rc < 0) {
                failure = video_player::avError(rc);
                return false;
            }
            // Packets of other streams, such as sound, are read and dropped; the unref below
            // releases those as well.
            if (packet->stream_index == stream) {
                rc = avcodec_send_packet(codec, packet);
                if (rc < 0 && refusedWidth) {
                    skipRefused();
                    rc = 0;
                }
                if (rc < 0 && rc != AVERROR(EAGAIN)) {
                    av_packet_unref(packet);
                    failure = video_player::avError(rc);
                    return false;
                }
            }
            av_packet_unref(packet);
        }
    }

    // The thread's loop: wait for room in the queue or a request, carry out a pending seek, decode
    // one frame without holding the lock, then publish the result. The main thread can therefore
    // take the lock while a slow frame is being decoded.
    void run() {
        double skipBefore = 0;
        bool draining = false;  // the end was reached: wait for a seek
        for (;;) {
            uint64_t gen;
            {
                std::unique_lock<std::mutex> guard(lock);
                // After the end has been reached, free room in the queue no longer wakes the
                // thread; a seek or quit does.
                wake.wait(guard, [&] {
                    return quit || seekRequested || (!draining && frames.size() < video_player::kFramesAhead);
                });
                if (quit) return;
                if (seekRequested) {
                    seekRequested = false;
                    skipBefore = seekTo;
                    draining = false;
                    endReached = false;
                    lastFrameEnd = 0;
                    error.clear();
                    // Converts seconds to the stream's units: 2.5 seconds at 0.001 per unit is
                    // 2500.
                    int64_t target = timeBase > 0 ? int64_t(seekTo / timeBase) : 0;
                    // Seeking may have to read from the file or the network, so the lock is
                    // released meanwhile; present() on the main thread needs it.
                    guard.unlock();
                    // Lands on a key frame at or before the target, since decoding can't start in
                    // between. The frames from there up to the target are then decoded and dropped
                    // below.
                    av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD);
                    // Drops the pictures kept from the old position. It also takes a drained
                    // decoder out of its end state; without it, a seek after the end would yield
                    // no more frames.
                    avcodec_flush_buffers(codec);
                    guard.lock();
                }
                gen = generation;
            }
            double seconds = 0;
            ImagePtr image;
            std::string failure;
            bool got = next(seconds, image, failure);
            {
                std::lock_guard<std::mutex> guard(lock);
                if (gen != generation) continue;  // a seek came meanwhile: this frame is stale
                // Half a frame of slack keeps the frame nearest the target. At 0.04 seconds a
                // frame, a seek to 2.01 keeps the frame at 2.00 (2.02 is not below 2.01), while a
                // seek to 2.03 drops it and starts with the one at 2.04.
                if (got) {
                    // Frames before a seek target are decoded only to reach it.
                    if (seconds + frameSeconds / 2 < skipBefore) continue;
                    frames.push_back({gen, seconds, std::move(image)});
                    lastFrameEnd = std::max(lastFrameEnd, seconds + frameSeconds);
                } else {
                    endReached = true;
                    error = failure;
                    draining = true;
                }
            }
            // Posted outside the lock and for the main loop to run, since present() touches views.
            // Stale and skipped frames have left through `continue` and cause no call.
            if (notify) RunLoop::main().post(notify);
        }
    }
};

VideoPlayer::VideoPlayer() {
    view_ = std::make_shared<View>();
    view_->setBackgroundColor(Color::black());
    backgroundView_ = std::make_shared<View>();
    backgroundView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    frameView_ = std::make_shared<ImageView>();
    frameView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    frameView_->setContentMode(ContentMode::ScaleAspectFit);
    // The background goes in first so that it lies behind the picture and shows where an aspect
    // fit leaves bars.
    view_->addSubview(backgroundView_);
    view_->addSubview(frameView_);
}

VideoPlayer::VideoPlayer(const std::string& source, VideoSourceType type) : VideoPlayer() {
    setContentURL(source, type);
}

VideoPlayer::~VideoPlayer() {
    *alive_ = false;
    if (timer_) RunLoop::main().cancel(timer_);
    closeDecoder();
}

// Ends the thread and then frees the decoder, in that order: the thread works through a plain
// pointer to it, and destroying a std::thread that is still joinable terminates the program.
// `quit` is set under the lock so that the thread can't miss it between testing its condition and
// going to sleep. The join waits for a frame being decoded to finish.
void VideoPlayer::closeDecoder() {
    if (!decoder_) return;
    {
        std::lock_guard<std::mutex> guard(decoder_->lock);
        decoder_->quit = true;
    }
    decoder_->wake.notify_all();
    if (decoder_->thread.joinable()) decoder_->thread.join();
    decoder_.reset();
}

// The old timer and thread are gone before any field is reset. The old liveness flag is then
// cleared and replaced, which silences callbacks that the old decoder had already posted and tells
// finish() that the source changed under it.
void VideoPlayer::setContentURL(const std::string& source, VideoSourceType type) {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    closeDecoder();
    // A new source is a new player as far as observers go: the old one's state ends quietly.
    state_ = VideoPlaybackState::Stopped;
    playedBefore_ = 0;
    framesShown_ = 0;
    frameView_->setImage(nullptr);
    source_ = source;
    sourceType_ = type;
    duration_ = 0;
    naturalSize_ = Size();
    openError_.clear();
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
    open();
}

// Opening and probing the source happen within this call; only decoding has its own thread. On
// failure decoder_ stays null and the text is kept, so that a later play() can report it.
void VideoPlayer::open() {
    auto decoder = std::make_shared<Decoder>();
    std::string error = decoder->open(source_, sourceType_);
    if (!error.empty()) {
        openError_ = error;
        Logger::shared().warn("video: cannot open " + source_ + ": " + error);
        return;
    }
    duration_ = decoder->duration();
    naturalSize_ = Size(decoder->codec->width, decoder->codec->height);
    std::weak_ptr<bool> alive = alive_;
    // Set before the thread starts, so the thread can read it without the lock.
    decoder->notify = [this, alive] {
        auto a = alive.lock();
        if (a && *a) present();
    };
    decoder_ = decoder;
    Decoder* d = decoder.get();
    decoder_->thread = std::thread([d] { d->run(); });
}

// The clock is the time played before the last start plus the time since. With 10 seconds played
// before, started at 100 and now 102.5, the result is 12.5, or 12 if the video lasts 12. Outside
// Playing it stands still at playedBefore_.
double VideoPlayer::currentPlaybackTime() const {
    if (state_ != VideoPlaybackState::Playing) return playedBefore_;
    double t = playedBefore_ + (RunLoop::main().now() - startedAt_);
    return duration_ > 0 ? std::min(t, duration_) : t;
}

// The new state is stored before the notification goes out, so observers read it; setting the same
// state again notifies no one.
void VideoPlayer::setState(VideoPlaybackState state) {
    if (state_ == state) return;
    state_ = state;
    NotificationCenter::defaultCenter().post(kPlaybackStateDidChangeNotification, this);
}

void VideoPlayer::play() {
    if (state_ == VideoPlaybackState::Playing) return;
    if (!decoder_) {
        if (source_.empty()) return;
        // Outcomes come on the loop, never inside the call.
        setState(VideoPlaybackState::Playing);
        std::weak_ptr<bool> alive = alive_;
        // The state is tested again when the loop gets here: a stop() in between withdraws the
        // error report.
        RunLoop::main().post([this, alive] {
            auto a = alive.lock();
            if (a && *a && state_ == VideoPlaybackState::Playing)
                finish(VideoFinishReason::PlaybackError, openError_);
        });
        return;
    }
    // Set before the state changes, because from then on currentPlaybackTime() counts from it,
    // also for observers of the change.
    startedAt_ = RunLoop::main().now();
    setState(VideoPlaybackState::Playing);
    present();
}

void VideoPlayer::pause() {
    if (!decoder_ || state_ != VideoPlaybackState::Playing) return;
    // Has to be read while the state is still Playing; afterwards currentPlaybackTime() returns
    // playedBefore_ itself and the elapsed part would be lost.
    playedBefore_ = currentPlaybackTime();
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    setState(VideoPlaybackState::Paused);
}

void VideoPlayer::stop() {
    if (!decoder_ && state_ == VideoPlaybackState::Stopped) return;
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    // Worked out before playedBefore_ is cleared; a player resting at the start is spared a
    // needless seek.
    bool moved = playedBefore_ != 0 || state_ == VideoPlaybackState::Playing;
    playedBefore_ = 0;
    if (decoder_ && moved) seekDecoder(0);
    setState(VideoPlaybackState::Stopped);
}

void VideoPlayer::setCurrentPlaybackTime(double seconds) {
    if (!decoder_) return;
    if (!(seconds > 0)) seconds = 0;  // NaN too
    if (duration_ > 0) seconds = std::min(seconds, duration_);
    // Both halves of the clock are set, so a playing video counts on from the target and a paused
    // one stands at it. With the timer cancelled, the next frame's callback to present() gets the
    // display going again.
    playedBefore_ = seconds;
    startedAt_ = RunLoop::main().now();
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    showSeekFrame_ = true;
    seekDecoder(seconds);
}

// Needs a decoder_. The generation, the emptied queue and the request change under one lock, so
// the thread sees them together; a frame it is decoding at that moment carries the old generation
// and is dropped.
void VideoPlayer::seekDecoder(double seconds) {
    {
        std::lock_guard<std::mutex> guard(decoder_->lock);
        ++decoder_->generation;
        decoder_->frames.clear();
        decoder_->seekRequested = true;
        decoder_->seekTo = seconds;
        decoder_->endReached = false;
        decoder_->error.clear();
    }
    decoder_->wake.notify_all();
}

ImagePtr VideoPlayer::currentFrame() const { return frameView_->image(); }

// Shows the latest frame that is due and arranges the next call. Run by play(), the timer and the
// decoder's callback, so it may find nothing to do.
void VideoPlayer::present() {
    if (!decoder_) return;
    double now = currentPlaybackTime();
    ImagePtr due;
    bool ended = false;
    std::string error;
    double nextAt = -1;
    double end = duration_;
    {
        std::lock_guard<std::mutex> guard(decoder_->lock);
        auto& q = decoder_->frames;
        while (!q.empty() && q.front().generation != decoder_->generation) q.pop_front();
        // Paused or stopped: a seek still shows the frame it went to.
        bool showFirst = state_ != VideoPlaybackState::Playing && showSeekFrame_;
        // Late frames are skipped, not shown in turn: with frames at 1.00, 1.04 and 1.08 and the
        // clock at 1.05, the one at 1.04 is shown and the timer goes to 1.08. The small tolerance
        // covers rounding when the timer fires right on a frame's time.
        while (!q.empty() && (q.front().seconds <= now + 1e-6 || showFirst)) {
            due = std::move(q.front().image);
            q.pop_front();
            showFirst = false;
        }
        if (!q.empty()) nextAt = q.front().seconds;
        // Reaching the end of decoding isn't enough; the frames still queued have to be shown
        // first.
        ended = q.empty() && decoder_->endReached;
        error = decoder_->error;
        // The video ends with its last picture when the stated duration is longer, say 10.0 rather
        // than 10.5 seconds. It never ends later than duration_, because the clock stops there and
        // would not reach a later end.
        if (ended && decoder_->lastFrameEnd > 0)
            end = duration_ > 0 ? std::min(duration_, decoder_->lastFrameEnd) : decoder_->lastFrameEnd;
    }
    // Frames taken from the queue made room, which the decoding thread may be waiting for.
    decoder_->wake.notify_all();
    if (due) {
        showSeekFrame_ = false;
        frameView_->setImage(due);
        ++framesShown_;
    }
    if (state_ != VideoPlaybackState::Playing) return;
    if (ended && !error.empty()) {
        finish(VideoFinishReason::PlaybackError, error);
        return;
    }
    if (ended) {
        // The last frame keeps its full time on screen: one at 9.96 with the end at 10.00 stays
        // until the timer brings this method back at 10.00.
        if (now + 1e-6 >= end) finish(VideoFinishReason::PlaybackEnded, {});
        else scheduleNext(end);
        return;
    }
    if (nextAt >= 0) scheduleNext(nextAt);
    // Otherwise the decoder is behind: its next frame calls present().
}

void VideoPlayer::scheduleNext(double mediaSeconds) {
    if (timer_) RunLoop::main().cancel(timer_);
    // Turns a time in the video into loop time, the reverse of currentPlaybackTime(): started at
    // 100 with 10 seconds played before, the frame at 10.04 is due at 100.04.
    double at = startedAt_ + (mediaSeconds - playedBefore_);
    std::weak_ptr<bool> alive = alive_;
    timer_ = RunLoop::main().postAt(at, [this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        // This timer has fired, so its number is cleared before present() sets a new one;
        // otherwise scheduleNext() would cancel a timer that is already spent.
        timer_ = 0;
        present();
    });
}

// Sends the finish notification first, with the state still Playing, and only then rewinds and
// stops. Observers may load another source or destroy the player during the notification, so the
// liveness flag is taken beforehand and tested before any member is touched again.
void VideoPlayer::finish(VideoFinishReason reason, const std::string& error) {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
    Json info = Json::object();
    info["reason"] = int(reason);
    if (reason == VideoFinishReason::PlaybackError) info["error"] = error;
    std::weak_ptr<bool> alive = alive_;
    NotificationCenter::defaultCenter().post(kPlaybackDidFinishNotification, this, info);
    auto a = alive.lock();
    if (!a || !*a) return;  // an observer replaced the source
    playedBefore_ = 0;
    if (decoder_) seekDecoder(0);
    setState(VideoPlaybackState::Stopped);
}

void VideoPlayer::setScalingMode(VideoScalingMode mode) {
    scalingMode_ = mode;
    switch (mode) {
        case VideoScalingMode::None: frameView_->setContentMode(ContentMode::Center); break;
        case VideoScalingMode::AspectFit: frameView_->setContentMode(ContentMode::ScaleAspectFit); break;
        case VideoScalingMode::AspectFill: frameView_->setContentMode(ContentMode::ScaleAspectFill); break;
        case VideoScalingMode::Fill: frameView_->setContentMode(ContentMode::ScaleToFill); break;
    }
}

// The view stays in its parent and is only moved to the front and resized, so the window's bounds
// are converted to the parent's coordinates: in a 320 x 480 window, a parent at (0, 100) gives the
// frame (0, -100, 320, 480). If there is no window to fill, nothing changes, the flag included.
void VideoPlayer::setFullscreen(bool fullscreen, bool animated) {
    if (fullscreen == fullscreen_) return;
    View* parent = view_->superview();
    Rect target;
    if (fullscreen) {
        View* root = view_->rootView();
        if (root == view_.get() || !parent) return;  // no window to fill
        frameBeforeFullscreen_ = view_->frame();
        parent->bringSubviewToFront(view_.get());
        target = parent->convertRectFromView(root->bounds(), root);
    } else {
        target = frameBeforeFullscreen_;
    }
    fullscreen_ = fullscreen;
    // The animation holds the view itself and not the player, so the block does not depend on the
    // player.
    auto view = view_;
    if (animated) animateWithDuration(0.3, [view, target] { view->setFrame(target); });
    else view_->setFrame(target);
}

}  // namespace phone
