#pragma once
// quillwork::timeline::EventFrame: a named event, emitted to its timeline action's listener when
// the playhead reaches or passes it inside the playing range.
#include <string>

#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class ActionTimeline;

class EventFrame : public Frame {
public:
    static EventFrame* create();

    void setNode(quillon::Node* node) override;
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    Frame* clone() override;

    void setEvent(const std::string& event) { _event = event; }
    const std::string& getEvent() const { return _event; }

protected:
    friend struct quillon::CreateAccess;
    EventFrame() = default;
    bool init();

    std::string _event;
    ActionTimeline* _action = nullptr;  // not retained
};

}  // namespace quillwork::timeline
