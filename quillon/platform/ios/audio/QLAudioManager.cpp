/*
 * Runs the process-wide audio manager: its creation, the audio session, a sound engine for effects
 * and a fixed set of long-audio channels, of which channel 0 is the background music. The manager
 * is made under one lock, either by the first caller or by a worker thread. The chosen mode
 * decides the session category and whether music may play, and is applied again after the
 * application returns to the foreground. Resigning and interruptions are tracked by separate
 * flags, so each return acts only when its matching departure was seen.
 */
#include "quillon/platform/ios/audio/QLAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "phone/foundation/Error.h"
#include "phone/ui/Application.h"
#include "quillon/platform/ios/audio/QLEngineThread.h"
#include "quillon/platform/ios/audio/QLSoundEngine.h"

namespace quillchime {

namespace {

// Recursive because initAsynchronously calls configure while already holding it.
std::recursive_mutex s_lock;
std::atomic<QCAudioManager*> s_shared{nullptr};
std::atomic<int> s_state{QCAudioManager::notInitialised};
int s_configuredMode = QCAudioManager::musicUnlessOtherAudio;
bool s_configured = false;
std::thread s_initialiser;
std::function<void(double)> s_retrySleep;

void retrySleep(double seconds) {
    // The function is copied under the lock and run outside it, so other threads are not held up
    // for the length of the wait.
    std::function<void(double)> sleep;
    {
        std::lock_guard<std::recursive_mutex> lock(s_lock);
        sleep = s_retrySleep;
    }
    if (sleep)
        sleep(seconds);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void joinInitialiser() {
    // The thread is moved out under the lock but joined without it: the worker needs the same lock
    // in createShared, and joining while holding it would deadlock.
    std::thread t;
    {
        std::lock_guard<std::recursive_mutex> lock(s_lock);
        t = std::move(s_initialiser);
    }
    if (t.joinable()) t.join();
}

}  // namespace

// --- the shared manager ---

QCAudioManager* QCAudioManager::createShared(bool fromWorker) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    // Checked under the lock, so when the worker and another thread both ask, the second gets the
    // manager the first one made.
    if (QCAudioManager* existing = s_shared.load()) return existing;
    auto* manager = new QCAudioManager(s_configured ? s_configuredMode : musicUnlessOtherAudio);
    // The pointer is stored before the state changes and the notification goes out, so whoever
    // reacts to either finds the manager already there.
    s_shared.store(manager);
    s_state.store(initialised);
    if (fromWorker)
        QCEngineThread::perform([] { phone::NotificationCenter::defaultCenter().post(kQCN_AudioManagerInitialised); });
    else
        phone::NotificationCenter::defaultCenter().post(kQCN_AudioManagerInitialised);
    return manager;
}

QCAudioManager* QCAudioManager::sharedManager() { return createShared(false); }

QCAudioManager* QCAudioManager::sharedManagerIfExists() { return s_shared.load(); }

int QCAudioManager::sharedManagerState() { return s_state.load(); }

void QCAudioManager::configure(int mode) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    s_configuredMode = mode;
    s_configured = true;
}

void QCAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    // A start that is under way or done makes this a no-op, and the mode passed in is then ignored
    // too.
    if (s_state.load() != notInitialised) return;
    s_state.store(initialising);
    // The mode is stored before the thread starts, since createShared reads it there.
    configure(mode);
    s_initialiser = std::thread([] { QCAsynchInitialiser().main(); });
}

void QCAsynchInitialiser::main() { QCAudioManager::createShared(true); }

void QCAudioManager::end() {
    // Joined first, so a manager still being built by the worker is in the shared pointer before
    // it is deleted.
    joinInitialiser();
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    // The pointer is cleared before the destructor runs, so sharedManagerIfExists returns null
    // during the tear-down.
    delete s_shared.exchange(nullptr);
}

void QCAudioManager::setRetrySleep(std::function<void(double)> sleep) {
    std::lock_guard<std::recursive_mutex> lock(s_lock);
    s_retrySleep = std::move(sleep);
}

// --- set-up and tear-down ---

QCAudioManager::QCAudioManager(int mode) {
    phone::AudioSession::sharedInstance().setDelegate(this);
    _mode = mode;
    setMode(mode);
    _soundEngine = std::make_shared<QCSoundEngine>();
    for (int i = 0; i < kChannelTotal; ++i) {
        auto source = std::make_unique<QCLongAudioSource>();
        source->setBackgroundMusic(i == 0);
        audioSourceChannels.push_back(std::move(source));
    }
    // Channel 0 alone reports to the manager, which is why the finish callback can treat its
    // source as the background music without looking at it.
    audioSourceChannels[0]->setDelegate(this);
    phone::NotificationCenter::defaultCenter().addObserver(
        kQCN_BadAlContext, [this](const phone::Notification&) { badAlContextHandler(); }, nullptr, this);
}

