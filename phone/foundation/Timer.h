#pragma once
// Timers on the main run loop's clock (virtual under test). Main thread only.
//
// A scheduled timer is held by the run loop until it is invalidated (a one-shot timer
// invalidates itself after firing), so dropping the returned pointer does not stop it.
#include "phone/foundation/Date.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace phone {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    // Creates a timer that first fires `interval` seconds from now and, if `repeats`, every
    // `interval` seconds after that; intervals below 0.1 ms are raised to 0.1 ms.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Block block);
    // Creates a timer that first fires at `fireDate` (Date::now() fires on the next pass of the
    // loop, Date::distantFuture() never until setFireDate moves it).
    static std::shared_ptr<Timer> scheduled(Date fireDate, double interval, bool repeats, Block block);
    ~Timer();

    Date fireDate() const;
    // Moves the next firing to `date` (a date in the past fires on the next pass); ignored once
    // invalidated.
    void setFireDate(Date date);
    double timeInterval() const;
    bool repeats() const;
    // Fires now, outside the schedule; a one-shot timer then invalidates itself.
    void fire();
    // Stops the timer for good and releases its block. Safe to call from inside the block.
    void invalidate();
    bool isValid() const;

private:
    Timer(double interval, bool repeats, Block block);
    void schedule(Date date);
    void onFire();

    double interval_;
    bool repeats_;
    Block block_;
    Date fireDate_;
    bool valid_ = true;
    std::uint64_t pending_ = 0;  // the run loop's id of the scheduled firing
};

}  // namespace phone
