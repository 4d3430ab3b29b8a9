/*
 * Checks small base helpers: rounding up to a power of two, number parsing, the millisecond clock,
 * the shared random engine and the object factory. The factory entries at file scope register
 * before any test runs, and the factory test depends on that. Objects it creates belong to the
 * autorelease pool, which the test empties at its end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/base/QLRandom.h"
#include "quillon/base/QLUtils.h"

using namespace quillon;

TEST(Utils, NextPowerOfTwo) {
    // Zero and exact powers come back unchanged, and other values go up, as 5 does to 8. 1 << 30
    // is the largest power of two an int can hold.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {1023, 1024}, {1024, 1024},
                                         {1 << 30, 1 << 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(utils::nextPowerOfTwo(c.first), c.second) << c.first;
        EXPECT_EQ(qlNextPOT(c.first), c.second) << c.first;
    }
}

TEST(Utils, AtofKeepsSevenDecimalsAndReads256Characters) {
    // Further decimals are cut, not rounded: rounding would give 1.1234568.
    EXPECT_DOUBLE_EQ(utils::atof("1.123456789"), 1.1234567);
    EXPECT_DOUBLE_EQ(utils::atof("12"), 12.0);
    EXPECT_DOUBLE_EQ(utils::atof("abc"), 0.0);
    EXPECT_DOUBLE_EQ(utils::atof(nullptr), 0.0);
    const std::string digits(300, '1');
    EXPECT_DOUBLE_EQ(utils::atof(digits.c_str()), ::atof(std::string(256, '1').c_str()));
    // A point too late for the cut is left alone.
    const std::string late = std::string(250, '0') + "1.987654321";
    // The point is at index 251, so the first 256 characters end in "1.9876", too short for the
    // cut to seven decimals.
    EXPECT_DOUBLE_EQ(utils::atof(late.c_str()), ::atof(late.substr(0, 256).c_str()));
}

TEST(Utils, MillisecondClockIsTheWallClock) {
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Read after the reference time, so it cannot be smaller unless the clock counts from another
    // epoch. The minute of slack allows for a slow machine.
    const int64_t now = utils::getTimeInMilliseconds();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 60 * 1000);
}

TEST(RandomHelper, OneSharedMersenneTwister) {
    std::mt19937& engine = RandomHelper::getEngine();
    EXPECT_EQ(&engine, &RandomHelper::getEngine());
    for (int i = 0; i < 100; ++i) {
        const float value = RandomHelper::random_real(-1.0f, 2.0f);
        EXPECT_GE(value, -1.0f);
        EXPECT_LT(value, 2.0f);
    }
}

namespace {
struct Made : Ref {
    int kind;
    explicit Made(int k) : kind(k) {}
};
// The creator hands back an object the caller does not own; the pool releases it.
Ref* makeFirst() { return (new Made(1))->autorelease(); }
Ref* makeSecond() { return (new Made(2))->autorelease(); }
// Registered during static initialisation, as widget and reader classes do.
ObjectFactory::TypeEntry s_first("FactoryTestWidget", &makeFirst);
// Objects in one source file are initialised in order of declaration, so makeFirst holds the name
// already and this entry is ignored.
ObjectFactory::TypeEntry s_second("FactoryTestWidget", &makeSecond);
}  // namespace

TEST(ObjectFactory, FirstRegistrationWinsAndUnknownNamesGiveNull) {
    ObjectFactory* factory = ObjectFactory::getInstance();
    auto* made = static_cast<Made*>(factory->createObject("FactoryTestWidget"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, 1);
    EXPECT_EQ(factory->createObject("NobodyRegisteredThis"), nullptr);

    // Constructing the entry is enough to register it, with no call to registerType.
    ObjectFactory::TypeEntry callableOnly("FactoryTestCallable",
                                           ObjectFactory::InstanceFunc([] { return (new Made(3))->autorelease(); }));
    EXPECT_EQ(static_cast<Made*>(factory->createObject("FactoryTestCallable"))->kind, 3);
    // An entry without a creator can be registered, but creating from it gives null instead of
    // calling an empty function.
    ObjectFactory::TypeEntry empty;
    empty._class = "FactoryTestEmpty";
    factory->registerType(empty);
    EXPECT_EQ(factory->createObject("FactoryTestEmpty"), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
}
