/*
 * Checks how four containers own what they hold. Item writes its id to a list when it is
 * destroyed, so reference counts and the order of deaths show when a container retains and
 * releases. qlArray, Vector and Map keep references to their objects, while qlCArray stores bare
 * pointers, tested here with small integers that are never real addresses. The Contracts tests
 * check the message given for a null object, a bad index or an end iterator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertionCapture.h"
#include "quillon/base/QLMap.h"
#include "quillon/base/QLVector.h"
#include "quillon/base/qlCArray.h"

using namespace quillon;
using quillon_test::AssertionCapture;

namespace {
// Records the order in which objects die.
struct Item : Ref {
    Item(int id, std::vector<int>* deaths) : id(id), deaths(deaths) {}
    ~Item() override {
        // The list must outlive the items, which is why the tests declare it first.
        if (deaths) deaths->push_back(id);
    }
    int id;
    std::vector<int>* deaths;
};
}  // namespace

TEST(qlArray, NewAppendRemoveAndFree) {
    std::vector<int> deaths;
    qlArray* arr = qlArrayNew(0);
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->max, 7);
    EXPECT_EQ(arr->arr[6], nullptr);  // zero-filled
    Item* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = new Item(i, &deaths);
        qlArrayAppendObject(arr, items[i]);
        items[i]->release();  // the array is the only owner
    }
    qlArrayAppendObject(arr, items[2]);  // the same object twice
    // The array now holds 0, 1, 2, 2, and the search gives the first match.
    EXPECT_EQ(qlArrayGetIndexOfObject(arr, items[2]), 2);
    EXPECT_TRUE(qlArrayContainsObject(arr, items[0]));

    qlArrayRemoveObjectAtIndex(arr, 0);
    EXPECT_EQ(deaths, std::vector<int>{0});
    EXPECT_EQ(arr->num, 3);
    EXPECT_EQ(arr->arr[0], items[1]);
    EXPECT_EQ(arr->arr[1], items[2]);
    EXPECT_EQ(qlArrayGetIndexOfObject(arr, items[0]), -1);

    items[1]->retain();
    // The array's reference passes to the test, so the count stays at 2 with the one retained
    // above, and two releases are due.
    qlArrayRemoveObjectAtIndex(arr, 0, false);  // no release
    EXPECT_EQ(items[1]->getReferenceCount(), 2u);
    items[1]->release();
    items[1]->release();

    // Item 2 is held twice here, so it dies at the second of two releases. The call also sets the
    // caller's pointer to null, which is what the second free receives.
    qlArrayFree(arr);
    EXPECT_EQ(arr, nullptr);
    EXPECT_EQ(deaths, (std::vector<int>{0, 1, 2}));
    qlArrayFree(arr);  // null: nothing
}

TEST(qlArray, FreeReleasesFromTheLastToTheFirst) {
    std::vector<int> deaths;
    qlArray* arr = qlArrayNew(4);
    for (int i = 0; i < 3; ++i) {
        Item* item = new Item(i, &deaths);
        qlArrayAppendObject(arr, item);
        item->release();
    }
    qlArrayFree(arr);
    EXPECT_EQ(deaths, (std::vector<int>{2, 1, 0}));
}

TEST(qlArray, EnsureExtraCapacityDoubles) {
    qlArray* arr = qlArrayNew(7);
    arr->num = 7;  // pretend full (slots hold nulls)
    // 7 + 0 fits in 7 slots, so nothing grows; for 8 more, 15 are needed and the capacity doubles
    // twice, from 7 to 14 to 28.
    qlArrayEnsureExtraCapacity(arr, 0);
    EXPECT_EQ(arr->max, 7);
    qlArrayEnsureExtraCapacity(arr, 8);
    EXPECT_EQ(arr->max, 28);
    // Without this the free would walk over seven null slots and try to release them.
    arr->num = 0;
    qlArrayFree(arr);
}

TEST(qlArray, Contracts) {
    AssertionCapture capture;
    qlArray* arr = qlArrayNew(2);
    EXPECT_QLASSERT(qlArrayAppendObject(arr, nullptr), "Invalid parameter!");
    EXPECT_QLASSERT(qlArrayRemoveObjectAtIndex(arr, 0), "Invalid index. Out of bounds");
    qlArrayFree(arr);
}

TEST(qlCArray, GrowsOneInsertionBeforeItWouldBeFull) {
    qlCArray* one = qlCArrayNew(1);
    // Growth comes when num + 1 reaches max, counted before the insertion: here 0 + 1 = 1 doubles
    // the capacity to 2 although the value would have fitted.
    qlCArrayInsertValueAtIndex(one, reinterpret_cast<void*>(1), 0);
    EXPECT_EQ(one->max, 2);
    qlCArrayFree(one);

    qlCArray* arr = qlCArrayNew(0);
    EXPECT_EQ(arr->max, 7);
    for (intptr_t v = 1; v <= 6; ++v) qlCArrayInsertValueAtIndex(arr, reinterpret_cast<void*>(v), arr->num);
    EXPECT_EQ(arr->max, 7);
    qlCArrayInsertValueAtIndex(arr, reinterpret_cast<void*>(intptr_t(9)), 0);
    EXPECT_EQ(arr->max, 14);  // the seventh made num + 1 reach max first
    EXPECT_EQ(arr->num, 7);
    EXPECT_EQ(reinterpret_cast<intptr_t>(arr->arr[0]), 9);
    EXPECT_EQ(reinterpret_cast<intptr_t>(arr->arr[6]), 6);
    qlCArrayRemoveValueAtIndex(arr, 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(arr->arr[0]), 1);
    EXPECT_EQ(arr->num, 6);
    qlCArrayRemoveAllValues(arr);
    EXPECT_EQ(arr->num, 0);
    EXPECT_EQ(arr->max, 14);
    qlCArrayFree(arr);
    qlCArrayFree(nullptr);
}

TEST(qlCArray, InsertBeyondCapacityFails) {
    AssertionCapture capture;
    qlCArray* arr = qlCArrayNew(2);
    EXPECT_QLASSERT(qlCArrayInsertValueAtIndex(arr, nullptr, 2), "qlCArrayInsertValueAtIndex: invalid index");
    qlCArrayFree(arr);
}

TEST(Vector, HoldsOneReferencePerOccurrence) {
    std::vector<int> deaths;
    Item* item = new Item(1, &deaths);
    {
        Vector<Item*> vector;
        vector.pushBack(item);
        vector.pushBack(item);
        EXPECT_EQ(item->getReferenceCount(), 3u);
        // One call drops a single occurrence; with true, as below, both go and both references are
        // released.
        vector.eraseObject(item);
        EXPECT_EQ(item->getReferenceCount(), 2u);
        vector.pushBack(item);
        vector.eraseObject(item, true);
        EXPECT_TRUE(vector.empty());
        EXPECT_EQ(item->getReferenceCount(), 1u);

        vector.pushBack(item);
        vector.replace(0, item);  // by itself: still alive, same count
        EXPECT_EQ(item->getReferenceCount(), 2u);
        {
            Vector<Item*> copy(vector);
            EXPECT_EQ(item->getReferenceCount(), 3u);
        }
        EXPECT_EQ(item->getReferenceCount(), 2u);
    }
    EXPECT_EQ(item->getReferenceCount(), 1u);
    item->release();
    EXPECT_EQ(deaths, std::vector<int>{1});
}

TEST(Vector, InsertEraseAndLookups) {
    std::vector<int> deaths;
    Vector<Item*> vector(4);
    Item* a = new Item(1, &deaths);
    Item* b = new Item(2, &deaths);
    Item* c = new Item(3, &deaths);
    vector.pushBack(a);
    vector.insert(1, c);  // at size: appends
    vector.insert(1, b);
    // From here the vector is the only owner, so each removal destroys its object.
    for (Item* item : {a, b, c}) item->release();
    EXPECT_EQ(vector.at(0), a);
    EXPECT_EQ(vector.at(1), b);
    EXPECT_EQ(vector.at(2), c);
    EXPECT_EQ(vector.getIndex(c), 2);
    EXPECT_TRUE(vector.contains(b));
    auto next = vector.erase(1);
    EXPECT_EQ(*next, c);
    EXPECT_EQ(deaths, std::vector<int>{2});
    // b is already destroyed, so the search may compare its address but must not read through it.
    EXPECT_EQ(vector.getIndex(b), -1);
    vector.clear();
    // Clearing releases from front to back, a before c, unlike the last-to-first order of
    // qlArrayFree.
    EXPECT_EQ(deaths, (std::vector<int>{2, 1, 3}));
}

TEST(Vector, Contracts) {
    AssertionCapture capture;
    Vector<Item*> vector;
    EXPECT_QLASSERT(vector.pushBack(nullptr), "The object should not be nullptr");
    EXPECT_QLASSERT(vector.at(0), "index out of range in getObjectAtIndex()");
    // Both arguments are wrong; the message shows that the index is checked before the object.
    EXPECT_QLASSERT(vector.insert(1, nullptr), "Invalid index!");
    EXPECT_QLASSERT(vector.erase(0), "Invalid index!");
    vector.popBack();  // reported, and nothing to remove
    // The four failures above leave no entry here; only the popBack on the empty vector does.
    EXPECT_EQ(capture.reports, std::vector<std::string>{"no objects added"});
    EXPECT_TRUE(vector.empty());
}

TEST(Map, InsertReplacesAndReleases) {
    std::vector<int> deaths;
    Item* a = new Item(1, &deaths);
    Item* b = new Item(2, &deaths);
    {
        Map<std::string, Item*> map;
        map.insert("k", a);
        map.insert("k", a);  // the same object under its own key: one container reference
        EXPECT_EQ(a->getReferenceCount(), 2u);
        map.insert("k", b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(map.at("k"), b);
        EXPECT_EQ(map.at("missing"), nullptr);
        map.insert("other", a);
        auto it = map.erase(map.find("other"));
        (void)it;
        EXPECT_EQ(a->getReferenceCount(), 1u);
        map.insert("other", a);
        a->release();
        b->release();
        EXPECT_TRUE(deaths.empty());
    }
    // Only the number of deaths is checked, so the test does not depend on the order in which the
    // map lets go.
    EXPECT_EQ(deaths.size(), 2u);
}

TEST(Map, Contracts) {
    AssertionCapture capture;
    Map<int, Item*> map;
    EXPECT_QLASSERT(map.insert(1, nullptr), "Object is nullptr!");
    EXPECT_QLASSERT(map.erase(map.end()), "Invalid iterator!");
}