QCAudioManager::~QCAudioManager() {
    stopBackgroundMusic();
    // Drops what was registered with this as the owner: the bad-context observer and, if
    // setResignBehavior added them, the application ones. Their callbacks capture this.
    phone::NotificationCenter::defaultCenter().removeObserver(this);
    auto& session = phone::AudioSession::sharedInstance();
    // Another object may have become the delegate since, and is then left in place.
    if (session.delegate() == this) session.setDelegate(nullptr);
    audioSessionSetActive(false);
    // The players stream through the engine's context: they go before it does.
    audioSourceChannels.clear();
    _soundEngine.reset();
}

// --- the session ---

void QCAudioManager::setMode(int mode) {
    _mode = mode;
    switch (mode) {
        case ambientEffectsOnly:
            _audioSessionCategory = phone::AudioSession::kCategoryAmbient;
            _willPlayBackgroundMusic = false;
            break;
        case soloAmbientWithMusic:
            _audioSessionCategory = phone::AudioSession::kCategorySoloAmbient;
            _willPlayBackgroundMusic = true;
            break;
        case playback:
            _audioSessionCategory = phone::AudioSession::kCategoryPlayback;
            _willPlayBackgroundMusic = true;
            break;
        case playAndRecord:
            _audioSessionCategory = phone::AudioSession::kCategoryPlayAndRecord;
            _willPlayBackgroundMusic = true;
            break;
        default:
            // The remaining modes give way to other audio: if some is playing, the category is
            // ambient and music is held back; if not, solo ambient with music. The answer is taken
            // at the time of the call, so it can differ each time the application becomes active.
            if (isOtherAudioPlaying()) {
                _audioSessionCategory = phone::AudioSession::kCategoryAmbient;
                _willPlayBackgroundMusic = false;
            } else {
                _audioSessionCategory = phone::AudioSession::kCategorySoloAmbient;
                _willPlayBackgroundMusic = true;
            }
            break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool QCAudioManager::audioSessionSetActive(bool active) {
    try {
        phone::AudioSession::sharedInstance().setActive(active);
    } catch (const phone::Exception&) {
        return false;
    }
    // Reached only on success, so after a refusal the field keeps the last state that took effect.
    _audioSessionActive = active;
    return true;
}

bool QCAudioManager::audioSessionSetCategory(const std::string& category) {
    try {
        phone::AudioSession::sharedInstance().setCategory(category);
    } catch (const phone::Exception&) {
        return false;
    }
    return true;
}

bool QCAudioManager::isOtherAudioPlaying() const { return phone::AudioSession::sharedInstance().isOtherAudioPlaying(); }

// An empty route is what counts as muted here.
bool QCAudioManager::isDeviceMuted() const { return phone::AudioSession::sharedInstance().currentRoute().empty(); }

// --- channels and background music ---

QCLongAudioSource* QCAudioManager::audioSourceForChannel(int index) const {
    return index >= 0 && index < static_cast<int>(audioSourceChannels.size()) ? audioSourceChannels[index].get()
                                                                                : nullptr;
}

QCLongAudioSource* QCAudioManager::audioSourceLoad(const std::string& fileName, int index) {
    // An index outside the channels gives null: nothing is loaded and the caller gets null back.
    QCLongAudioSource* source = audioSourceForChannel(index);
    if (source) source->load(fileName);
    return source;
}

void QCAudioManager::preloadBackgroundMusic(const std::string& fileName) { backgroundMusic()->load(fileName); }

void QCAudioManager::playBackgroundMusic(const std::string& fileName, bool loop) {
    QCLongAudioSource* music = backgroundMusic();
    music->load(fileName);
    music->setNumberOfLoops(loop ? -1 : 0);
    if (_willPlayBackgroundMusic && !_mute)
        music->play();
    else if (music->isPlaying())
        music->pause();  // loading the file already loaded restarted it; it must not play now
}

void QCAudioManager::stopBackgroundMusic() { backgroundMusic()->stop(); }

void QCAudioManager::pauseBackgroundMusic() { backgroundMusic()->pause(); }

void QCAudioManager::resumeBackgroundMusic() {
    // Needs a paused source, so a track that was stopped is not started by this.
    if (_willPlayBackgroundMusic && !_mute && backgroundMusic()->paused()) backgroundMusic()->resume();
}

void QCAudioManager::rewindBackgroundMusic() { backgroundMusic()->rewind(); }

bool QCAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic()->isPlaying(); }

void QCAudioManager::setBackgroundMusicCompletionListener(void* listener, Selector selector) {
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = std::move(selector);
}

void QCAudioManager::qcAudioSourceDidFinishPlaying(QCLongAudioSource&) {
    if (backgroundMusicCompletionSelector) backgroundMusicCompletionSelector(backgroundMusicCompletionListener);
}

// --- switches ---

void QCAudioManager::setMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    _soundEngine->setMute(mute);
    for (auto& c : audioSourceChannels) c->setMute(mute);
}

