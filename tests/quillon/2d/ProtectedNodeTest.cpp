// Protected nodes: a second child list that the ordinary child operations never see, drawn in
// its own bands, entered and exited with the node, and reached by colour and opacity whether the
// node cascades or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLActionManager.h"
#include "quillon/2d/QLProtectedNode.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// A node that writes its name into a shared list when it draws.
class Recorder : public Node {
public:
    static Recorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new Recorder();
        node->_log = log;
        node->setName(name);
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override { _log->push_back(getName()); }

private:
    std::vector<std::string>* _log = nullptr;
};

class ProtectedRecorder : public ProtectedNode {
public:
    std::vector<std::string>* log = nullptr;
    void draw(Renderer*, const Mat4&, uint32_t) override { log->push_back("node"); }
};

using ProtectedNodeTest = SceneTest;

}  // namespace

TEST_F(ProtectedNodeTest, ProtectedChildrenAreInvisibleToTheChildOperations) {
    ProtectedNode* node = ProtectedNode::create();
    Node* shielded = Node::create();
    Node* plain = Node::create();
    node->addChild(plain);
    node->addProtectedChild(shielded, 0, 7);
    EXPECT_EQ(node->getChildByTag(7), nullptr);
    EXPECT_EQ(node->getChildrenCount(), 1);
    EXPECT_EQ(shielded->getParent(), node);
    node->removeAllChildren();
    EXPECT_EQ(node->getProtectedChildByTag(7), shielded);

    ::testing::internal::CaptureStdout();
    node->removeProtectedChildByTag(3, true);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("quillon: removeChildByTag(tag = 3): child not found!"),
              std::string::npos);
    node->removeProtectedChild(plain, true);  // not one of them: nothing happens
    EXPECT_EQ(node->getProtectedChildren().size(), 1);
    EXPECT_THROW(node->addProtectedChild(shielded), AssertionRaised);  // already has a parent

    // Destroyed while someone else holds the child: the child is left without a parent.
    shielded->retain();
    node->retain();
    drain();
    node->release();
    EXPECT_EQ(shielded->getParent(), nullptr);
    shielded->release();
}

TEST_F(ProtectedNodeTest, DrawingGoesOrdinaryThenProtectedBelowZeroAndTheReverseAbove) {
    std::vector<std::string> log;
    auto* node = new ProtectedRecorder();
    node->autorelease();
    node->log = &log;
    node->addChild(Recorder::create(&log, "ordinary -1"), -1);
    node->addChild(Recorder::create(&log, "ordinary 1"), 1);
    node->addProtectedChild(Recorder::create(&log, "protected -5"), -5);
    Recorder* first = Recorder::create(&log, "protected 0 first");
    node->addProtectedChild(first, 0);
    node->addProtectedChild(Recorder::create(&log, "protected 0 second"), 0);
    Director* director = Director::getInstance();
    node->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"ordinary -1", "protected -5", "node", "protected 0 first",
                                             "protected 0 second", "ordinary 1"}));
    // A reorder to the same Z puts the child after its equals.
    node->reorderProtectedChild(first, 0);
    log.clear();
    node->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(log[3], "protected 0 second");
    EXPECT_EQ(log[4], "protected 0 first");
}

TEST_F(ProtectedNodeTest, ProtectedChildrenFollowTheLifecycleAndTheColours) {
    ProtectedNode* node = ProtectedNode::create();
    node->onEnter();
    node->onEnterTransitionDidFinish();
    std::vector<std::string> events;
    Node* child = Node::create();
    child->setOnEnterCallback([&] { events.push_back("enter"); });
    child->setOnEnterTransitionDidFinishCallback([&] { events.push_back("finish"); });
    child->setOnExitTransitionDidStartCallback([&] { events.push_back("start exit"); });
    child->setOnExitCallback([&] { events.push_back("exit"); });
    node->addProtectedChild(child);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "finish"}));
    EXPECT_TRUE(child->isRunning());

    // Opacity reaches protected children even without cascading; ordinary ones it does not.
    Node* ordinary = Node::create();
    node->addChild(ordinary);
    node->setOpacity(100);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);
    node->setColor(Color3B(0, 128, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(0, 128, 255));
    node->setCameraMask(4, true);
    EXPECT_EQ(child->getCameraMask(), 4);

    // Removed without cleanup while running: exited, its actions kept (paused).
    child->runAction(MoveBy::create(1, Vec2(1, 0)));
    events.clear();
    child->retain();
    node->removeProtectedChild(child, false);
    EXPECT_EQ(events, (std::vector<std::string>{"start exit", "exit"}));
    EXPECT_EQ(child->getActionManager()->getNumberOfRunningActionsInTarget(child), 1);
    EXPECT_EQ(child->getParent(), nullptr);
    node->addProtectedChild(child);
    node->removeProtectedChild(child, true);
    EXPECT_EQ(child->getActionManager()->getNumberOfRunningActionsInTarget(child), 0);
    child->release();
    node->onExit();
}
