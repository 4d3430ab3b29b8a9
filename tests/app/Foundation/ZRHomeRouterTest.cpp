/*
 * Pins down two sides of the home router: the static_asserts fix at compile time which values a
 * route accepts, and the tests fix at run time what open does. Each test registers its openers
 * through setDefaultEntries, calls open, and then reads the vectors or strings those openers
 * wrote, or the toast that appears when no entry exists. The router is one shared object, so
 * entries outlive a test body, and the fixture runs ZRHomeRoutes::install before the base
 * teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/Foundation/ZRHomeRouter.h"
#include "app/Shell/ZRHomeRoutes.h"
#include "phone/ui/NavigationController.h"
#include "tests/app/Foundation/ShellFixture.h"
#include "tests/app/Foundation/ToastTestSupport.h"

namespace {

// Whether Route{value} compiles: a route refuses a value of another type at compile time.
template <class Route, class Value, class = void>
struct RouteTakes : std::false_type {};
// When Route{value} is ill-formed, void_t makes this specialization drop out silently and the
// false primary above is chosen, so a refused type is a testable answer and not a build error.
template <class Route, class Value>
struct RouteTakes<Route, Value, std::void_t<decltype(Route{std::declval<Value>()})>> : std::true_type {};

static_assert(RouteTakes<ZRRoute::CardDetail, std::shared_ptr<ZRCalendarCard>>::value);
static_assert(!RouteTakes<ZRRoute::CardDetail, int>::value);
static_assert(!RouteTakes<ZRRoute::CardDetail, std::shared_ptr<ZRSNSUser>>::value);
static_assert(!RouteTakes<ZRRoute::Social, std::string>::value);
static_assert(!RouteTakes<ZRRoute::Statistics, const char*>::value);
static_assert(!RouteTakes<ZRRoute::RunRecords, phone::ViewController*>::value);
static_assert(!RouteTakes<ZRRoute::WalkTargetPicker, std::function<void(std::string)>>::value);

class ZRHomeRouterTest : public zestrel::testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        zestrel::testing::forgetToastText();
    }
    void TearDown() override {
        ZRHomeRoutes::install();
        ShellTest::TearDown();
    }
    static std::string toast() {
        // A toast may still be waiting as work on the main loop, so that work runs before the text
        // is read.
        phone::RunLoop::main().runPending();
        return zestrel::testing::shownToastText();
    }
};

TEST_F(ZRHomeRouterTest, EachRouteReachesItsOwnEntryWithItsFieldsOrShowsTheToast) {
    auto& router = ZRHomeRouter::shared();
    std::vector<int32_t> statistics;
    std::vector<phone::NavigationController*> managed;
    router.setDefaultEntries([&](ZRHomeRouter& r) {
        r.setEntry([&](const ZRRoute::Statistics& route) { statistics.push_back(route.type); });
        r.setEntry([&](const ZRRoute::CardManage& route) { managed.push_back(route.navigation); });
    });
    auto stack = std::make_shared<phone::NavigationController>(std::make_shared<phone::ViewController>());
    auto* nav = stack.get();

    EXPECT_TRUE(router.open(ZRRoute::Statistics{.type = 3}));
    EXPECT_TRUE(router.open(ZRRoute::CardManage{.navigation = nav}));
    EXPECT_EQ(statistics, std::vector<int32_t>{3});
    EXPECT_EQ(managed, std::vector<phone::NavigationController*>{nav});
    EXPECT_EQ(toast(), "");

    // ManageClock has the same fields as CardManage, but an entry of its own (none here).
    EXPECT_FALSE(router.open(ZRRoute::ManageClock{.navigation = nav}));
    EXPECT_EQ(managed.size(), 1u);
    EXPECT_EQ(toast(), ZRHomeRouter::kNotAvailableText);

    // An empty opener removes the entry; reset brings the defaults back.
    router.setEntry<ZRRoute::Statistics>(nullptr);
    EXPECT_FALSE(router.hasEntry<ZRRoute::Statistics>());
    EXPECT_FALSE(router.open(ZRRoute::Statistics{}));
    router.reset();
    EXPECT_TRUE(router.open(ZRRoute::Statistics{}));
    // The open after reset passes a value-initialised route, so its type arrives as 0; the refused
    // open before it added nothing.
    EXPECT_EQ(statistics, (std::vector<int32_t>{3, 0}));
}

TEST_F(ZRHomeRouterTest, AnOpenerMayReplaceTheTableWhileItRuns) {
    auto& router = ZRHomeRouter::shared();
    std::string seen;
    router.setDefaultEntries([&](ZRHomeRouter& r) {
        r.setEntry([&](const ZRRoute::CityShareCard& route) {
            ZRHomeRouter::shared().reset();  // destroys the table's copy of this opener
            // This writes through the running lambda's own capture after the table has been
            // emptied, so open has to call a copy of the opener that it keeps alive itself.
            seen = route.info.value("cityName", "");
        });
    });
    ZRRoute::CityShareCard card;
    card.info["cityName"] = "杭州";
    EXPECT_TRUE(router.open(card));
    EXPECT_EQ(seen, "杭州");
}

}  // namespace
