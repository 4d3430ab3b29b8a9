#pragma once
// The location service: authorisation, settings and continuous updates.
//
// Fixes come from the process-wide LocationFeed (below): a recorded track replayed on the main
// run loop's clock, or fixes a test or host hands in. Every updating manager receives each fix
// that passes its distance filter, on the main run loop, never inside the caller. Main thread
// only.
//
// A manager delivers fixes only while updating, authorised (always or when in use) and with the
// services on; starting without authorisation reports LocationError::Denied (1) to the delegate,
// and the manager then stays silent until it is started again. In the background (the app's
// "ApplicationDidEnterBackgroundNotification" up to "ApplicationWillEnterForegroundNotification")
// only managers that allow background updates receive fixes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/Location.h"

namespace phone {

enum class AuthorizationStatus : int64_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

namespace LocationError {
constexpr const char* kDomain = "phone.location";
constexpr int64_t LocationUnknown = 0;  // no fix for now; the service keeps trying
constexpr int64_t Denied = 1;           // the user refused access, or the services are off
}  // namespace LocationError

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {
        (void)manager;
        (void)locations;
    }
    virtual void didFailWithError(LocationManager& manager, const Error& error) {
        (void)manager;
        (void)error;
    }
    virtual void didChangeAuthorization(LocationManager& manager, AuthorizationStatus status) {
        (void)manager;
        (void)status;
    }
};

class LocationManager {
public:
    static constexpr double kDistanceFilterNone = -1;
    static constexpr double kAccuracyBest = -1;
    static constexpr double kAccuracyNearestTenMeters = 10;
    static constexpr double kAccuracyHundredMeters = 100;

    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();
    // Now on the clock the fixes are stamped by (LocationFeed::clockNow()): what is timed
    // against fixes, a run's clock, reads this one.
    static Date clockNow();
    // The location service's key, handed in by the app at launch (the fixes here need none);
    // never logged.
    static void setApiKey(const std::string& key);
    static const std::string& apiKey();

    // Asks the user once: while the status is NotDetermined it becomes the feed's prepared
    // answer, and every manager's delegate hears didChangeAuthorization on the main run loop.
    // Otherwise nothing happens, as on the device.
    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // Not retained; cleared by the owner before it goes away.
    void setDelegate(LocationManagerDelegate* delegate);
    LocationManagerDelegate* delegate() const;

    // Metres a fix must lie from the last delivered one (kDistanceFilterNone: every fix).
    double distanceFilter() const;
    void setDistanceFilter(double metres);
    double desiredAccuracy() const;
    void setDesiredAccuracy(double metres);
    bool pausesLocationUpdatesAutomatically() const;
    void setPausesLocationUpdatesAutomatically(bool pauses);
    bool allowsBackgroundLocationUpdates() const;
    void setAllowsBackgroundLocationUpdates(bool allows);

    void startUpdatingLocation();
    // No fix is delivered after this returns, not even one already posted.
    void stopUpdatingLocation();
    bool isUpdating() const;
    // The last fix delivered to this manager.
    std::optional<Location> location() const;

    struct State;

private:
    void requestAuthorization(AuthorizationStatus wanted);
    std::shared_ptr<State> state_;
};

// The source of fixes for every manager of the process. Main thread only.
class LocationFeed {
public:
    static LocationFeed& shared();

    // --- the device's settings and the user's answers ---
    void setServicesEnabled(bool enabled);
    bool servicesEnabled() const;
    void setAuthorizationStatus(AuthorizationStatus status);
    AuthorizationStatus authorizationStatus() const;
    // What the user answers to the next authorisation request (AuthorizedWhenInUse by default;
    // a request for "always" answered with WhenInUse gives WhenInUse).
    void setAuthorizationAnswer(AuthorizationStatus answer);
    AuthorizationStatus authorizationAnswer() const;

    // --- fixes ---
    // Hands one fix to every updating manager (delivered on the main run loop).
    void deliver(const Location& fix);
    // Reports an error to every updating manager's delegate (delivered on the main run loop).
    void deliverError(const Error& error);

    // Replays a recorded track from now on the run loop's clock: fix i is delivered
    // (t_i - t_0) / rate seconds from now, stamped clockNow() + (t_i - t_0), so the track keeps
    // its own time line (speeds stay right) even when it is played faster; the fixes' clock runs
    // `rate` times as fast until the last fix. Replaces a replay under way; `finished` runs
    // after the last fix.
    void replay(const std::vector<Location>& track, double rate = 1, std::function<void()> finished = {});
    // The GPX file's points (GpxTrack::readFile; throws as it does).
    void replayFile(const std::string& gpxPath, double rate = 1, std::function<void()> finished = {});
    void stopReplay();
    bool isReplaying() const;
    // Fixes of the replay under way still to come.
    size_t pendingReplayFixes() const;

    // Now on the clock the fixes are stamped by: the run loop's clock, except that it runs
    // `rate` times as fast while a track is replayed faster and then stays ahead by what it
    // gained (until reset()). A replay's fixes and this clock agree, at any rate.
    Date clockNow() const;

    // Services on, authorised when in use, nothing replaying, the fixes' clock the loop's again,
    // no managers forgotten.
    void reset();

    // Managers register themselves; not for callers.
    void attach(const std::weak_ptr<LocationManager::State>& state);
    void notifyAuthorizationChanged();

private:
    LocationFeed() = default;
    template <class Fn>
    void forEachManager(Fn fn);

    bool servicesEnabled_ = true;
    AuthorizationStatus status_ = AuthorizationStatus::AuthorizedWhenInUse;
    AuthorizationStatus answer_ = AuthorizationStatus::AuthorizedWhenInUse;
    std::vector<std::weak_ptr<LocationManager::State>> managers_;
    std::vector<RunLoop::TimerId> replayTimers_;
    size_t replayDelivered_ = 0;
    uint64_t replayGeneration_ = 0;
    // The fixes' clock: clockBase_ + (loop's clock - loopBase_) * clockRate_.
    void setClockRate(double rate);
    double clockBase_ = 0;
    double loopBase_ = 0;
    double clockRate_ = 1;
};

}  // namespace phone
