/*
 * Checks that createAutoreleased builds an object, runs its init step and leaves it to the current
 * pool, and that a failed init destroys the object at once and gives null.
 */
#include <gtest/gtest.h>

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLCreate.h"

using namespace quillon;

namespace {
int s_destroyed = 0;

// Made only through its factory, as the engine's classes are.
class Made : public Ref {
public:
    static Made* create(bool succeed) {
        return createAutoreleased<Made>([&](Made* m) { return m->initWith(succeed); });
    }
    // Without a callable the factory runs init().
    static Made* createPlain() { return createAutoreleased<Made>(); }
    ~Made() override { ++s_destroyed; }
    bool initialised = false;

protected:
    // Lets the factory reach the protected constructor and init().
    friend struct quillon::CreateAccess;
    Made() = default;
    bool init() { return initWith(true); }
    bool initWith(bool succeed) {
        initialised = succeed;
        return succeed;
    }
};
}  // namespace

TEST(CreateAutoreleased, HandsOutAnInitialisedObjectThePoolReleasesAndFreesAFailedOne) {
    s_destroyed = 0;
    AutoreleasePool pool("create test");
    Made* made = Made::create(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->initialised);
    // This one reference is the pool's, so made and plain dangle once the pool is cleared.
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_TRUE(pool.contains(made));
    Made* plain = Made::createPlain();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->initialised);

    EXPECT_EQ(Made::create(false), nullptr);
    EXPECT_EQ(s_destroyed, 1);  // the failed one, at once

    pool.clear();
    EXPECT_EQ(s_destroyed, 3);
}
