/*
 * Passes accelerometer samples from a replaceable source to the engine as events. The enabled
 * flag, interval and orientation are kept here, so they can be set before a source exists;
 * setSource then starts it with them. Each sample passes the enabled check in injectSample, is
 * rotated in accelerometer and is dispatched before the call returns.
 */
#include "quillon/platform/QLAccelerometerDispatcher.h"

#include <utility>

#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/platform/QLPlatformAssert.h"

NS_QL_BEGIN

namespace {

QLAccelerometerDispatcher* s_sharedDispatcher = nullptr;

}  // namespace

QLAccelerometerDispatcher* QLAccelerometerDispatcher::sharedAccelerometerDispatcher() {
    if (!s_sharedDispatcher) s_sharedDispatcher = new QLAccelerometerDispatcher();
    return s_sharedDispatcher;
}

QLAccelerometerDispatcher::QLAccelerometerDispatcher() : _acceleration(std::make_unique<Acceleration>()) {}

QLAccelerometerDispatcher::~QLAccelerometerDispatcher() {
    // The source's sink captures this, so the source is stopped before the members go away.
    if (_source) _source->stop();
    if (s_sharedDispatcher == this) s_sharedDispatcher = nullptr;
}

void QLAccelerometerDispatcher::setAccelerometerEnabled(bool isEnabled) {
    // Repeating the current state must not start a running source a second time.
    if (isEnabled == _enabled) return;
    _enabled = isEnabled;
    if (!_source) return;
    if (isEnabled) {
        startSource();
    } else {
        _source->stop();
    }
}

void QLAccelerometerDispatcher::setAccelerometerInterval(float interval) {
    // While disabled the interval is only remembered; startSource passes it on later.
    _interval = interval;
    if (_source && _enabled) _source->setInterval(_interval);
}

void QLAccelerometerDispatcher::setSource(std::unique_ptr<AccelerometerSource> source) {
    if (_source) _source->stop();
    _source = std::move(source);
    if (_source && _enabled) startSource();
}

void QLAccelerometerDispatcher::startSource() {
    _source->start(_interval, [this](double x, double y, double z, double timestamp) { injectSample(x, y, z, timestamp); });
}

void QLAccelerometerDispatcher::injectSample(double x, double y, double z, double timestamp) {
    if (_enabled) accelerometer(x, y, z, timestamp);
}

void QLAccelerometerDispatcher::accelerometer(double x, double y, double z, double timestamp) {
    _acceleration->x = x;
    _acceleration->y = y;
    _acceleration->z = z;
    _acceleration->timestamp = timestamp;
    // The cases overwrite x before they compute y, so the original x is saved. With x = 0.5 and y
    // = -1, LANDSCAPE_RIGHT gives (1, 0.5) and LANDSCAPE_LEFT gives (-1, -0.5).
    const double tmp = _acceleration->x;
    switch (_orientation) {
        case PORTRAIT:
            break;
        case PORTRAIT_UPSIDE_DOWN:
            _acceleration->x = -_acceleration->y;
            _acceleration->y = -tmp;
            break;
        case LANDSCAPE_RIGHT:
            _acceleration->x = -_acceleration->y;
            _acceleration->y = tmp;
            break;
        case LANDSCAPE_LEFT:
            _acceleration->x = _acceleration->y;
            _acceleration->y = -tmp;
            break;
        default:
            // An unknown value is reported, but the sample still goes out with its axes unturned.
            QL_PLATFORM_REPORT("unknow orientation");
            break;
    }
    // Only a running engine receives samples; asking never creates a Director.
    Director* director = Director::getInstanceIfExists();
    if (!director) return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    if (!dispatcher) return;
    // The event lives on the stack, so its address is valid only during this dispatch.
    EventAcceleration event(*_acceleration);
    dispatcher->dispatchEvent(&event);
}

NS_QL_END
