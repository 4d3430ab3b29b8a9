#pragma once
// Small growable pointer arrays for hot paths: qlArray retains its Ref elements, qlCArray holds
// untyped values it does not own. Both double when they run out of room and never shrink.
#include <sys/types.h>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

// The invalid index.
constexpr ssize_t QL_INVALID_INDEX = -1;

struct qlArray {
    ssize_t num;
    ssize_t max;
    Ref** arr;
};

struct qlCArray {
    ssize_t num;
    ssize_t max;
    void** arr;
};

// A new array with room for capacity elements (7 when 0), zero-filled; nullptr when no memory.
qlArray* qlArrayNew(ssize_t capacity);
// Releases the elements, frees the array and sets the caller's pointer to nullptr.
void qlArrayFree(qlArray*& arr);
void qlArrayDoubleCapacity(qlArray* arr);
void qlArrayEnsureExtraCapacity(qlArray* arr, ssize_t extra);
ssize_t qlArrayGetIndexOfObject(qlArray* arr, Ref* object);
bool qlArrayContainsObject(qlArray* arr, Ref* object);
// Retains and appends; the caller makes room first.
void qlArrayAppendObject(qlArray* arr, Ref* object);
// Releases (when releaseObj) and removes the element, closing the gap.
void qlArrayRemoveObjectAtIndex(qlArray* arr, ssize_t index, bool releaseObj = true);
// Releases every element, the last first.
void qlArrayRemoveAllObjects(qlArray* arr);

qlCArray* qlCArrayNew(ssize_t capacity);
void qlCArrayFree(qlCArray* arr);
void qlCArrayDoubleCapacity(qlCArray* arr);
// Inserts before index (index == num appends); grows one insertion before it would be full.
void qlCArrayInsertValueAtIndex(qlCArray* arr, void* value, ssize_t index);
void qlCArrayRemoveValueAtIndex(qlCArray* arr, ssize_t index);
void qlCArrayRemoveAllValues(qlCArray* arr);

NS_QL_END
