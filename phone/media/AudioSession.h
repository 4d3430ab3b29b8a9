#pragma once
// phone::AudioSession: the app's audio session. There is one process-wide session; it records the
// category and active state it is given, is always available, and has no other audio playing
// unless a test says so. Interruptions (a call, an alarm) never come by themselves: a test or a
// host injects them with simulateInterruptionBegan / simulateInterruptionEnded.
//
// An interruption is delivered synchronously on the calling thread: at its beginning first the
// interruption notification (players pause while the audio is still theirs), then the delegate;
// at its end first the delegate (the audio comes back), then the notification.
//
// Other apps' audio: while the session is active in a category that does not mix, it is
// silenced; active with CategoryOptionDuckOthers, it plays on at a lower volume. Deactivating
// with SetActiveOptionNotifyOthersOnDeactivation lets it come back at once (otherAudioState()
// is Full again); without that option it stays ducked or silenced until someone deactivates
// with the option, as other apps wait to be told.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace phone {

class AudioSessionDelegate {
public:
    virtual ~AudioSessionDelegate() = default;
    virtual void beginInterruption() {}
    virtual void endInterruption() {}
};

class AudioSession {
public:
    static constexpr const char* kCategoryAmbient = "AudioSessionCategoryAmbient";
    static constexpr const char* kCategorySoloAmbient = "AudioSessionCategorySoloAmbient";
    static constexpr const char* kCategoryPlayback = "AudioSessionCategoryPlayback";
    static constexpr const char* kCategoryPlayAndRecord = "AudioSessionCategoryPlayAndRecord";
    // Posted with the session as object and {kInterruptionTypeKey: InterruptionType} as user info.
    static constexpr const char* kInterruptionNotification = "AudioSessionInterruptionNotification";
    static constexpr const char* kInterruptionTypeKey = "AudioSessionInterruptionTypeKey";
    enum InterruptionType : int64_t { InterruptionTypeEnded = 0, InterruptionTypeBegan = 1 };
    // Error domain and codes of the exceptions below.
    static constexpr const char* kErrorDomain = "phone.media";
    enum ErrorCode : int64_t { UnknownCategory = 1, Refused = 2 };
    // Category options, combinable with |.
    enum CategoryOptions : unsigned { CategoryOptionMixWithOthers = 1, CategoryOptionDuckOthers = 2 };
    // Options of setActive.
    enum SetActiveOptions : unsigned { SetActiveOptionNotifyOthersOnDeactivation = 1 };
    // How other apps' audio plays because of this session.
    enum class OtherAudioState { Full, Ducked, Silenced };

    static AudioSession& sharedInstance();

    // Throws phone::Exception (UnknownCategory, or Refused while refusals are switched on); the
    // category stays as it was then.
    void setCategory(const std::string& category);
    void setCategory(const std::string& category, unsigned options);
    std::string category() const;
    unsigned categoryOptions() const;
    // Every category accepted since the last reset, in order.
    std::vector<std::string> categoryHistory() const;
    // Throws phone::Exception (Refused) while activation is refused; the state stays as it was.
    void setActive(bool active);
    void setActive(bool active, unsigned options);
    bool isActive() const;
    OtherAudioState otherAudioState() const;
    // How many deactivations told other apps to come back.
    int othersNotified() const;
    // How many setActive calls were made, refused ones included.
    int activationRequests() const;
    bool isOtherAudioPlaying() const;
    // The output route ("Speaker"); empty means no output.
    std::string currentRoute() const;

    // Not retained; cleared by reset().
    void setDelegate(AudioSessionDelegate* delegate);
    AudioSessionDelegate* delegate() const;
    bool isInterrupted() const;

    // --- injection (tests and hosts) ---
    // A second begin while interrupted, or an end while not, is ignored.
    void simulateInterruptionBegan();
    void simulateInterruptionEnded();
    void setOtherAudioPlaying(bool playing);
    void setCurrentRoute(const std::string& route);
    void setRefusesActivation(bool refuses);
    void setRefusesCategory(bool refuses);
    // Back to a fresh session: solo-ambient, inactive, no delegate, nothing refused or recorded.
    void reset();

    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

private:
    AudioSession();
    void postInterruption(InterruptionType type);

    mutable std::mutex mutex_;
    std::string category_;
    unsigned options_ = 0;
    OtherAudioState others_ = OtherAudioState::Full;
    int othersNotified_ = 0;
    std::vector<std::string> history_;
    bool active_ = false;
    int activationRequests_ = 0;
    bool otherAudioPlaying_ = false;
    std::string route_;
    bool refusesActivation_ = false;
    bool refusesCategory_ = false;
    bool interrupted_ = false;
    AudioSessionDelegate* delegate_ = nullptr;
};

}  // namespace phone