void QCAudioManager::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    _soundEngine->setEnabled(enabled);
    for (auto& c : audioSourceChannels) c->setEnabled(enabled);
}

// --- the application ---

void QCAudioManager::setResignBehavior(int behavior, bool autoHandle) {
    _resignBehavior = behavior;
    // The behaviour is updated on every call, but the observers are added at most once, since a
    // second set would run each handler twice. Passing false later does not remove them.
    if (!autoHandle || _isObservingAppEvents) return;
    auto& center = phone::NotificationCenter::defaultCenter();
    center.addObserver(
        phone::Application::kWillResignActiveNotification,
        [this](const phone::Notification&) { applicationWillResignActive(); }, nullptr, this);
    center.addObserver(
        phone::Application::kDidBecomeActiveNotification,
        [this](const phone::Notification&) { applicationDidBecomeActive(); }, nullptr, this);
    center.addObserver(
        phone::Application::kWillTerminateNotification,
        [this](const phone::Notification&) { applicationWillTerminate(); }, nullptr, this);
    _isObservingAppEvents = true;
}

void QCAudioManager::applicationWillResignActive() {
    _resigned = true;
    // Lasts until applicationDidBecomeActive calls setMode, which sets the mode's own category
    // again.
    audioSessionSetCategory(phone::AudioSession::kCategoryAmbient);
    switch (_resignBehavior) {
        case stopAndResume:
            for (auto& c : audioSourceChannels) {
                if (c->isPlaying()) {
                    // Marks the channels to restart. With channel 0 playing at 12.5 seconds and
                    // channel 1 idle, channel 0 alone is marked, and on return it seeks to 12.5
                    // and plays. The position is read before the stop below, which could lose it.
                    c->systemPaused = true;
                    c->systemPauseLocation = c->audioSourcePlayer()->currentTime();
                } else {
                    c->systemPaused = false;
                }
                c->stop();
            }
            break;
        case stopAll:
            for (auto& c : audioSourceChannels) c->stop();
            break;
        default:
            break;
    }
}

void QCAudioManager::applicationDidBecomeActive() {
    // An activation without an earlier resign, such as one at launch, must not reset the category
    // or restart channels.
    if (!_resigned) return;
    _resigned = false;
    setMode(_mode);
    // Tested after setMode, which may just have turned music off because another application
    // started playing; in that case no channel is restarted.
    if (_resignBehavior != stopAndResume || !_willPlayBackgroundMusic) return;
    for (auto& c : audioSourceChannels) {
        if (!c->systemPaused) continue;
        // The restart below goes straight to the player and not through the source, so the
        // source's own flags are cleared by hand to match.
        c->_stopped = false;
        c->_paused = false;
        if (QCAudioPlayer* player = c->audioSourcePlayer()) {
            player->setCurrentTime(c->systemPauseLocation);
            player->play();
        }
        c->systemPaused = false;
    }
}

void QCAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

// --- interruptions ---

void QCAudioManager::beginInterruption() { audioSessionInterrupted(); }

void QCAudioManager::endInterruption() { audioSessionResumed(); }

void QCAudioManager::audioSessionInterrupted() {
    // Repeated begin events are ignored until audioSessionResumed clears the flag.
    if (_interrupted) return;
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void QCAudioManager::audioSessionResumed() {
    if (!_interrupted) return;
    _interrupted = false;
    bool active = audioSessionSetActive(true);
    // One attempt above plus up to ten here, half a second apart, so a session that keeps refusing
    // holds the calling thread for about 5 seconds. The context is restored below whatever the
    // outcome.
    for (int retry = 0; retry < 10 && !active; ++retry) {
        retrySleep(0.5);
        active = audioSessionSetActive(true);
    }
    // A context that is already current is left alone, and an engine without one leaves nothing to
    // restore.
    if (!alcGetCurrentContext() && _soundEngine->openALContext()) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(_soundEngine->openALContext()));
        // Reading the error clears it, so a later check does not pick up one left from before.
        alGetError();
    }
}

void QCAudioManager::badAlContextHandler() {
    // A bad-context report during an interruption with no context current is taken as a sign that
    // audio is wanted again, and resumes without waiting for endInterruption. If that arrives
    // later, the cleared flag makes it a no-op.
    if (_interrupted && !alcGetCurrentContext()) audioSessionResumed();
}

}  // namespace quillchime
