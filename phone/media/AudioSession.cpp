/*
 * Keeps the state of the one audio session in memory and works out from it how other apps' audio
 * would sound; it drives no audio device. One mutex guards all the fields, and the getters return
 * copies taken under it. Setters check their refusal switch before they change the state, so a
 * throw leaves category and activity as they were. Interruptions change the state under the lock
 * but are announced after it is released, because observers and delegates may call back into the
 * session.
 */
#include "phone/media/AudioSession.h"

#include "phone/foundation/Error.h"
#include "phone/foundation/NotificationCenter.h"

namespace phone {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

AudioSession::AudioSession() { reset(); }

// Also the constructor's only step, so a new session and a reset one are the same. An interruption
// under way is dropped silently: neither the delegate nor the observers hear of an end.
void AudioSession::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    category_ = kCategorySoloAmbient;
    options_ = 0;
    others_ = OtherAudioState::Full;
    othersNotified_ = 0;
    history_.clear();
    active_ = false;
    activationRequests_ = 0;
    otherAudioPlaying_ = false;
    route_ = "Speaker";
    refusesActivation_ = false;
    refusesCategory_ = false;
    interrupted_ = false;
    delegate_ = nullptr;
}

void AudioSession::setCategory(const std::string& category) { setCategory(category, 0); }

void AudioSession::setCategory(const std::string& category, unsigned options) {
    // The name is checked before the refusal switch, so an unknown category gives UnknownCategory
    // even while refusals are on.
    if (category != kCategoryAmbient && category != kCategorySoloAmbient && category != kCategoryPlayback &&
        category != kCategoryPlayAndRecord)
        throw Exception(kErrorDomain, UnknownCategory, "Unknown audio session category: " + category);
    std::lock_guard<std::mutex> lock(mutex_);
    if (refusesCategory_) throw Exception(kErrorDomain, Refused, "The audio session refused the category");
    category_ = category;
    options_ = options;
    // Reached only by accepted categories. Setting the same one twice records it twice.
    history_.push_back(category);
}

unsigned AudioSession::categoryOptions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return options_;
}

AudioSession::OtherAudioState AudioSession::otherAudioState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return others_;
}

int AudioSession::othersNotified() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return othersNotified_;
}

std::string AudioSession::category() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return category_;
}

std::vector<std::string> AudioSession::categoryHistory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return history_;
}

void AudioSession::setActive(bool active) { setActive(active, 0); }

void AudioSession::setActive(bool active, unsigned options) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted ahead of the refusal check, since the throw would skip it.
    ++activationRequests_;
    // Refusal covers both directions: setActive(false) throws too, and active_ keeps its value.
    if (refusesActivation_) throw Exception(kErrorDomain, Refused, "The audio session refused to change its state");
    active_ = active;
    if (active) {
        bool mixes = category_ == kCategoryAmbient || (options_ & (CategoryOptionMixWithOthers | CategoryOptionDuckOthers));
        // Ducking is tested first, so it wins over mixing: both options together give Ducked.
        // Playback without options gives Silenced, Ambient without options gives Full. The result
        // is fixed here, from the category and options in force at activation.
        others_ = (options_ & CategoryOptionDuckOthers) ? OtherAudioState::Ducked
                  : mixes                               ? OtherAudioState::Full
                                                        : OtherAudioState::Silenced;
    } else if (options & SetActiveOptionNotifyOthersOnDeactivation) {
        others_ = OtherAudioState::Full;
        // Counts each accepted deactivation with the option, even if the session was already
        // inactive.
        ++othersNotified_;
    }
}

bool AudioSession::isActive() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

int AudioSession::activationRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return activationRequests_;
}

bool AudioSession::isOtherAudioPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return otherAudioPlaying_;
}

std::string AudioSession::currentRoute() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return route_;
}

void AudioSession::setDelegate(AudioSessionDelegate* delegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = delegate;
}

AudioSessionDelegate* AudioSession::delegate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return delegate_;
}

bool AudioSession::isInterrupted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return interrupted_;
}

// Call it without holding mutex_: observers may use the session's methods, and the mutex is not
// recursive. The type travels as an integer, 1 for began and 0 for ended.
void AudioSession::postInterruption(InterruptionType type) {
    NotificationCenter::defaultCenter().post(kInterruptionNotification, this,
                                             Json{{kInterruptionTypeKey, static_cast<int64_t>(type)}});
}

void AudioSession::simulateInterruptionBegan() {
    AudioSessionDelegate* delegate;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (interrupted_) return;
        interrupted_ = true;
        // The system takes the audio away: the session is no longer active.
        active_ = false;
        // Copied under the lock and called after the notification, so this delegate must live
        // until both deliveries are done, even if an observer sets another one.
        delegate = delegate_;
    }
    postInterruption(InterruptionTypeBegan);
    if (delegate) delegate->beginInterruption();
}

void AudioSession::simulateInterruptionEnded() {
    AudioSessionDelegate* delegate;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!interrupted_) return;
        // active_ stays false: whoever wants the audio back calls setActive(true), for instance
        // from endInterruption().
        interrupted_ = false;
        delegate = delegate_;
    }
    if (delegate) delegate->endInterruption();
    postInterruption(InterruptionTypeEnded);
}

void AudioSession::setOtherAudioPlaying(bool playing) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only recorded for isOtherAudioPlaying(); setActive() does not look at it.
    otherAudioPlaying_ = playing;
}

void AudioSession::setCurrentRoute(const std::string& route) {
    std::lock_guard<std::mutex> lock(mutex_);
    route_ = route;
}

void AudioSession::setRefusesActivation(bool refuses) {
    std::lock_guard<std::mutex> lock(mutex_);
    refusesActivation_ = refuses;
}

void AudioSession::setRefusesCategory(bool refuses) {
    std::lock_guard<std::mutex> lock(mutex_);
    refusesCategory_ = refuses;
}

}  // namespace phone
