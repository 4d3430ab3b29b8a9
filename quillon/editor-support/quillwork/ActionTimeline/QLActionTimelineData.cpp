/*
 * Creates the tag holder through createAutoreleased, with a lambda that passes the tag on to init
 * as the object is set up.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineData.h"

#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    return quillon::createAutoreleased<ActionTimelineData>(
        [actionTag](ActionTimelineData* data) { return data->init(actionTag); });
}

bool ActionTimelineData::init(int actionTag) {
    _actionTag = actionTag;
    return true;
}

}  // namespace quillwork::timeline
