/*
 * Passes location fixes from one shared feed to the managers, and from each manager to its
 * delegate. The feed holds weak references to the managers' states; a fix, whether delivered
 * directly or by a replay timer, is checked against each state at once, and the delegate call is
 * posted to the main run loop. Start and stop change a number in the state, and a posted call runs
 * only if that number still matches. A replay also drives the feed's clock, so that clockNow()
 * keeps pace with the timestamps it hands out.
 */
#include "phone/sensors/LocationManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "phone/foundation/NotificationCenter.h"
#include "phone/sensors/GpxTrack.h"

namespace phone {

namespace location_manager {
// The application's notifications (phone/ui's Application posts them; sensors sit below ui).
constexpr const char* kDidEnterBackground = "ApplicationDidEnterBackgroundNotification";
constexpr const char* kWillEnterForeground = "ApplicationWillEnterForegroundNotification";

bool authorised(AuthorizationStatus s) {
    return s == AuthorizationStatus::AuthorizedAlways || s == AuthorizationStatus::AuthorizedWhenInUse;
}
}  // namespace location_manager

// Kept apart from the manager so that the feed and posted calls can hold it weakly and outlive the
// manager. A null owner means the manager is gone, even while somebody still has the state locked.
struct LocationManager::State {
    LocationManager* owner = nullptr;
    LocationManagerDelegate* delegate = nullptr;
    double distanceFilter = kDistanceFilterNone;
    double desiredAccuracy = kAccuracyBest;
    bool pausesAutomatically = true;
    bool allowsBackground = false;
    bool updating = false;
    bool inBackground = false;
    uint64_t generation = 0;  // bumped by start and stop: posted fixes of an older one are dropped
    std::optional<Location> lastDelivered;
    std::vector<ObserverToken> observers;

