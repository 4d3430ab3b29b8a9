#pragma once
// A movie player: one video file (or, as a streaming source, an http/https URL) decoded by
// libavformat/libavcodec on a thread of its own into RGBA frames, shown in the player's view on
// the main run loop's clock (virtual under test) by each frame's time stamp. The player posts
// two notifications on the default centre with itself as sender: a playback-state change, and
// the playback's end (at the last frame, or when the source cannot be read). Sound tracks are
// not played. Frames go no larger than 8192 a side: a source whose first frame is larger does
// not open; a later frame past it is skipped (one log line) and the frames after it play.
// Main thread only, except where a member says otherwise.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/foundation/RunLoop.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Image.h"

namespace phone {

class View;
class ImageView;

enum class VideoPlaybackState {
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Interrupted = 3,
    SeekingForward = 4,
    SeekingBackward = 5,
};

// How a frame fills the view: as it is (centred), fitted inside keeping its ratio, filling the
// view keeping its ratio (cut at the edges), or stretched to the view.
enum class VideoScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

enum class VideoSourceType { Unknown = 0, File = 1, Streaming = 2 };

// Why a playback ended (the "reason" of the finish notification's user info).
enum class VideoFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

class VideoPlayer {
public:
    // Posted after every change of playbackState(); no user info.
    static constexpr const char* kPlaybackStateDidChangeNotification = "VideoPlayerPlaybackStateDidChangeNotification";
    // Posted once per playback that ends by itself: user info {"reason": VideoFinishReason, and
    // "error": text for PlaybackError}. It is posted while the state is still Playing; the state
    // then becomes Stopped (its own notification) and the time goes back to 0. stop() posts none.
    static constexpr const char* kPlaybackDidFinishNotification = "VideoPlayerPlaybackDidFinishNotification";

    // A player without a source: every command does nothing until setContentURL.
    VideoPlayer();
    // Opens `source` at once as a file path (File) or an http/https URL (Streaming).
    VideoPlayer(const std::string& source, VideoSourceType type);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Replaces the source (a playing one stops without notifications). Opening reads the
    // container's header; a source that cannot be opened leaves isReadable() false, and
    // play() then ends the playback with a PlaybackError finish on the next pass of the loop.
    void setContentURL(const std::string& source, VideoSourceType type);
    const std::string& contentURL() const { return source_; }
    VideoSourceType movieSourceType() const { return sourceType_; }
    void setMovieSourceType(VideoSourceType type) { sourceType_ = type; }
    bool isReadable() const { return decoder_ != nullptr; }
    // Why the source could not be opened (empty when it could).
    const std::string& openError() const { return openError_; }

    // Seconds; 0 until a source is open.
    double duration() const { return duration_; }
    // The frames' size in pixels (0 x 0 until a source is open).
    Size naturalSize() const { return naturalSize_; }

    // Starts or continues from currentPlaybackTime().
    void play();
    // Keeps the time and the frame shown.
    void pause();
    // Back to the start; the last frame stays shown; no finish notification.
    void stop();
    VideoPlaybackState playbackState() const { return state_; }

    // Seconds into the video, on the run loop's clock while playing.
    double currentPlaybackTime() const;
    // Jumps to `seconds` (clamped to 0..duration); the first frame at or after it is shown next.
    void setCurrentPlaybackTime(double seconds);

    // The view the frames are drawn in (black, with the frame in an image view filling it).
    const std::shared_ptr<View>& view() const { return view_; }
    // A view behind the frame, filling the player's view.
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    // The frame on show now (nullptr before the first one is decoded).
    ImagePtr currentFrame() const;
    // How many frames have been shown since the source was set (tests, diagnostics).
    int64_t framesShown() const { return framesShown_; }

    VideoScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(VideoScalingMode mode);

    // Full screen: the view fills its window (its root view) and comes to the front; leaving
    // puts it back in the frame it had. Animated: the frame change runs as a 0.3 s animation.
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen, bool animated);

    // Work of the decoding thread, shared with it; implementation detail.
    struct Decoder;

private:
    void open();
    void closeDecoder();
    void setState(VideoPlaybackState state);
    // Shows the frames that are due, then waits for the next one (timer) or for the decoder.
    void present();
    void scheduleNext(double mediaSeconds);
    void finish(VideoFinishReason reason, const std::string& error);
    void seekDecoder(double seconds);

    std::string source_;
    VideoSourceType sourceType_ = VideoSourceType::Unknown;
    std::string openError_;
    double duration_ = 0;
    Size naturalSize_;
    VideoPlaybackState state_ = VideoPlaybackState::Stopped;
    double playedBefore_ = 0;  // media seconds before the current stretch of playing
    double startedAt_ = 0;     // clock time of the current stretch's start
    RunLoop::TimerId timer_ = 0;
    int64_t framesShown_ = 0;
    bool showSeekFrame_ = false;  // a seek while not playing shows the frame it reached
    VideoScalingMode scalingMode_ = VideoScalingMode::AspectFit;
    bool fullscreen_ = false;
    Rect frameBeforeFullscreen_;
    std::shared_ptr<View> view_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<ImageView> frameView_;
    std::shared_ptr<Decoder> decoder_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace phone
