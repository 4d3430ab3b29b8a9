#pragma once
// Shared set-up of the timeline tests: a fresh autorelease pool drained after each test, a key
// frame that records how the timeline enters and applies it, and a node tree bound by action tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLCreate.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"

namespace quillwork::testing {

// What the timeline did to its frames, in order: "enter 20->40 @25", "apply 20 0.25".
struct TimelineLog {
    std::vector<std::string> lines;
    void clear() { lines.clear(); }
};

class RecordingFrame : public timeline::Frame {
public:
    static RecordingFrame* create(unsigned int index, TimelineLog* log, bool enterWhenPassed = false) {
        auto* frame = quillon::createAutoreleased<RecordingFrame>([&](RecordingFrame* f) {
            f->setFrameIndex(index);
            f->_log = log;
            f->_enterWhenPassed = enterWhenPassed;
            return true;
        });
        return frame;
    }
    void onEnter(Frame* next, int current) override {
        _log->lines.push_back("enter " + std::to_string(_frameIndex) + "->" +
                              std::to_string(next->getFrameIndex()) + " @" + std::to_string(current));
    }
    Frame* clone() override {
        RecordingFrame* copy = create(_frameIndex, _log, _enterWhenPassed);
        copy->cloneProperty(this);
        return copy;
    }
    float lastPercent = -1;

protected:
    friend struct quillon::CreateAccess;
    RecordingFrame() = default;
    void onApply(float percent) override {
        lastPercent = percent;
        _log->lines.push_back("apply " + std::to_string(_frameIndex));
    }
    TimelineLog* _log = nullptr;
};

class TimelineTest : public ::testing::Test {
protected:
    void TearDown() override { quillon::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A node carrying the extension data that binds it to the timelines of actionTag.
    static quillon::Node* taggedNode(int actionTag) {
        quillon::Node* node = quillon::Node::create();
        ComExtensionData* data = ComExtensionData::create();
        data->setActionTag(actionTag);
        node->addComponent(data);
        return node;
    }
};

}  // namespace quillwork::testing
