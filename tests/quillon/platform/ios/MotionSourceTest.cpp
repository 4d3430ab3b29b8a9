/*
 * Runs the engine's accelerometer path on a virtual clock: a recorded phone sample goes through
 * the motion source and the shared dispatcher to an acceleration listener, first while enabled,
 * then after disabling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/sensors/MotionManager.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerAcceleration.h"
#include "quillon/platform/QLAccelerometerDispatcher.h"
#include "quillon/platform/QLDevice.h"
#include "quillon/platform/ios/QLMotionSource.h"

using namespace quillon;

TEST(MotionSource, TheEnginesAccelerometerReadsThePhonesMotionManagerWhileEnabled) {
    constexpr double t0 = 1700000000.0;
    phone::RunLoop::main().reset();
    phone::RunLoop::main().useVirtualClock(t0);
    phone::MotionManager::setSource(phone::MotionManager::recorded({{phone::Date(t0), 0.1, 0.5, 0.25}}));

    Director* director = Director::getInstance();
    EventDispatcher* events = director->getEventDispatcher();
    events->setEnabled(true);
    std::vector<Acceleration> received;
    auto* listener = EventListenerAcceleration::create([&](Acceleration* acc, Event*) { received.push_back(*acc); });
    events->addEventListenerWithFixedPriority(listener, 1);

    auto* dispatcher = QLAccelerometerDispatcher::sharedAccelerometerDispatcher();
    auto source = std::make_unique<QLMotionSource>();
    // Taken before the move below empties the pointer; it must not be used once the source is
    // replaced at the end.
    const phone::MotionManager& motion = source->motionManager();
    dispatcher->setSource(std::move(source));
    EXPECT_FALSE(motion.isAccelerometerActive());

    Device::setAccelerometerInterval(0.1f);
    Device::setAccelerometerEnabled(true);
    EXPECT_TRUE(motion.isAccelerometerActive());
    // A tolerance is needed because 0.1f widened to double is not exactly 0.1.
    EXPECT_NEAR(motion.accelerometerUpdateInterval(), 0.1, 1e-6);
    phone::RunLoop::main().advance(0.35);
    // At 0.1 s per update, 0.35 s holds three updates (0.1, 0.2, 0.3), all from the single
    // recorded sample.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_DOUBLE_EQ(received[0].x, 0.1);  // portrait: the axes as read
    EXPECT_DOUBLE_EQ(received[0].y, 0.5);
    EXPECT_DOUBLE_EQ(received[0].z, 0.25);
    // The time is that of the first update, not the recorded sample's t0.
    EXPECT_NEAR(received[0].timestamp, t0 + 0.1, 1e-6);

    Device::setAccelerometerEnabled(false);
    EXPECT_FALSE(motion.isAccelerometerActive());
    // Ten more intervals pass, so an unchanged count shows that delivery stopped.
    phone::RunLoop::main().advance(1);
    EXPECT_EQ(received.size(), 3u);

    // The callback captures the local vector by reference, so it must go before the test returns.
    events->removeEventListener(listener);
    dispatcher->setSource(nullptr);
    Device::setAccelerometerInterval(0.02f);
    phone::MotionManager::resetSource();
    director->end();
    // end() only requests the purge; this pass carries it out.
    static_cast<DisplayLinkDirector*>(director)->mainLoop();
    phone::RunLoop::main().reset();
}
