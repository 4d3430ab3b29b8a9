#pragma once
// quillon::Map: a hash table from a key to a reference-counted object; it holds one reference on
// every value it stores.
#include <sys/types.h>

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLRefContainer.h"

NS_QL_BEGIN

// Copying retains every value; clear() and the destructor release them (RefContainer).
template <class K, class V>
class Map : public RefContainer<std::unordered_map<K, V>> {
public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    Map() { static_assert(std::is_convertible<V, Ref*>::value, "Map holds Ref pointers only"); }
    explicit Map(ssize_t capacity) : Map() { _data.reserve(static_cast<size_t>(capacity)); }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }

    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    void reserve(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) result.push_back(entry.first);
        return result;
    }

    // The value under the key, or nullptr.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    // Retains the object first, so that storing the value already under the key keeps it alive.
    void insert(const K& key, V object) {
        QLASSERT(object != nullptr, "Object is nullptr!");
        object->retain();
        erase(key);
        _data.emplace(key, object);
    }
    iterator erase(const_iterator position) {
        QLASSERT(position != _data.cend(), "Invalid iterator!");
        V object = position->second;
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        V object = it->second;
        _data.erase(it);
        object->release();
        return 1;
    }

protected:
    using RefContainer<std::unordered_map<K, V>>::_data;
};

NS_QL_END