    void removeObservers() {
        for (auto& t : observers) NotificationCenter::defaultCenter().removeObserver(t);
        observers.clear();
    }
};

LocationManager::LocationManager() : state_(std::make_shared<State>()) {
    state_->owner = this;
    LocationFeed::shared().attach(state_);
}

LocationManager::~LocationManager() {
    // The observers go first, then owner is cleared, so that code holding the state for a moment
    // longer finds no manager to call.
    state_->removeObservers();
    state_->owner = nullptr;
    state_->updating = false;
}

bool LocationManager::locationServicesEnabled() { return LocationFeed::shared().servicesEnabled(); }
AuthorizationStatus LocationManager::authorizationStatus() { return LocationFeed::shared().authorizationStatus(); }
Date LocationManager::clockNow() { return LocationFeed::shared().clockNow(); }

namespace {
std::string& locationManagerApiKey() {
    static std::string key;
    return key;
}
}  // namespace
void LocationManager::setApiKey(const std::string& key) { locationManagerApiKey() = key; }
const std::string& LocationManager::apiKey() { return locationManagerApiKey(); }

void LocationManager::requestWhenInUseAuthorization() { requestAuthorization(AuthorizationStatus::AuthorizedWhenInUse); }
void LocationManager::requestAlwaysAuthorization() { requestAuthorization(AuthorizationStatus::AuthorizedAlways); }

void LocationManager::requestAuthorization(AuthorizationStatus wanted) {
    LocationFeed& feed = LocationFeed::shared();
    // Only the first decision prompts; once the status is settled, further requests do nothing.
    if (feed.authorizationStatus() != AuthorizationStatus::NotDetermined) return;
    // The prompt answers later, on the run loop, as the user's tap would.
    RunLoop::main().post([wanted] {
        LocationFeed& f = LocationFeed::shared();
        // Checked again because two requests may both be queued while the status is open; the
        // first to run settles it.
        if (f.authorizationStatus() != AuthorizationStatus::NotDetermined) return;
        // With an answer of "always", a request for "when in use" ends as "when in use"; with an
        // answer of "when in use", a request for "always" also ends there. A refusal passes
        // through unchanged.
        AuthorizationStatus answer = f.authorizationAnswer();
        // A user asked for "always" may grant only "when in use", never more than was asked.
        if (answer == AuthorizationStatus::AuthorizedAlways || answer == AuthorizationStatus::AuthorizedWhenInUse)
            answer = wanted == AuthorizationStatus::AuthorizedAlways ? answer : wanted;
        f.setAuthorizationStatus(answer);
    });
}

void LocationManager::setDelegate(LocationManagerDelegate* delegate) { state_->delegate = delegate; }
LocationManagerDelegate* LocationManager::delegate() const { return state_->delegate; }
double LocationManager::distanceFilter() const { return state_->distanceFilter; }
void LocationManager::setDistanceFilter(double metres) { state_->distanceFilter = metres; }
double LocationManager::desiredAccuracy() const { return state_->desiredAccuracy; }
void LocationManager::setDesiredAccuracy(double metres) { state_->desiredAccuracy = metres; }
bool LocationManager::pausesLocationUpdatesAutomatically() const { return state_->pausesAutomatically; }
void LocationManager::setPausesLocationUpdatesAutomatically(bool pauses) { state_->pausesAutomatically = pauses; }
bool LocationManager::allowsBackgroundLocationUpdates() const { return state_->allowsBackground; }
void LocationManager::setAllowsBackgroundLocationUpdates(bool allows) { state_->allowsBackground = allows; }

void LocationManager::startUpdatingLocation() {
    State& s = *state_;
    // Starting again also counts as a new run: calls posted for the run before are dropped.
    ++s.generation;
    s.updating = true;
    // Without a last fix the distance filter has nothing to compare with, so the first fix of a
    // run passes it. location() is empty until then.
    s.lastDelivered.reset();
    // A second start without a stop finds the observers in place and must not register them twice.
    if (s.observers.empty()) {
        // The handlers hold the state weakly, so being registered does not keep it alive.
        std::weak_ptr<State> weak = state_;
        auto& nc = NotificationCenter::defaultCenter();
        s.observers.push_back(nc.addObserver(location_manager::kDidEnterBackground, [weak](const Notification&) {
            if (auto st = weak.lock()) st->inBackground = true;
        }));
        s.observers.push_back(nc.addObserver(location_manager::kWillEnterForeground, [weak](const Notification&) {
            if (auto st = weak.lock()) st->inBackground = false;
        }));
    }
    LocationFeed& feed = LocationFeed::shared();
    if (!feed.servicesEnabled() || !location_manager::authorised(feed.authorizationStatus())) {
        // While the user has not decided, this is no error. The manager stays updating, so fixes
        // begin to arrive once access is granted, without another start.
        if (feed.authorizationStatus() == AuthorizationStatus::NotDetermined && feed.servicesEnabled()) return;
        std::weak_ptr<State> weak = state_;
        uint64_t gen = s.generation;
        RunLoop::main().post([weak, gen] {
            auto st = weak.lock();
            // Everything is tested when the call runs, since the manager may have been stopped,
            // restarted, destroyed or left without a delegate since it was posted.
            if (!st || !st->owner || !st->updating || st->generation != gen || !st->delegate) return;
            st->delegate->didFailWithError(*st->owner, Error(LocationError::kDomain, LocationError::Denied,
                                                             "access to the location was refused"));
        });
    }
}

void LocationManager::stopUpdatingLocation() {
    // Makes fixes and errors already queued stale, so the delegate hears neither after a stop.
    ++state_->generation;
    state_->updating = false;
    state_->removeObservers();
}

bool LocationManager::isUpdating() const { return state_->updating; }
std::optional<Location> LocationManager::location() const { return state_->lastDelivered; }

// ---------------------------------------------------------------------------------------------

LocationFeed& LocationFeed::shared() {
    static LocationFeed feed;
    return feed;
}

void LocationFeed::setServicesEnabled(bool enabled) { servicesEnabled_ = enabled; }
bool LocationFeed::servicesEnabled() const { return servicesEnabled_; }

void LocationFeed::setAuthorizationStatus(AuthorizationStatus status) {
    // Setting the same status again tells the delegates nothing.
    if (status == status_) return;
    status_ = status;
    notifyAuthorizationChanged();
}

AuthorizationStatus LocationFeed::authorizationStatus() const { return status_; }

void LocationFeed::setAuthorizationAnswer(AuthorizationStatus answer) { answer_ = answer; }
AuthorizationStatus LocationFeed::authorizationAnswer() const { return answer_; }

void LocationFeed::attach(const std::weak_ptr<LocationManager::State>& state) {
    // Entries of destroyed managers are swept out whenever a new one attaches, which keeps the
    // list from growing for good.
    managers_.erase(std::remove_if(managers_.begin(), managers_.end(),
                                   [](const std::weak_ptr<LocationManager::State>& w) { return w.expired(); }),
                    managers_.end());
    managers_.push_back(state);
}

template <class Fn>
void LocationFeed::forEachManager(Fn fn) {
    // Walks a copy, so that a manager created from within fn can attach without upsetting the
    // loop.
    auto copy = managers_;
    for (auto& w : copy)
        if (auto st = w.lock())
            if (st->owner) fn(st);
}

void LocationFeed::notifyAuthorizationChanged() {
    // The value is captured, so two quick changes each report their own status and not the latest
    // one twice.
    AuthorizationStatus status = status_;
    forEachManager([status](const std::shared_ptr<LocationManager::State>& st) {
        std::weak_ptr<LocationManager::State> weak = st;
        RunLoop::main().post([weak, status] {
            auto s = weak.lock();
            if (s && s->owner && s->delegate) s->delegate->didChangeAuthorization(*s->owner, status);
        });
    });
}

// Without enabled services and permission a fix is dropped for all managers; it is not kept for
// later.
void LocationFeed::deliver(const Location& fix) {
    if (!servicesEnabled_ || !location_manager::authorised(status_)) return;
    forEachManager([&fix](const std::shared_ptr<LocationManager::State>& st) {
        if (!st->updating) return;
        if (st->inBackground && !st->allowsBackground) return;
        // Distance counts from the last fix that passed, not from the last one seen. With a filter
        // of 10 m and steps of 6 m in a straight line, the fix at 6 m is dropped and the one at 12
        // m passes.
        if (st->distanceFilter > 0 && st->lastDelivered &&
            st->lastDelivered->distanceFromLocation(fix) < st->distanceFilter) {
            return;
        }
        // Set before the call is posted, so location() already gives this fix, and the next one is
        // filtered against it, before the delegate hears of it.
        st->lastDelivered = fix;
        std::weak_ptr<LocationManager::State> weak = st;
        uint64_t gen = st->generation;
        RunLoop::main().post([weak, gen, fix] {
            auto s = weak.lock();
            if (!s || !s->owner || !s->updating || s->generation != gen || !s->delegate) return;
            s->delegate->didUpdateLocations(*s->owner, {fix});
        });
    });
}

void LocationFeed::deliverError(const Error& error) {
    // Unlike a fix, an error is not held back by permission, background or distance; the manager
    // only has to be updating.
    forEachManager([&error](const std::shared_ptr<LocationManager::State>& st) {
        if (!st->updating) return;
        std::weak_ptr<LocationManager::State> weak = st;
        uint64_t gen = st->generation;
        RunLoop::main().post([weak, gen, error] {
            auto s = weak.lock();
            if (!s || !s->owner || !s->updating || s->generation != gen || !s->delegate) return;
            s->delegate->didFailWithError(*s->owner, error);
        });
    });
}

void LocationFeed::replay(const std::vector<Location>& track, double rate, std::function<void()> finished) {
    stopReplay();
    if (track.empty()) {
        if (finished) RunLoop::main().post(std::move(finished));
        return;
    }
    // Written so that NaN fails the first test too; zero, negative and infinite rates also fall
    // back to 1.
    if (!(rate > 0) || !std::isfinite(rate)) rate = 1;
    uint64_t gen = ++replayGeneration_;
    RunLoop& loop = RunLoop::main();
    double start = loop.now();
    // Taken after the old replay has stopped and before the new rate applies, so stamps carry on
    // from the present clock.
    double stampStart = clockNow().timeIntervalSince1970();
    setClockRate(rate);
    double t0 = track.front().timestamp.timeIntervalSince1970();
    auto done = std::make_shared<std::function<void()>>(std::move(finished));
    replayTimers_.reserve(track.size());
    for (size_t i = 0; i < track.size(); ++i) {
        // A fix stamped earlier than the first one is played at the start, not in the past.
        double offset = std::max(0.0, track[i].timestamp.timeIntervalSince1970() - t0);
        Location fix = track[i];
        // The stamp moves by track time, the timer by track time over rate. At rate 4, a fix 20 s
        // into the track fires after 5 s, when the clock has also gained 20 s.
        fix.timestamp = Date(stampStart + offset);
        bool last = i + 1 == track.size();
        replayTimers_.push_back(loop.postAt(start + offset / rate, [this, gen, fix, last, done] {
            if (gen != replayGeneration_) return;
            ++replayDelivered_;
            deliver(fix);
            if (last) {
                // Emptying the list makes isReplaying() false and the pending count 0 before
                // `finished` is posted.
                replayTimers_.clear();
                setClockRate(1);
                // After the managers have heard the last fix (their deliveries are queued).
                if (*done) RunLoop::main().post(*done);
            }
        }));
    }
}

void LocationFeed::replayFile(const std::string& gpxPath, double rate, std::function<void()> finished) {
    // The file is read before replay() is entered, so an unreadable track throws while a replay
    // already running carries on.
    replay(GpxTrack::readFile(gpxPath), rate, std::move(finished));
}

Date LocationFeed::clockNow() const {
    // With a clock base of 100, a loop base of 50 and a rate of 4, the clock reads 120 at loop
    // time 55.
    return Date(clockBase_ + (RunLoop::main().now() - loopBase_) * clockRate_);
}

void LocationFeed::setClockRate(double rate) {
    // The present reading must be taken first, while the old bases and rate still hold; the clock
    // then goes on from there without a jump, only faster or slower.
    clockBase_ = clockNow().timeIntervalSince1970();
    loopBase_ = RunLoop::main().now();
    clockRate_ = rate;
}

void LocationFeed::stopReplay() {
    setClockRate(1);
    // A timer callback that still runs after this sees a newer number and returns. The `finished`
    // of a stopped replay is not called.
    ++replayGeneration_;
    for (auto id : replayTimers_) RunLoop::main().cancel(id);
    replayTimers_.clear();
    replayDelivered_ = 0;
}

bool LocationFeed::isReplaying() const { return !replayTimers_.empty(); }

size_t LocationFeed::pendingReplayFixes() const {
    return replayTimers_.empty() ? 0 : replayTimers_.size() - replayDelivered_;
}

void LocationFeed::reset() {
    stopReplay();
    // With zero bases and a rate of 1 the clock equals the run loop's time. It comes after
    // stopReplay(), which sets the bases itself.
    clockBase_ = loopBase_ = 0;
    clockRate_ = 1;
    servicesEnabled_ = true;
    // Written directly, so delegates are not told of the change; living managers stay attached.
    status_ = AuthorizationStatus::AuthorizedWhenInUse;
    answer_ = AuthorizationStatus::AuthorizedWhenInUse;
    managers_.erase(std::remove_if(managers_.begin(), managers_.end(),
                                   [](const std::weak_ptr<LocationManager::State>& w) { return w.expired(); }),
                    managers_.end());
}

}  // namespace phone
