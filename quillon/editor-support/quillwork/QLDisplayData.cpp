/*
 * Creates autoreleased display records and copies the name and type of one record into another.
 */
#include "quillon/editor-support/quillwork/QLDisplayData.h"

namespace quillwork {

DisplayData* DisplayData::create() {
    auto* d = new DisplayData();
    d->autorelease();
    return d;
}

void DisplayData::copy(DisplayData* other) {
    displayName = other->displayName;
    displayType = other->displayType;
}

}  // namespace quillwork
