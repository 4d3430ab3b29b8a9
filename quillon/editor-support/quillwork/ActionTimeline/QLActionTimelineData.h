#pragma once
// quillwork::timeline::ActionTimelineData: the action tag that ties a node to the timelines of
// an animation.
#include "quillon/base/QLRef.h"

namespace quillwork::timeline {

class ActionTimelineData : public quillon::Ref {
public:
    static ActionTimelineData* create(int actionTag);

    ~ActionTimelineData() override = default;

    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual bool init(int actionTag);

protected:
    friend struct quillon::CreateAccess;
    ActionTimelineData() = default;

    int _actionTag = 0;
};

}  // namespace quillwork::timeline
