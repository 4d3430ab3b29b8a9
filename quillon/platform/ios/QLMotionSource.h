#pragma once
// quillon::QLMotionSource: the accelerometer dispatcher's source on the phone, its motion
// manager. Readings arrive on the main run loop, which is the engine thread.
#include "phone/sensors/MotionManager.h"
#include "quillon/platform/QLAccelerometerDispatcher.h"

NS_QL_BEGIN

class QLMotionSource : public AccelerometerSource {
public:
    void start(double interval, Sink sink) override;
    void setInterval(double interval) override;
    void stop() override;

    const phone::MotionManager& motionManager() const { return _motionManager; }

    // Gives the shared dispatcher this source unless it has one already.
    static void installIfNeeded();

private:
    phone::MotionManager _motionManager;
};

NS_QL_END
