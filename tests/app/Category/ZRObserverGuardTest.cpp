/*
 * Checks how long observations and wrapped blocks stay active when a ZRObserverGuard is stopped,
 * ended or destroyed. Stopping silences observations only, while ending also turns off the blocks
 * made by wrap() and the watch. The tests post to the shared notification center, call the blocks
 * by hand or through the run loop, and compare the order of entries in a seen list that outlives
 * guard and owner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"

namespace {

constexpr const char* kPing = "ZRObserverGuardTest.ping";
constexpr const char* kPong = "ZRObserverGuardTest.pong";

// An owner the way screens hold the guard, with the guard first, so that it shares the
// owner's address: the owner's own observations under `this` must not be the guard's.
struct GuardedOwner {
    ZRObserverGuard guard;
    std::vector<std::string>* seen;
    explicit GuardedOwner(std::vector<std::string>* s) : seen(s) {
        guard.observe(kPing, [this](const phone::Notification& n) { seen->push_back("guard " + n.name); });
        phone::NotificationCenter::defaultCenter().addObserver(
            kPong, [this](const phone::Notification& n) { seen->push_back("owner " + n.name); }, nullptr, this);
    }
    ~GuardedOwner() {
        // Both lambdas hold this, so both registrations must go before the members do. The guard
        // does not take the second one along, hence the explicit removeObserver.
        guard.end();
        phone::NotificationCenter::defaultCenter().removeObserver(this);
    }
};

class ZRObserverGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        // Virtual time lets a delayed block come due through advance() without real waiting.
        phone::RunLoop::main().useVirtualClock(1000);
    }
    void TearDown() override { phone::RunLoop::main().reset(); }
    phone::NotificationCenter& center() { return phone::NotificationCenter::defaultCenter(); }
};

TEST_F(ZRObserverGuardTest, AnOwnerThatDiesTakesItsObservationsAndLateBlocksWithIt) {
    std::vector<std::string> seen;
    // The center is shared by the process, so the count is compared with this baseline and not
    // with zero.
    const std::size_t before = center().observerCount();
    auto owner = std::make_unique<GuardedOwner>(&seen);
    // A timer, a delayed block and a completion outlive the owner that made them.
    std::function<void()> late = owner->guard.wrap([o = owner.get()] { o->seen->push_back("late"); });
    std::function<void(int, const std::string&)> completion =
        owner->guard.wrap([&seen](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
    phone::RunLoop::main().postAfter(1, late);

    center().post(kPing);
    center().post(kPong);
    completion(1, "done ");
    EXPECT_EQ(seen, (std::vector<std::string>{"guard ZRObserverGuardTest.ping", "owner ZRObserverGuardTest.pong", "done 1"}));
    // The guard's stop takes only its own observations, not the owner's under the same address.
    ASSERT_EQ(static_cast<const void*>(&owner->guard), static_cast<const void*>(owner.get()));
    owner->guard.stopObserving();
    center().post(kPing);
    center().post(kPong);
    EXPECT_EQ(seen.back(), "owner ZRObserverGuardTest.pong");
    // Three entries before the stop plus one pong: the second ping added nothing.
    EXPECT_EQ(seen.size(), 4u);

    owner.reset();
    EXPECT_EQ(center().observerCount(), before);
    seen.clear();
    center().post(kPing);
    center().post(kPong);
    completion(2, "done ");
    // The same block is tried both directly and through the run loop, where it was due after 1
    // second and the clock moves by 2.
    late();
    phone::RunLoop::main().advance(2);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ZRObserverGuardTest, StoppingObservationsLeavesTheBlocksOnUntilTheEnd) {
    std::vector<std::string> seen;
    ZRObserverGuard guard;
    auto token = guard.observe(kPing, [&](const phone::Notification&) { seen.push_back("ping"); });
    guard.observe(kPong, [&](const phone::Notification&) { seen.push_back("pong"); });
    const ZRObserverGuard::Watch watch = guard.watch();
    auto block = guard.wrap([&] { seen.push_back("block"); });

    // Stopping by token ends that one observation and also clears the caller's token.
    guard.stopObserving(token);
    EXPECT_FALSE(token);
    center().post(kPing);
    center().post(kPong);
    guard.stopObserving();
    center().post(kPong);
    block();
    EXPECT_TRUE(watch);
    // The ping came after its token was stopped, and the second pong after the general stop, so
    // neither shows up.
    EXPECT_EQ(seen, (std::vector<std::string>{"pong", "block"}));

    // Observing again after a stop works; after the end nothing does.
    guard.observe(kPing, [&](const phone::Notification&) { seen.push_back("again"); });
    center().post(kPing);
    guard.end();
    EXPECT_TRUE(guard.ended());
    EXPECT_FALSE(watch);
    // An ended guard refuses new observations and returns an empty token.
    EXPECT_FALSE(guard.observe(kPing, [&](const phone::Notification&) { seen.push_back("after end"); }));
    center().post(kPing);
    block();
    EXPECT_EQ(seen, (std::vector<std::string>{"pong", "block", "again"}));
}

TEST_F(ZRObserverGuardTest, AnObserverThatEndsItsOwnGuardMidPostIsNotCalledAgain) {
    std::vector<std::string> seen;
    auto guard = std::make_unique<ZRObserverGuard>();
    guard->observe(kPing, [&](const phone::Notification&) {
        seen.push_back("first");
        // Destroys the guard while the center is still delivering. The second observer must be
        // skipped in this very post, not just in the next one.
        guard.reset();  // the screen closes from inside its own observer
    });
    guard->observe(kPing, [&](const phone::Notification&) { seen.push_back("second"); });
    center().post(kPing);
    center().post(kPing);
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
}

}  // namespace
