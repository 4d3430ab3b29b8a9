#pragma once
// Reachability of the general internet connection. Main thread only.
//
// On the host the status is Wi-Fi when a non-loopback network interface is up and has an
// address, else not reachable. Tests set the status outright.
#include <memory>
#include <optional>

namespace phone {

class Timer;

class Reachability {
public:
    enum class Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };
    // Posted on NotificationCenter::defaultCenter() when the status changes; the sender is the
    // monitor, the user info {"status": <Status as a number>}.
    static constexpr const char* kChangedNotification = "phone.ReachabilityChanged";

    static Reachability& shared();

    // The status now: the one set for testing, else the host's, read synchronously.
    Status currentStatus() const;
    bool isReachable() const { return currentStatus() != Status::NotReachable; }
    bool isReachableViaWiFi() const { return currentStatus() == Status::ReachableViaWiFi; }
    bool isReachableViaWWAN() const { return currentStatus() == Status::ReachableViaWWAN; }

    // Fixes the status (none: back to the host's); posts the notification when it changes.
    void setStatus(std::optional<Status> status);
    // Watches the host's status every `intervalSeconds` of the run loop's clock and posts the
    // notification on a change. stopNotifier() ends it.
    void startNotifier(double intervalSeconds = 5);
    void stopNotifier();

    // What the host's interfaces say now.
    static Status hostStatus();

    Reachability();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

private:
    void check();
    std::optional<Status> forced_;
    Status last_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace phone
