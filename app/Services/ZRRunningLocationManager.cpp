/*
 * Turns fixes from the platform's location manager into points of a run's track. A batch enters
 * through didUpdateLocations and passes fix by fix through handleFix, where grade, pause state,
 * time spacing and the recorder can in turn stop a fix before the delegate hears the outcome.
 * Pausing leaves updates running and sets locationStatus_ to 1, so the same path then feeds
 * resumeWindow_ instead of record_. A repeating timer, created with the first fix, reports
 * lastLocation_.
 */
#include "app/Services/ZRRunningLocationManager.h"

#include "phone/ui/Application.h"

ZRRunningLocationManager::ZRRunningLocationManager() : manager_(std::make_unique<phone::LocationManager>()) {
    lastLocationTime_ = phone::LocationManager::clockNow();
    manager_->setDistanceFilter(kDistanceFilter);
    manager_->setPausesLocationUpdatesAutomatically(false);
    manager_->setAllowsBackgroundLocationUpdates(true);
    manager_->setDelegate(this);
}

ZRRunningLocationManager::~ZRRunningLocationManager() {
    guard_.end();
    stopLocation();
}

void ZRRunningLocationManager::startLocation() {
    manager_->stopUpdatingLocation();
    manager_->startUpdatingLocation();
    resumeWindow_.clear();
    // Dropping the earlier observers first keeps a second startLocation from registering both
    // callbacks twice.
    guard_.stopObserving();
    guard_.observe(phone::Application::kWillResignActiveNotification,
                   [this](const phone::Notification&) { applicationWillResignActive(); });
    guard_.observe(phone::Application::kDidBecomeActiveNotification,
                   [this](const phone::Notification&) { applicationDidBecomeActive(); });
    lastLocationTime_ = phone::LocationManager::clockNow();
}

void ZRRunningLocationManager::stopLocation() {
    if (manager_) {
        manager_->setDelegate(nullptr);
        manager_->stopUpdatingLocation();
        guard_.stopObserving();
    }
    if (centerTimer_) centerTimer_->invalidate();
}

void ZRRunningLocationManager::pauseLocation() {
    if (manager_) locationStatus_ = 1;
    lastLocationTime_ = phone::LocationManager::clockNow();
    resumeWindow_.clear();
}

void ZRRunningLocationManager::restartLocation() {
    if (manager_) {
        locationStatus_ = 0;
        // Stays true until the recorder accepts a point, so it means resumed with no new point
        // yet: if two fixes are refused, the third is still passed with it.
        isPause_ = true;
    }
    lastLocationTime_ = phone::LocationManager::clockNow();
    resumeWindow_.clear();
}

void ZRRunningLocationManager::addAutoResumeLocationArray(const phone::Location& fix) {
    // Room is made before the speed test, so a fix with speed 0 shrinks a full window from 4 to 3,
    // and further such fixes leave it at 3.
    if (resumeWindow_.size() > kResumeWindow - 1) resumeWindow_.erase(resumeWindow_.begin());
    if (fix.speed > 0) resumeWindow_.push_back(fix);
}

void ZRRunningLocationManager::didUpdateLocations(phone::LocationManager&, const std::vector<phone::Location>& fixes) {
    for (const auto& f : fixes) handleFix(f);
}

void ZRRunningLocationManager::handleFix(const phone::Location& fix) {
    bool kept = false;
    handleFix(fix, kept);
    if (delegate_) delegate_->didReceiveFix(fix, !kept);
}

void ZRRunningLocationManager::handleFix(const phone::Location& fix, bool& kept) {
    if (!centerTimer_) {
        centerTimer_ = phone::Timer::scheduled(kCenterInterval, true, guard_.wrap([this](phone::Timer&) {
            if (delegate_) delegate_->updateCenterCoordinate(lastLocation_);
        }));
        // Seeds the centre from the first fix, even a weak one, so the timer has a position before
        // a point is accepted.
        lastLocation_ = std::make_shared<ZRLocation>(fix);
    }
    // Tested ahead of the pause, so a weak fix enters neither the resume window nor the auto-pause
    // clock.
    if (gpsGrade(fix) == 2) return;
    if (locationStatus_ == 1) {
        addAutoResumeLocationArray(fix);
        return;
    }
    const ZRLocationPtr& last = record_.lastLocation();
    // Measured from the last accepted point: after one at 0 s, fixes at 1 s and 2 s are dropped
    // and one at 3 s goes on. An older fix gives a negative interval and is dropped too.
    if (last && fix.timestamp.timeIntervalSince(last->timestamp) <= kMinimumSpacing) return;
    // Before the recorder's own filter: a moving fix it rejects still postpones auto-pause.
    if (fix.speed > 0) lastLocationTime_ = phone::LocationManager::clockNow();
    if (!record_.addCoordinates(fix, isPause_)) return;
    kept = true;
    if (delegate_) {
        if (phone::Application::shared().applicationState() != phone::ApplicationState::Background)
            delegate_->polyline(record_, false);
        delegate_->updateGPSData(record_.lastLocation());
    }
    // Set after the delegate calls, so lastLocation() and isPause() still give the previous state
    // inside polyline and updateGPSData.
    lastLocation_ = record_.lastLocation();
    isPause_ = false;
}

namespace {
ZRServiceAlertHook& runningLocationAlertHook() {
    static ZRServiceAlertHook hook;
    return hook;
}
}  // namespace

void ZRRunningLocationManager::didFailWithError(phone::LocationManager&, const phone::Error& error) {
    if (error.code != phone::LocationError::Denied) return;  // the service keeps trying
    const auto& hook = runningLocationAlertHook();
    if (!hook) return;
    hook({kDeniedMessage, "设置", std::string("取消"), [] {
              auto& app = phone::Application::shared();
              if (app.canOpenURL(phone::Application::kOpenSettingsURLString))
                  app.openURL(phone::Application::kOpenSettingsURLString);
          }});
}

void ZRRunningLocationManager::setAlertHook(ZRServiceAlertHook hook) { runningLocationAlertHook() = std::move(hook); }

void ZRRunningLocationManager::applicationWillResignActive() {
    if (centerTimer_) centerTimer_->setFireDate(phone::Date::distantFuture());
}

void ZRRunningLocationManager::applicationDidBecomeActive() {
    // Points accepted in the background were not drawn, hence the forced redraw.
    if (delegate_) delegate_->polyline(record_, true);
    if (centerTimer_) centerTimer_->setFireDate(phone::Date::now());
}
