/*
 * Gives a new window record its own id and describes the record to the store, with that id as
 * primary key.
 */
#include "app/Records/ZRSyncInfo.h"

#include "app/Category/UUIDString.h"

// The id is set here because syncId is the primary key, and two records left with an equal one
// would collide.
ZRSyncInfo::ZRSyncInfo() : syncId(newObjectUDID()) {}

const phone::Schema& ZRSyncInfo::schema() {
    // Built on the first call and then reused, so callers may keep the reference.
    static const phone::Schema s = phone::SchemaBuilder<ZRSyncInfo>("ZRSyncInfo")
                                       .property("syncId", &ZRSyncInfo::syncId)
                                       .property("month", &ZRSyncInfo::month)
                                       .property("startDate", &ZRSyncInfo::startDate)
                                       .property("endDate", &ZRSyncInfo::endDate)
                                       .property("succeed", &ZRSyncInfo::succeed)
                                       .primaryKey("syncId")
                                       .build();
    return s;
}
