/*
 * Exercises reference counting together with the autorelease pools and with the script engine's
 * part in an object's destruction. Most tests learn that an object died from an int its destructor
 * raises, so they need not touch the object afterwards. The pools hang off the singleton
 * PoolManager, so the tests share its current pool. A test that parks an object there has to clear
 * the pool before the counter, a local variable, goes out of scope.
 */
#include <gtest/gtest.h>

#include "AssertionCapture.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLRef.h"
#include "quillon/base/QLScriptSupport.h"

using namespace quillon;
using quillon_test::AssertionCapture;

namespace {

// Reports its destruction through a counter the test owns. The counter has to outlive the probe,
// including the time the probe spends parked in a pool; null means nobody is counting.
struct RefProbe : Ref {
    explicit RefProbe(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~RefProbe() override {
        if (destroyed) ++*destroyed;
    }
    int* destroyed;
};

// A destructor that makes a temporary object while the pool is being cleared.
struct AutoreleasesOnDestroy : Ref {
    explicit AutoreleasesOnDestroy(int* laterDestroyed) : laterDestroyed(laterDestroyed) {}
    // The temporary has no owner but the pool, so a clear of that pool is what finally destroys it
    // and raises the counter.
    ~AutoreleasesOnDestroy() override { (new RefProbe(laterDestroyed))->autorelease(); }
    int* laterDestroyed;
};

AutoreleasePool* pool() { return PoolManager::getInstance()->getCurrentPool(); }

}  // namespace

TEST(PoolManager, FirstInstanceHasOneNamedPool) {
    // Starts from a fresh manager, so the name and the pool checked below do not depend on the
    // tests run before.
    PoolManager::destroyInstance();
    AutoreleasePool* current = PoolManager::getInstance()->getCurrentPool();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getName(), "quillon autorelease pool");
    // A nested pool becomes current and hands the place back when it ends.
    {
        AutoreleasePool inner("inner");
        EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &inner);
    }
    EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), current);
}

TEST(AutoreleasePool, ClearDestroysUnretainedAndKeepsRetainedObjects) {
    int destroyed = 0;
    RefProbe* dropped = new RefProbe(&destroyed);
    dropped->autorelease();
    RefProbe* kept = new RefProbe(&destroyed);
    kept->autorelease();
    // The count goes from 1 to 2 here and the clear takes it back to 1, while the dropped probe
    // goes from 1 to 0 and dies.
    kept->retain();
    pool()->clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(AutoreleasePool, EachOccurrenceStandsForOneReference) {
    int destroyed = 0;
    RefProbe* probe = new RefProbe(&destroyed);
    probe->retain();
    probe->retain();
    // Parking does not lower the count, it only promises a release at the next clear. Two entries
    // for one object therefore take 3 down to 1.
    probe->autorelease();
    probe->autorelease();
    EXPECT_TRUE(pool()->contains(probe));
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    pool()->clear();
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_FALSE(PoolManager::getInstance()->isObjectInPools(probe));
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AutoreleasePool, ObjectsAutoreleasedDuringClearWaitForTheNextClear) {
    int laterDestroyed = 0;
    (new AutoreleasesOnDestroy(&laterDestroyed))->autorelease();
    // The first clear runs the destructor that parks the temporary. Were that entry handled in the
    // same pass, the counter would already be 1.
    pool()->clear();
    EXPECT_EQ(laterDestroyed, 0);
    EXPECT_FALSE(pool()->isClearing());
    pool()->clear();
    EXPECT_EQ(laterDestroyed, 1);
}

// Lets a test put the count where a broken caller would leave it.
struct Counted : RefProbe {
    using RefProbe::RefProbe;
    // Writes the count without any check or destruction, which retain and release would not allow.
    void setCount(unsigned int count) { _referenceCount = count; }
};

TEST(Ref, ReleasingTheLastReferenceOfAPooledObjectFails) {
    AssertionCapture capture;
    int destroyed = 0;
    Counted* parked = new Counted(&destroyed);
    parked->autorelease();
    // The release takes the last reference while a pool entry still points at the object. The
    // assertion comes before the destruction, so the counter stays at 0.
    EXPECT_QLASSERT(parked->release(), "The reference shouldn't be 0 because it is still in autorelease pool.");
    EXPECT_EQ(destroyed, 0);
    parked->setCount(1);  // give the pool its reference back
    pool()->clear();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, AnObjectParkedInAnOuterPoolStillCountsAsPooled) {
    AssertionCapture capture;
    int destroyed = 0;
    Counted* parked = new Counted(&destroyed);
    parked->autorelease();  // in the outer pool
    {
        AutoreleasePool inner("inner");
        EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(parked));
        EXPECT_FALSE(inner.contains(parked));
        EXPECT_QLASSERT(parked->release(), "The reference shouldn't be 0 because it is still in autorelease pool.");
        parked->setCount(1);
    }
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(parked));
    pool()->clear();
    EXPECT_EQ(destroyed, 1);
    // the pool count costs a Ref no room: it lives in the padding after the script fields
    EXPECT_EQ(sizeof(Ref), 6 * sizeof(void*));
}

TEST(Ref, RetainOrReleaseAtZeroFails) {
    AssertionCapture capture;
    Counted dead;
    // Set by hand, because a release that reached 0 in the normal way would have destroyed the
    // object.
    dead.setCount(0);
    EXPECT_QLASSERT(dead.retain(), "reference count should be greater than 0");
    EXPECT_QLASSERT(dead.release(), "reference count should be greater than 0");
}

TEST(Ref, IdsIncreaseByOnePerObjectWhateverItsClass) {
    struct Other : Ref {};
    // The three are created back to back: another Ref made in between would take an id and break
    // the plus one.
    RefProbe* first = new RefProbe();
    Other* second = new Other();
    RefProbe* third = new RefProbe();
    EXPECT_EQ(second->_ID, first->_ID + 1);
    EXPECT_EQ(third->_ID, second->_ID + 1);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(first->_scriptID, 0);
    EXPECT_EQ(first->_scriptObject, nullptr);
    EXPECT_FALSE(first->_rooted);
    first->release();
    second->release();
    third->release();
}

TEST(Ref, DestructorAsksAKindTwoScriptEngineToDropTheBinding) {
    struct Engine : ScriptEngine {
        explicit Engine(std::vector<Ref*>* removed) : removed(removed) {}
        int getScriptKind() const override { return 2; }
        void removeObjectBinding(Ref* object) override { removed->push_back(object); }
        std::vector<Ref*>* removed;
    };
    std::vector<Ref*> removed;
    ScriptEngineManager::getInstance()->setScriptEngine(new Engine(&removed));
    RefProbe* probe = new RefProbe();
    // The engine has to be installed at this point, since the destructor is what calls it.
    probe->release();
    ScriptEngineManager::destroyInstance();
    ScriptEngineManager::destroyInstance();  // harmless a second time
    ASSERT_EQ(removed.size(), 1u);
    // Compares addresses alone, as the probe is already destroyed.
    EXPECT_EQ(removed[0], static_cast<Ref*>(probe));
}
