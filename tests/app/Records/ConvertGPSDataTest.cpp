// Seconds per kilometre, pace texts and the calories of one step.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Records/ZRConvertGPSData.h"

namespace {

// The result is seconds divided by kilometres with the fraction dropped: 1800 s over 5 km gives
// 360, and 599.9 s over 1 km gives 599, not 600. Distances under 100 m and NaN give 0.
TEST(ConvertGPSData, SecondsPerKilometre) {
    struct Case {
        double metres, seconds;
        int32_t expected;
    } cases[] = {
        {5000, 1800, 360}, {1000, 599.9, 599}, {100, 30, 300}, {99.99, 30, 0},
        {0, 30, 0},        {NAN, 30, 0},       {1000, 0.5, 0}, {99.996, 30, 0},  // 100.00 m once rounded, still under 100 m
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRConvertGPSData::convertSecond(c.metres, c.seconds), c.expected) << c.metres << " m in " << c.seconds;
}

// Minutes are padded to two digits except when they are zero and seconds remain: 65 s gives 01'05"
// but 45 s gives 0'45". No pace at all reads 00'00", and an hour stays 60 minutes.
TEST(ConvertGPSData, PaceTexts) {
    struct Case {
        double metres, seconds;
        const char* expected;
    } cases[] = {
        {5000, 1800, "06'00\""}, {1000, 599.9, "09'59\""}, {1000, 45, "0'45\""},   {1000, 65, "01'05\""},
        {1000, 3600, "60'00\""}, {1000, 605, "10'05\""},   {1000, 0.5, "00'00\""}, {99, 600, "00'00\""},
        {1000, 61, "01'01\""},   {1000, 5, "0'05\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRConvertGPSData::paceSpeed(c.metres, c.seconds), c.expected) << c.metres << " m in " << c.seconds;
}

TEST(ConvertGPSData, ActivityFactorInterpolatesTheTableInSinglePrecision) {
    struct Case {
        double speed;
        float factor;
    } cases[] = {
        {0, 1.2f},       {0.1, 1.2f},    {0.223, 1.5f}, {0.335, 1.65f}, {2.235, 8.0f},
        {4.876, 18.0f},  {NAN, 1.2f},    {-1, 1.2f},
        // Faster than the table's last row is the fastest running, not standing still.
        {5.0, 18.0f},    {8.0, 18.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ZRConvertGPSData::activityFactor(c.speed), c.factor) << c.speed;
    // An exact comparison: the sum is formed in double and rounded once to float. Halfway between
    // the rows at 0.223 and 0.447, the factor is 1.5 + 0.5 × 0.3 = 1.65.
    EXPECT_EQ(ZRConvertGPSData::activityFactor(0.335), static_cast<float>(1.5 + (0.335 - 0.223) / (0.447 - 0.223) * 0.3));
}

// The expected value is factor × weight × hours, so 8 × 70 × 1 = 560. Distance matters only for
// the slope: 10 m up over 100 m multiplies by 1.5, giving 840.
TEST(ConvertGPSData, CaloriesOfAStep) {
    struct Case {
        double seconds, distance, speed, climb, weight, kcal;
    } cases[] = {
        {3600, 8046, 2.235, 0, 70, 560},     // factor 8.0
        {3600, 8046, 2.235, 0, 0, 0},        // no weight
        {0, 0, 2.235, 0, 70, 0},             // no time
        {3600, 100, 2.235, 10, 70, 840},     // climb: × 1.5
        {3600, 100, 2.235, -10, 70, 548.8},  // descent: × 0.98
        {3600, 0, 2.235, 10, 70, 560},       // a climb without distance changes nothing
        {1800, 9000, 5.0, 0, 60, 540},       // fast running: 18 × 60 × 0.5 h
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ZRConvertGPSData::convertCal(c.seconds, c.distance, c.speed, c.climb, c.weight), c.kcal, 1e-9)
            << c.seconds << " s at " << c.speed << " m/s, climb " << c.climb;
}

}  // namespace
