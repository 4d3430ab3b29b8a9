/*
 * Checks that a reachability object answers with a forced status, falls back to the host's real
 * one, and posts a notification when its answer changes. The expected list is partly built at run
 * time, because the host's network state differs between machines. The notifier test uses the main
 * loop's virtual clock and resets the loop on both sides.
 */
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

using namespace phone;
using S = Reachability::Status;

TEST(ReachabilityTest, SetStatusAnswersAndNotifiesOnlyOnChange) {
    Reachability r;
    std::vector<int> seen;
    int owner;
    // Filtering on &r keeps out posts from other Reachability objects, since the default centre is
    // shared.
    NotificationCenter::defaultCenter().addObserver(
        Reachability::kChangedNotification, [&](const Notification& n) { seen.push_back(n.userInfo["status"].get<int>()); },
        &r, &owner);
    r.setStatus(S::ReachableViaWWAN);  // differs from any host status
    r.setStatus(S::ReachableViaWWAN);  // no change, no post
    EXPECT_TRUE(r.isReachable());
    EXPECT_TRUE(r.isReachableViaWWAN());
    EXPECT_FALSE(r.isReachableViaWiFi());
    r.setStatus(S::NotReachable);
    EXPECT_FALSE(r.isReachable());
    r.setStatus(S::ReachableViaWiFi);
    EXPECT_TRUE(r.isReachableViaWiFi());
    r.setStatus(std::nullopt);  // back to the host: posts only if that differs from Wi-Fi
    EXPECT_EQ(r.currentStatus(), Reachability::hostStatus());
    NotificationCenter::defaultCenter().removeObserver(&owner);
    // The numbers are the status values in posting order: 2 for WWAN, 0 for not reachable, 1 for
    // Wi-Fi. The repeated WWAN call adds nothing.
    std::vector<int> want = {2, 0, 1};
    // Clearing the forced status posts a fourth entry only on a host that is not on Wi-Fi.
    if (Reachability::hostStatus() != S::ReachableViaWiFi) want.push_back(static_cast<int>(Reachability::hostStatus()));
    EXPECT_EQ(seen, want);
}

TEST(ReachabilityTest, NotifierWatchesOnTheRunLoopClock) {
    RunLoop::main().reset();
    RunLoop::main().useVirtualClock(0);
    Reachability r;
    r.startNotifier(5);
    // The notifier keeps a single timer in the loop, however long it runs.
    EXPECT_EQ(RunLoop::main().pendingCount(), 1u);
    // Twenty seconds cover four intervals of five.
    RunLoop::main().advance(20);  // no change: no post, no crash
    r.stopNotifier();
    // Stopping has to cancel the timer, or the loop would go on calling into an object that may be
    // gone.
    EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
    RunLoop::main().reset();
}
