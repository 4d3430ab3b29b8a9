#include "quillon/base/qlCArray.h"

#include <cstdlib>
#include <cstring>

NS_QL_BEGIN

namespace {
template <class Record>
Record* newRecord(ssize_t capacity, bool zeroFill) {
    if (capacity == 0) capacity = 7;
    auto* record = static_cast<Record*>(malloc(sizeof(Record)));
    if (record == nullptr) return nullptr;
    const size_t bytes = static_cast<size_t>(capacity) * sizeof(void*);
    void* storage = zeroFill ? calloc(static_cast<size_t>(capacity), sizeof(void*)) : malloc(bytes);
    if (storage == nullptr) {
        free(record);
        return nullptr;
    }
    record->num = 0;
    record->max = capacity;
    record->arr = static_cast<decltype(record->arr)>(storage);
    return record;
}

template <class Record>
void doubleCapacity(Record* arr) {
    const ssize_t newMax = arr->max * 2;
    void* grown = realloc(arr->arr, static_cast<size_t>(newMax) * sizeof(void*));
    QLASSERT(grown != nullptr, "qlArrayDoubleCapacity failed. Not enough memory");
    if (grown == nullptr) return;
    arr->max = newMax;
    arr->arr = static_cast<decltype(arr->arr)>(grown);
}
}  // namespace

qlArray* qlArrayNew(ssize_t capacity) { return newRecord<qlArray>(capacity, true); }

void qlArrayFree(qlArray*& arr) {
    if (arr == nullptr) return;
    qlArrayRemoveAllObjects(arr);
    free(arr->arr);
    free(arr);
    arr = nullptr;
}

void qlArrayDoubleCapacity(qlArray* arr) { doubleCapacity(arr); }

void qlArrayEnsureExtraCapacity(qlArray* arr, ssize_t extra) {
    while (arr->max < arr->num + extra) qlArrayDoubleCapacity(arr);
}

ssize_t qlArrayGetIndexOfObject(qlArray* arr, Ref* object) {
    for (ssize_t i = 0; i < arr->num; ++i) {
        if (arr->arr[i] == object) return i;
    }
    return QL_INVALID_INDEX;
}

bool qlArrayContainsObject(qlArray* arr, Ref* object) {
    return qlArrayGetIndexOfObject(arr, object) != QL_INVALID_INDEX;
}

void qlArrayAppendObject(qlArray* arr, Ref* object) {
    QLASSERT(object != nullptr, "Invalid parameter!");
    object->retain();
    arr->arr[arr->num] = object;
    arr->num++;
}

void qlArrayRemoveObjectAtIndex(qlArray* arr, ssize_t index, bool releaseObj) {
    QLASSERT(arr && arr->num > 0 && index >= 0 && index < arr->num, "Invalid index. Out of bounds");
    if (releaseObj && arr->arr[index] != nullptr) arr->arr[index]->release();
    arr->num--;
    const ssize_t remaining = arr->num - index;
    if (remaining > 0) {
        memmove(&arr->arr[index], &arr->arr[index + 1], static_cast<size_t>(remaining) * sizeof(Ref*));
    }
}

void qlArrayRemoveAllObjects(qlArray* arr) {
    while (arr->num > 0) {
        arr->num--;
        arr->arr[arr->num]->release();
    }
}

qlCArray* qlCArrayNew(ssize_t capacity) { return newRecord<qlCArray>(capacity, false); }

void qlCArrayFree(qlCArray* arr) {
    if (arr == nullptr) return;
    qlCArrayRemoveAllValues(arr);
    free(arr->arr);
    free(arr);
}

void qlCArrayDoubleCapacity(qlCArray* arr) { doubleCapacity(arr); }

void qlCArrayInsertValueAtIndex(qlCArray* arr, void* value, ssize_t index) {
    QLASSERT(index < arr->max, "qlCArrayInsertValueAtIndex: invalid index");
    const ssize_t remaining = arr->num - index;
    if (arr->num + 1 == arr->max) qlCArrayDoubleCapacity(arr);
    if (remaining > 0) {
        memmove(&arr->arr[index + 1], &arr->arr[index], static_cast<size_t>(remaining) * sizeof(void*));
    }
    arr->num++;
    arr->arr[index] = value;
}

void qlCArrayRemoveValueAtIndex(qlCArray* arr, ssize_t index) {
    const ssize_t last = --arr->num;
    for (ssize_t i = index; i < last; ++i) arr->arr[i] = arr->arr[i + 1];
}

void qlCArrayRemoveAllValues(qlCArray* arr) { arr->num = 0; }

NS_QL_END
