/*
 * Steps an ActionManager by hand with chosen time steps and checks which actions run, when they
 * end and what happens to the references. Actions go in through addAction, whose last argument
 * starts the target paused, and update then walks the targets and their actions. Several tests
 * change the manager from inside a callback, while that walk is under way. The fixture's assertion
 * hook turns fatal assertions into exceptions, so a refused call can be expected and an unexpected
 * assertion fails its test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionFixture.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLActionManager.h"

using namespace quillon;
using quillon::testing::ActionTest;
using quillon::testing::AssertionRaised;

namespace {
class ManagerTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        manager = new ActionManager();
    }
    void TearDown() override {
        // The manager goes before the base clean-up, because it can still hold a running action
        // and its target, as after the paused test. The node and the pool are let go afterwards.
        manager->release();
        ActionTest::TearDown();
    }
    ActionManager* manager = nullptr;
};
}  // namespace

TEST_F(ManagerTest, AFinishedActionIsStoppedRemovedAndReleasesItsTarget) {
    int calls = 0;
    auto* call = CallFunc::create([&] { ++calls; });
    // Counts are compared with this starting value, as the node already has references of its own.
    const unsigned before = node->getReferenceCount();
    manager->addAction(call, node, false);
    EXPECT_EQ(node->getReferenceCount(), before + 1);
    manager->update(0.016f);
    // One more update shows that the finished action is gone and isn't called again.
    manager->update(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    EXPECT_EQ(node->getReferenceCount(), before);
}

TEST_F(ManagerTest, PausedTargetsWaitAndTagsAreFound) {
    auto* move = MoveBy::create(1, Vec2(10, 0));
    move->setTag(7);
    manager->addAction(move, node, true);
    manager->update(0.5f);
    // Two half seconds would finish the 1 s move if the pause didn't hold it back.
    manager->update(0.5f);
    EXPECT_EQ(node->getPositionX(), 0);
    manager->resumeTarget(node);
    manager->update(0.5f);  // first tick: t = 0
    // Half of the 1 s has now passed, so the node is at 5 of 10.
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(manager->getActionByTag(7, node), move);
    EXPECT_EQ(manager->getActionByTag(8, node), nullptr);
    EXPECT_THROW(manager->getActionByTag(Action::INVALID_TAG, node), AssertionRaised);
    // The move is still running, and a running action can't be added a second time.
    EXPECT_THROW(manager->addAction(move, node, false), AssertionRaised);
}

TEST_F(ManagerTest, AnActionRemovingItselfSurvivesItsStep) {
    CallFunc* self = nullptr;
    int calls = 0;
    // Captures the variable by reference, since self gets its value only after the lambda has been
    // made.
    self = CallFunc::create([&] {
        ++calls;
        manager->removeAllActionsFromTarget(node);
        // Still alive here: the manager salvaged it.
        EXPECT_GE(self->getReferenceCount(), 1u);
    });
    manager->addAction(self, node, false);
    // A second action behind the first: the removal has to drop it too, although the walk hasn't
    // reached it.
    manager->addAction(MoveBy::create(1, Vec2(1, 0)), node, false);
    manager->update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    manager->update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ManagerTest, ActionsAddedDuringTheWalkOfTheirTargetRunInTheSamePass) {
    std::vector<int> order;
    Node* other = Node::create();
    manager->addAction(CallFunc::create([&] {
                           order.push_back(1);
                           // This one joins the list being walked, while the next belongs to a
                           // target the manager doesn't know yet. Both have to be reached before
                           // update returns.
                           manager->addAction(CallFunc::create([&] { order.push_back(2); }), node, false);
                           manager->addAction(CallFunc::create([&] { order.push_back(3); }), other, false);
                       }),
                       node, false);
    manager->update(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ManagerTest, RemovingAnActionOfAnUnknownTargetIsLoggedAndIgnored) {
    auto* move = MoveBy::create(1, Vec2(1, 0));
    manager->removeAction(move);  // never started: no target
    // Null arguments are accepted and change nothing.
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->addAction(move, node, false);
    manager->removeAction(move);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
}
