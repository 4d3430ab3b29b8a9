#pragma once
// Shared set-up of the scene tests: engine assertions become exceptions, the autorelease pool is
// drained after each test, and a Director left by a test is purged.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <stdexcept>
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLMacros.h"

namespace quillon::testing {

struct AssertionRaised : std::runtime_error {
    explicit AssertionRaised(const std::string& what) : std::runtime_error(what) {}
};

// The Director reads its frame time from `*now`, which the test advances (seconds).
inline void clockFrom(Director* director, const double* now) {
    director->setClock([now](struct timeval* tv) {
        tv->tv_sec = static_cast<time_t>(*now);
        tv->tv_usec = static_cast<suseconds_t>((*now - static_cast<double>(tv->tv_sec)) * 1e6 + 0.5);
        return true;
    });
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAssertionHook([this](const AssertionInfo& info) {
            if (info.fatal) throw AssertionRaised(info.message ? info.message : info.condition);
            reports.push_back(info.message ? info.message : "");
        });
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        setAssertionHook(nullptr);
    }
    void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }
    std::vector<std::string> reports;
};

}  // namespace quillon::testing
