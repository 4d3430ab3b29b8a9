#pragma once
// Turns accelerometer samples into the engine's acceleration events, with the axes turned to
// the interface orientation, and dispatches them through the Director's event dispatcher.
//
// There is no motion sensor on this platform: samples come from injectSample (a recorded
// source, a test), which feeds them exactly as the motion manager's handler would, and only
// while updates are enabled.
#include <memory>

#include "quillon/base/QLEventAcceleration.h"

NS_QL_BEGIN

class QLAccelerometerDispatcher {
public:
    // Interface orientations as the platform numbers them.
    enum Orientation { PORTRAIT = 1, PORTRAIT_UPSIDE_DOWN = 2, LANDSCAPE_RIGHT = 3, LANDSCAPE_LEFT = 4 };

    static QLAccelerometerDispatcher* sharedAccelerometerDispatcher();
    ~QLAccelerometerDispatcher();

    void setAccelerometerEnabled(bool isEnabled);
    // Seconds between samples (default 0.02, 50 a second).
    void setAccelerometerInterval(float interval);
    bool isAccelerometerEnabled() const { return _enabled; }
    double getAccelerometerInterval() const { return _interval; }

    // The status-bar orientation used to turn the axes (portrait until the host says otherwise).
    void setInterfaceOrientation(int orientation) { _orientation = orientation; }

    // A sample from the motion source: dropped while disabled, else converted and dispatched.
    void injectSample(double x, double y, double z, double timestamp);
    // Converts one sample and dispatches it synchronously.
    void accelerometer(double x, double y, double z, double timestamp);

    // The last converted sample.
    const Acceleration& getAcceleration() const { return *_acceleration; }

private:
    QLAccelerometerDispatcher();

    std::unique_ptr<Acceleration> _acceleration;
    bool _enabled = false;
    double _interval = 0.02;
    int _orientation = PORTRAIT;
};

NS_QL_END
