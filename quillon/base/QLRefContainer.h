#pragma once
// quillon::RefContainer: the ownership that Vector and Map share. It keeps a standard container
// of pointers to reference-counted objects and holds one reference on every stored object: a
// copy retains each object, clear() and the destructor release them.
#include <utility>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

template <class Storage>
class RefContainer {
public:
    void clear() {
        Storage released;
        released.swap(_data);  // the container is already empty when a destructor looks at it
        for (auto& element : released) objectOf(element)->release();
    }

protected:
    RefContainer() = default;
    RefContainer(const RefContainer& other) : _data(other._data) { retainAll(); }
    RefContainer(RefContainer&& other) noexcept { _data.swap(other._data); }
    ~RefContainer() { clear(); }

    RefContainer& operator=(const RefContainer& other) {
        if (this != &other) {
            RefContainer copy(other);
            clear();
            _data.swap(copy._data);
        }
        return *this;
    }
    RefContainer& operator=(RefContainer&& other) noexcept {
        if (this != &other) {
            clear();
            _data.swap(other._data);
        }
        return *this;
    }

    void retainAll() {
        for (auto& element : _data) objectOf(element)->retain();
    }

    Storage _data;

private:
    // The object an element stands for: a sequence holds the pointers, a table the entries.
    template <class T>
    static T objectOf(T object) {
        return object;
    }
    template <class K, class V>
    static V objectOf(const std::pair<const K, V>& entry) {
        return entry.second;
    }
};

NS_QL_END
