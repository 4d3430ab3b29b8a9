/*
 * Describes to the store how a check-in's value is kept, with resultId as the primary key.
 */
#include "app/Records/ZRCardResult.h"

const phone::Schema& ZRCardResult::schema() {
    // Built once, on the first call. uploadStatus is a stored property like the value itself, so
    // the state of the upload is kept with the record.
    static const phone::Schema s = phone::SchemaBuilder<ZRCardResult>("ZRCardResult")
                                       .property("resultId", &ZRCardResult::resultId)
                                       .property("serverResultId", &ZRCardResult::serverResultId)
                                       .property("value", &ZRCardResult::value)
                                       .property("unit", &ZRCardResult::unit)
                                       .property("kcal", &ZRCardResult::kcal)
                                       .property("uploadStatus", &ZRCardResult::uploadStatus)
                                       .primaryKey("resultId")
                                       .build();
    return s;
}
