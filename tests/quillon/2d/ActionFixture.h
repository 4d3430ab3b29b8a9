#pragma once
// Shared set-up of the action tests: a fresh autorelease pool drained after each test, and an
// assertion hook that turns engine assertions into exceptions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLMacros.h"
#include "tests/quillon/2d/SceneFixture.h"

namespace quillon::testing {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAssertionHook([](const AssertionInfo& info) {
            if (info.fatal) throw AssertionRaised(info.message ? info.message : info.condition);
        });
        node = Node::create();
        node->retain();
    }
    void TearDown() override {
        node->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
        setAssertionHook(nullptr);
    }
    Node* node = nullptr;
};

}  // namespace quillon::testing
