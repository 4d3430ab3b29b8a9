/*
 * Describes the stored record of an API call: the constructor supplies its identity and time, the
 * schema its columns.
 */
#include "app/Foundation/ZRAPIDebugInfo.h"

#include "app/Category/UUIDString.h"

// Key and time are taken when the record is created, so repeated calls to one URL give separate
// rows.
ZRAPIDebugInfo::ZRAPIDebugInfo() : resultId(newObjectUDID()), date(phone::Date::now()) {}

const phone::Schema& ZRAPIDebugInfo::schema() {
    // Built once, on first use; the index on date serves lookups by time.
    static const phone::Schema s = phone::SchemaBuilder<ZRAPIDebugInfo>("ZRAPIDebugInfo")
                                       .property("resultId", &ZRAPIDebugInfo::resultId)
                                       .property("domain", &ZRAPIDebugInfo::domain)
                                       .property("url", &ZRAPIDebugInfo::url)
                                       .property("params", &ZRAPIDebugInfo::params)
                                       .property("response", &ZRAPIDebugInfo::response)
                                       .property("succeed", &ZRAPIDebugInfo::succeed)
                                       .property("date", &ZRAPIDebugInfo::date)
                                       .primaryKey("resultId")
                                       .indexed("date")
                                       .build();
    return s;
}
