/*
 * Stores a node's action tag inside a timeline data object, which init creates and retains, the
 * tag accessors reach through, and the destructor releases.
 */
#include "quillon/editor-support/quillwork/QLComExtensionData.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineData.h"

namespace quillwork {

const char* const ComExtensionData::COMPONENT_NAME = "ComExtensionData";

namespace {
const quillon::ObjectFactory::TypeEntry comExtensionDataTypeEntry("ComExtensionData",
                                                                  &ComExtensionData::createInstance);
}

ComExtensionData::ComExtensionData() {
    _name = COMPONENT_NAME;
}

ComExtensionData::~ComExtensionData() {
    if (_timelineData) _timelineData->release();
}

ComExtensionData* ComExtensionData::create() {
    return quillon::createAutoreleased<ComExtensionData>();
}

quillon::Ref* ComExtensionData::createInstance() {
    return create();
}

bool ComExtensionData::init() {
    _timelineData = timeline::ActionTimelineData::create(0);
    // This is the reference the destructor gives back.
    if (_timelineData) _timelineData->retain();
    return true;
}

void ComExtensionData::setActionTag(int actionTag) {
    if (_timelineData) _timelineData->setActionTag(actionTag);
}

// Without the data object the tag reads as 0, and setActionTag drops its value.
int ComExtensionData::getActionTag() const {
    return _timelineData ? _timelineData->getActionTag() : 0;
}

}  // namespace quillwork
