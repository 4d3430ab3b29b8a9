#pragma once
// Tests of the run loop's work and timers: the main run loop emptied and put on a virtual clock
// at 1000 s before each test, emptied again after it.
#include <gtest/gtest.h>

#include "phone/foundation/RunLoop.h"

namespace phone::testing {

class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().useVirtualClock(1000);
    }
    void TearDown() override { loop().reset(); }
    static RunLoop& loop() { return RunLoop::main(); }
};

}  // namespace phone::testing
