/*
 * Gives a kept request its parameters back from the stored JSON text and tells the database which
 * fields to store.
 */
#include "app/DataCenter/ZRAPICache.h"

#include "app/Category/JSONAdapter.h"

phone::Json ZRAPICache::params() const {
    if (params_) return *params_;
    if (json) {
        if (auto parsed = JSONAdapter::jsonValue(*json)) return *parsed;
    }
    // Null stands for no text as well as for text that does not parse; ZRAPIOutbox::send then
    // POSTs without parameters.
    return phone::Json();
}

void ZRAPICache::setParams(const phone::Json& params) { params_ = params; }

const phone::Schema& ZRAPICache::schema() {
    static const phone::Schema s = phone::SchemaBuilder<ZRAPICache>("ZRAPICache")
                                       .property("cacheId", &ZRAPICache::cacheId)
                                       .property("url", &ZRAPICache::url)
                                       .property("json", &ZRAPICache::json)
                                       .ignore("params")
                                       .build();
    return s;
}
