/*
 * Passes the motion manager's accelerometer readings to the sink that start() receives, and
 * installs itself in the shared dispatcher on request.
 */
#include "quillon/platform/ios/QLMotionSource.h"

#include <memory>
#include <utility>

NS_QL_BEGIN

void QLMotionSource::start(double interval, Sink sink) {
    // The interval is set before updates begin, so they start at the requested rate.
    _motionManager.setAccelerometerUpdateInterval(interval);
    _motionManager.startAccelerometerUpdates(
        [sink = std::move(sink)](const phone::AccelerometerData& data, const std::optional<phone::Error>&) {
            // The sink gets the time as seconds since 1970.
            sink(data.x, data.y, data.z, data.timestamp.timeIntervalSince1970());
        });
}

void QLMotionSource::setInterval(double interval) { _motionManager.setAccelerometerUpdateInterval(interval); }

void QLMotionSource::stop() { _motionManager.stopAccelerometerUpdates(); }

void QLMotionSource::installIfNeeded() {
    QLAccelerometerDispatcher* dispatcher = QLAccelerometerDispatcher::sharedAccelerometerDispatcher();
    if (!dispatcher->hasSource()) dispatcher->setSource(std::make_unique<QLMotionSource>());
}

NS_QL_END
