#include "quillon/3d/QLModelDataCache.h"

#include "quillon/renderer/QLGLProgramState.h"

NS_QL_BEGIN

ModelDataCache* ModelDataCache::getInstance() {
    // Never destroyed: its buffers belong to GL, which is gone by the time statics are torn down.
    static ModelDataCache* cache = new ModelDataCache();
    return cache;
}

const ModelDataCache::Entry* ModelDataCache::find(const std::string& key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : it->second.get();
}

bool ModelDataCache::add(const std::string& key, std::unique_ptr<Entry> entry) {
    if (!entry || _entries.count(key)) return false;
    _entries.emplace(key, std::move(entry));
    return true;
}

NS_QL_END
