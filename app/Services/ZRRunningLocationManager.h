#pragma once
// The outdoor run's source of positions: it grades each fix, drops weak ones and those that
// follow the last accepted point within 2 s, hands the rest to the track recorder and tells its
// delegate (the run screen) about every accepted point. While the run is paused it keeps a
// window of the last moving fixes for the auto-resume test; it notes when the last moving fix
// came for the auto-pause test; every 6 s it asks for the map to be centred. Main thread only.
#include <memory>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Foundation/ZRServiceAlert.h"
#include "app/Services/ZRMaMapRecord.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Timer.h"
#include "phone/sensors/LocationManager.h"

class ZRRunningLocationManagerDelegate {
public:
    virtual ~ZRRunningLocationManagerDelegate() = default;
    // After each accepted point in the foreground (NO), and on returning to it (YES).
    virtual void polyline(ZRMaMapRecord& record, bool forceRedraw) { (void)record; (void)forceRedraw; }
    // After each accepted point, in the background too.
    virtual void updateGPSData(const ZRLocationPtr& point) { (void)point; }
    // Every fix as it arrives, with whether it was left out of the track (a weak signal, a
    // paused run, too soon after the last point, or refused by the recorder).
    virtual void didReceiveFix(const phone::Location& fix, bool isFilter) { (void)fix; (void)isFilter; }
    // Every 6 s while the app is active.
    virtual void updateCenterCoordinate(const ZRLocationPtr& location) { (void)location; }
};

class ZRRunningLocationManager : public phone::LocationManagerDelegate {
public:
    static constexpr double kDistanceFilter = 2.5;      // metres
    static constexpr double kMinimumSpacing = 2;         // seconds after the last accepted point
    static constexpr double kCenterInterval = 6;         // seconds
    static constexpr size_t kResumeWindow = 4;
    static constexpr const char* kDeniedMessage = "无法访问您的位置信息";

    ZRRunningLocationManager();
    ~ZRRunningLocationManager() override;

    void startLocation();
    void stopLocation();
    void pauseLocation();
    void restartLocation();
    // Keeps at most 4 moving fixes, oldest first (a fix without speed only makes room).
    void addAutoResumeLocationArray(const phone::Location& fix);

    // Where the denied-access alert goes (the shell's alert view); without a hook none shows.
    static void setAlertHook(ZRServiceAlertHook hook);

    // Not retained.
    void setDelegate(ZRRunningLocationManagerDelegate* d) { delegate_ = d; }
    ZRRunningLocationManagerDelegate* delegate() const { return delegate_; }

    phone::LocationManager& mapLocationManager() { return *manager_; }
    ZRMaMapRecord& mapRecord() { return record_; }
    int locationStatus() const { return locationStatus_; }
    bool isPause() const { return isPause_; }
    const std::vector<phone::Location>& autoResumeLocationArray() const { return resumeWindow_; }
    const ZRLocationPtr& lastLocation() const { return lastLocation_; }
    // On the fixes' clock (phone::LocationManager::clockNow()), as the auto-pause measures it.
    phone::Date lastLocationTime() const { return lastLocationTime_; }
    const std::shared_ptr<phone::Timer>& centerCoordinateTimer() const { return centerTimer_; }

    // phone::LocationManagerDelegate
    void didUpdateLocations(phone::LocationManager& manager, const std::vector<phone::Location>& fixes) override;
    void didFailWithError(phone::LocationManager& manager, const phone::Error& error) override;

private:
    void handleFix(const phone::Location& fix);
    void handleFix(const phone::Location& fix, bool& kept);
    void applicationWillResignActive();
    void applicationDidBecomeActive();

    std::unique_ptr<phone::LocationManager> manager_;
    ZRMaMapRecord record_;
    int locationStatus_ = 0;
    bool isPause_ = false;
    std::shared_ptr<phone::Timer> centerTimer_;
    ZRRunningLocationManagerDelegate* delegate_ = nullptr;
    std::vector<phone::Location> resumeWindow_;
    ZRLocationPtr lastLocation_;
    phone::Date lastLocationTime_;
    ZRObserverGuard guard_;
};
