#pragma once
// quillon::Vector: an ordered sequence of reference-counted objects that holds one reference
// on every element while it is in the sequence.
#include <algorithm>
#include <sys/types.h>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLRefContainer.h"

NS_QL_BEGIN

// Copying retains every element; clear() and the destructor release them (RefContainer).
template <class T>
class Vector : public RefContainer<std::vector<T>> {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() { static_assert(std::is_convertible<T, Ref*>::value, "Vector holds Ref pointers only"); }
    explicit Vector(ssize_t capacity) : Vector() { reserve(capacity); }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    void reserve(ssize_t n) { _data.reserve(static_cast<size_t>(n)); }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    const T* data() const { return _data.data(); }

    // Index of the first element equal to the object (by address), or -1.
    ssize_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

    T at(ssize_t index) const {
        QLASSERT(index >= 0 && index < size(), "index out of range in getObjectAtIndex()");
        return _data[static_cast<size_t>(index)];
    }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }

    void pushBack(T object) {
        QLASSERT(object != nullptr, "The object should not be nullptr");
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector<T>& other) {
        for (T object : other._data) {
            _data.push_back(object);
            object->retain();
        }
    }
    void insert(ssize_t index, T object) {
        QLASSERT(index >= 0 && index <= size(), "Invalid index!");
        QLASSERT(object != nullptr, "The object should not be nullptr");
        _data.insert(_data.begin() + index, object);
        object->retain();
    }
    // An empty vector is reported and left alone: the scene loader pops a stack that can be empty.
    void popBack() {
        QLREPORT(!_data.empty(), "no objects added");
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first element equal to the object, or all of them.
    void eraseObject(T object, bool removeAll = false) {
        QLASSERT(object != nullptr, "The object should not be nullptr");
        if (removeAll) {
            for (auto it = _data.begin(); it != _data.end();) {
                if (*it == object) {
                    it = _data.erase(it);
                    object->release();
                } else {
                    ++it;
                }
            }
        } else {
            auto it = std::find(_data.begin(), _data.end(), object);
            if (it != _data.end()) {
                _data.erase(it);
                object->release();
            }
        }
    }
    iterator erase(iterator position) {
        QLASSERT(position >= _data.begin() && position < _data.end(), "Invalid index!");
        T object = *position;
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        for (auto it = first; it != last; ++it) (*it)->release();
        return _data.erase(first, last);
    }
    // Releases the element at the index; returns the position now holding the next element.
    iterator erase(ssize_t index) {
        QLASSERT(!_data.empty() && index >= 0 && index < size(), "Invalid index!");
        return erase(_data.begin() + index);
    }
    void replace(ssize_t index, T object) {
        QLASSERT(index >= 0 && index < size(), "Invalid index!");
        QLASSERT(object != nullptr, "The object should not be nullptr");
        object->retain();  // first, so that replacing an element by itself keeps it alive
        _data[static_cast<size_t>(index)]->release();
        _data[static_cast<size_t>(index)] = object;
    }
    void swap(ssize_t index1, ssize_t index2) {
        QLASSERT(index1 >= 0 && index1 < size() && index2 >= 0 && index2 < size(), "Invalid indices");
        std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
    }
    void reverse() { std::reverse(_data.begin(), _data.end()); }

    bool equals(const Vector<T>& other) const { return _data == other._data; }

protected:
    using RefContainer<std::vector<T>>::_data;
};

NS_QL_END
