/*
 * Plays one video at a time in a native view over the GL view and reports its progress to the
 * owner. setURL drops the old player, builds and attaches a new one, then subscribes to its
 * notifications; the playback commands do nothing until that has happened. Frame and keep-ratio
 * setting are stored here and so carry over from one player to the next. Events travel the other
 * way: a notification arrives, the player's state is read, and the owner receives an event number.
 */
#include "quillon/platform/ios/UIVideoViewWrapperIos.h"

#include "phone/foundation/NotificationCenter.h"
#include "phone/media/VideoPlayer.h"
#include "phone/ui/View.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"

NS_QL_BEGIN

namespace {

QLEAGLView* videoViewWrapperEAGLView() {
    Director* director = Director::getInstanceIfExists();
    GLView* glView = director ? director->getOpenGLView() : nullptr;
    return glView ? static_cast<QLEAGLView*>(glView->getEAGLView()) : nullptr;
}

}  // namespace

UIVideoViewWrapperIos::UIVideoViewWrapperIos(VideoPlaybackEventReceiver* owner) : _videoPlayer(owner) {}

// The player goes while _videoPlayer is still set; it is the removal of the observers in
// releasePlayer that keeps stop() from reporting to the owner.
UIVideoViewWrapperIos::~UIVideoViewWrapperIos() {
    releasePlayer();
    _videoPlayer = nullptr;
}

// Does nothing without a player, so setURL can call it the first time too. The observers were
// registered with this object as their key, so one removeObserver call drops both, and the lambdas
// holding a raw pointer to the wrapper go with them.
void UIVideoViewWrapperIos::releasePlayer() {
    if (!_moviePlayer) return;
    // Observers go first, so the old player's last notifications never reach the owner.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
    _moviePlayer->stop();
    // The view tree shares ownership of the view, so dropping the player alone could leave its
    // last picture on screen.
    _moviePlayer->view()->removeFromSuperview();
    _moviePlayer.reset();
}

void UIVideoViewWrapperIos::setURL(int videoSource, const std::string& url) {
    releasePlayer();
    if (videoSource == kSourceURL)
        _moviePlayer = std::make_shared<phone::VideoPlayer>(url, phone::VideoSourceType::Streaming);
    else
        _moviePlayer = std::make_shared<phone::VideoPlayer>(url, phone::VideoSourceType::File);
    auto view = _moviePlayer->view();
    view->setUserInteractionEnabled(true);
    view->setBackgroundColor(phone::Color::clear());
    _moviePlayer->backgroundView()->setBackgroundColor(phone::Color::clear());
    // Reaches the subviews present at this moment; one added later keeps its own background.
    for (const auto& sub : view->subviews()) sub->setBackgroundColor(phone::Color::clear());
    // A fresh player knows nothing of an earlier setKeepRatioEnabled, so the stored choice is
    // applied again.
    _moviePlayer->setScalingMode(_keepRatioEnabled ? phone::VideoScalingMode::AspectFit : phone::VideoScalingMode::Fill);
    if (QLEAGLView* eagl = videoViewWrapperEAGLView()) eagl->addSubview(view);

    // Subscribing comes last, so nothing done during the setup above is reported. Passing the
    // player as the sender limits both observers to this player's notifications.
    auto& center = phone::NotificationCenter::defaultCenter();
    center.addObserver(phone::VideoPlayer::kPlaybackDidFinishNotification,
                       [this](const phone::Notification& n) { videoFinished(n); }, _moviePlayer.get(), this);
    center.addObserver(phone::VideoPlayer::kPlaybackStateDidChangeNotification,
                       [this](const phone::Notification&) { playStateChange(); }, _moviePlayer.get(), this);
}

// The numbers are kept even without a player, and play() applies them later: setFrame(0, 0, 320,
// 180) before setURL takes effect at the first play().
void UIVideoViewWrapperIos::setFrame(int left, int top, int width, int height) {
    _left = left;
    _top = top;
    _width = width;
    _height = height;
    if (_moviePlayer) _moviePlayer->view()->setFrame(phone::Rect(left, top, width, height));
}

// Visibility is not stored, unlike the frame: a call without a player is lost, and a player made
// later does not inherit it. The same holds for full screen.
void UIVideoViewWrapperIos::setVisible(bool visible) {
    if (_moviePlayer) _moviePlayer->view()->setHidden(!visible);
}

void UIVideoViewWrapperIos::setFullScreenEnabled(bool enabled) {
    if (_moviePlayer) _moviePlayer->setFullscreen(enabled, true);
}

bool UIVideoViewWrapperIos::isFullScreenEnabled() const { return _moviePlayer && _moviePlayer->isFullscreen(); }

void UIVideoViewWrapperIos::setKeepRatioEnabled(bool enabled) {
    _keepRatioEnabled = enabled;
    if (_moviePlayer)
        _moviePlayer->setScalingMode(enabled ? phone::VideoScalingMode::AspectFit : phone::VideoScalingMode::Fill);
}

void UIVideoViewWrapperIos::play() {
    if (!_moviePlayer) return;
    _moviePlayer->view()->setFrame(phone::Rect(_left, _top, _width, _height));
    _moviePlayer->play();
}

void UIVideoViewWrapperIos::pause() {
    if (_moviePlayer) _moviePlayer->pause();
}

// After stop() the state is not Paused, so this does nothing and play() is needed.
void UIVideoViewWrapperIos::resume() {
    if (_moviePlayer && _moviePlayer->playbackState() == phone::VideoPlaybackState::Paused) _moviePlayer->play();
}

void UIVideoViewWrapperIos::stop() {
    if (_moviePlayer) _moviePlayer->stop();
}

void UIVideoViewWrapperIos::seekTo(float seconds) {
    if (_moviePlayer) _moviePlayer->setCurrentPlaybackTime(seconds);
}

// A finish notification for a player in the Stopped state is ignored, since playStateChange
// reports that case as STOPPED; the owner thus does not take a stop for a video played to its end.
void UIVideoViewWrapperIos::videoFinished(const phone::Notification&) {
    if (_videoPlayer && _moviePlayer && _moviePlayer->playbackState() != phone::VideoPlaybackState::Stopped)
        _videoPlayer->onPlaybackEvent(VideoPlaybackEventReceiver::COMPLETED);
}

// The notification carries no state into this method; the state is read from the player on
// arrival, so the owner hears what holds now.
void UIVideoViewWrapperIos::playStateChange() {
    if (!_videoPlayer || !_moviePlayer) return;
    switch (_moviePlayer->playbackState()) {
        case phone::VideoPlaybackState::Stopped: _videoPlayer->onPlaybackEvent(VideoPlaybackEventReceiver::STOPPED); break;
        case phone::VideoPlaybackState::Playing: _videoPlayer->onPlaybackEvent(VideoPlaybackEventReceiver::PLAYING); break;
        case phone::VideoPlaybackState::Paused: _videoPlayer->onPlaybackEvent(VideoPlaybackEventReceiver::PAUSED); break;
        default: break;  // interrupted and seeking report nothing
    }
}

NS_QL_END
