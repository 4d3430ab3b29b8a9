/*
 * Derives a connection status from the host's network interfaces, unless one has been set by hand,
 * and posts a notification when it differs from the last one seen. Both the repeating timer and
 * setStatus go through check, which compares with `last_`.
 */
#include "phone/foundation/Reachability.h"

#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Timer.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace phone {

Reachability& Reachability::shared() {
    // Allocated and not deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static Reachability* r = new Reachability();
    return *r;
}

Reachability::Reachability() : last_(hostStatus()) {}

Reachability::~Reachability() { stopNotifier(); }

Reachability::Status Reachability::hostStatus() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return Status::NotReachable;
    Status s = Status::NotReachable;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        int family = a->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            s = Status::ReachableViaWiFi;
            break;
        }
    }
    ::freeifaddrs(list);
    return s;
}

Reachability::Status Reachability::currentStatus() const { return forced_ ? *forced_ : hostStatus(); }

void Reachability::setStatus(std::optional<Status> status) {
    forced_ = status;
    check();
}

void Reachability::check() {
    Status now = currentStatus();
    if (now == last_) return;
    // Updated before posting, so an observer that calls setStatus with the same status does not
    // trigger a second post.
    last_ = now;
    NotificationCenter::defaultCenter().post(kChangedNotification, this, Json{{"status", static_cast<int>(now)}});
}

void Reachability::startNotifier(double intervalSeconds) {
    stopNotifier();
    // Takes a new baseline, so a change from before the start is not reported.
    last_ = currentStatus();
    timer_ = Timer::scheduled(intervalSeconds, true, [this](Timer&) { check(); });
}

void Reachability::stopNotifier() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace phone
