#pragma once
// UIVideoViewWrapperIos: the phone side of the engine's video player. It owns one
// phone::VideoPlayer whose view lies over the GL view (the Director's GL view's EAGL view),
// forwards the owner's commands to it and turns the player's two notifications into the four
// playback events. Engine thread only.
#include <memory>
#include <string>

#include "quillon/base/QLMacros.h"

namespace phone {
class VideoPlayer;
struct Notification;
}

NS_QL_BEGIN

// What the wrapper needs of its owner: the playback events, by number. The owner outlives the
// wrapper or destroys it first.
class VideoPlaybackEventReceiver {
public:
    enum EventType { PLAYING = 0, PAUSED = 1, STOPPED = 2, COMPLETED = 3 };
    virtual ~VideoPlaybackEventReceiver() = default;
    virtual void onPlaybackEvent(int event) = 0;
};

class UIVideoViewWrapperIos {
public:
    // Source kinds of setURL.
    static constexpr int kSourceFile = 0;
    static constexpr int kSourceURL = 1;

    explicit UIVideoViewWrapperIos(VideoPlaybackEventReceiver* owner);
    ~UIVideoViewWrapperIos();
    UIVideoViewWrapperIos(const UIVideoViewWrapperIos&) = delete;
    UIVideoViewWrapperIos& operator=(const UIVideoViewWrapperIos&) = delete;

    // Replaces the player (the old one stops quietly: none of its events reach the owner).
    // Kind 1: `url` is an http or https stream; any other kind: a file path. Playback does not
    // start, and the stored frame is applied only by play() and setFrame().
    void setURL(int videoSource, const std::string& url);
    void setFrame(int left, int top, int width, int height);
    void setVisible(bool visible);
    void setFullScreenEnabled(bool enabled);
    bool isFullScreenEnabled() const;
    void setKeepRatioEnabled(bool enabled);
    bool isKeepRatioEnabled() const { return _keepRatioEnabled; }
    void play();
    void pause();
    // Plays again only when paused.
    void resume();
    void stop();
    void seekTo(float seconds);

    const std::shared_ptr<phone::VideoPlayer>& moviePlayer() const { return _moviePlayer; }
    void setMoviePlayer(std::shared_ptr<phone::VideoPlayer> player) { _moviePlayer = std::move(player); }

private:
    void releasePlayer();
    void videoFinished(const phone::Notification& notification);
    void playStateChange();

    int _left = 0, _top = 0, _width = 0, _height = 0;
    bool _keepRatioEnabled = false;
    VideoPlaybackEventReceiver* _videoPlayer;
    std::shared_ptr<phone::VideoPlayer> _moviePlayer;
};

NS_QL_END
