#pragma once
// Turns accelerometer samples into the engine's acceleration events, with the axes turned to
// the interface orientation, and dispatches them through the Director's event dispatcher.
//
// Samples come from a source: the phone's motion manager (installed by the platform view, see
// quillon/platform/ios/QLMotionSource.h), started while updates are enabled and at the interval
// set. injectSample feeds one sample the way the source's handler does.
#include <functional>
#include <memory>

#include "quillon/base/QLEventAcceleration.h"

NS_QL_BEGIN

// Where accelerometer samples come from; samples go to the sink on the engine thread.
class AccelerometerSource {
public:
    using Sink = std::function<void(double x, double y, double z, double timestamp)>;
    virtual ~AccelerometerSource() = default;
    virtual void start(double interval, Sink sink) = 0;
    virtual void setInterval(double interval) = 0;
    virtual void stop() = 0;
};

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

    // Replaces the source (the old one is stopped); started at once while updates are enabled.
    void setSource(std::unique_ptr<AccelerometerSource> source);
    bool hasSource() const { return _source != nullptr; }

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

    void startSource();

    std::unique_ptr<Acceleration> _acceleration;
    std::unique_ptr<AccelerometerSource> _source;
    bool _enabled = false;
    double _interval = 0.02;
    int _orientation = PORTRAIT;
};

NS_QL_END
