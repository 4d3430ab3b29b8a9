// The offline reverse geocoder over the bundled table of places.
#include <gtest/gtest.h>

#include <fstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/RunLoop.h"
#include "phone/sensors/Geocoder.h"
#include "tests/phone/foundation/TempDir.h"

namespace {

using phone::Geocoder;
using phone::Placemark;

// Looks up places by coordinate and checks what the geocoder hands to its callback. askGeocoder()
// starts a lookup, checks that nothing was answered inside the call, then runs the main loop's
// pending work and returns what was recorded. The fixture resets the shared run loop around each
// test and puts it on a virtual clock.
struct GeocodeAnswer {
    std::optional<Placemark> place;
    std::optional<phone::Error> error;
    int calls = 0;
};

GeocodeAnswer askGeocoder(Geocoder& g, phone::Coordinate c) {
    GeocodeAnswer a;
    // The callback writes into a local variable, so it has to run in the runPending() below,
    // before this function returns.
    g.reverseGeocodeLocation(c, [&a](const auto& p, const auto& e) {
        a.place = p;
        a.error = e;
        ++a.calls;
    });
    EXPECT_EQ(a.calls, 0) << "answered inside the caller";
    phone::RunLoop::main().runPending();
    return a;
}

class GeocoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        phone::RunLoop::main().reset();
        phone::RunLoop::main().useVirtualClock(1778000000);
    }
    void TearDown() override { phone::RunLoop::main().reset(); }
};

TEST_F(GeocoderTest, BundledTableAnswersTheNearestCityWithinTheRadius) {
    // Set before the geocoder is built, because the default constructor finds its table through
    // these roots.
    phone::AppFolders::setBundleRoots({std::string(ZESTREL_SOURCE_DIR) + "/resources"});
    Geocoder g;
    EXPECT_GE(g.places().size(), 30u);
    GeocodeAnswer a = askGeocoder(g, {40.0130, 116.3900});  // the sample run's park
    ASSERT_TRUE(a.place) << (a.error ? a.error->description() : "");
    EXPECT_EQ(a.place->city, "北京市");
    EXPECT_EQ(a.place->province, "北京市");
    EXPECT_NEAR(a.place->distance, 13000, 2000);

    GeocodeAnswer far = askGeocoder(g, {0, -30});  // the Atlantic
    EXPECT_FALSE(far.place);
    ASSERT_TRUE(far.error);
    EXPECT_EQ(far.error->code, Geocoder::NoResult);
    // A latitude of 120 is outside -90 to 90, and is reported differently from a valid point with
    // no place near it.
    EXPECT_EQ(askGeocoder(g, {120, 0}).error->code, Geocoder::Invalid);

    // The nearest city is about 13,000 m away, so a radius of 1000 m leaves no answer.
    g.setRadius(1000);
    EXPECT_EQ(askGeocoder(g, {40.0130, 116.3900}).error->code, Geocoder::NoResult);
}

TEST_F(GeocoderTest, CancelDropsTheAnswerAndBadTablesAreRefused) {
    phone::testing::TempDir dir;
    std::ofstream(dir / "p.json") << R"([{"city": "测试市", "latitude": 1, "longitude": 2}])";
    Geocoder g(dir / "p.json");
    int calls = 0;
    g.reverseGeocodeLocation({1, 2}, [&](const auto&, const auto&) { ++calls; });
    g.cancelGeocode();
    phone::RunLoop::main().runPending();
    EXPECT_EQ(calls, 0);
    // About 110 m from the table's only place. The lookup also shows that an earlier cancel does
    // not affect later ones.
    EXPECT_EQ(askGeocoder(g, {1.001, 2}).place->city, "测试市");

    // In turn: no array at the top, a latitude given as text, a latitude out of range, and an
    // entry that is not an object.
    for (const char* bad : {"{}", R"([{"city": "x", "latitude": "1", "longitude": 2}])",
                            R"([{"city": "x", "latitude": 100, "longitude": 2}])", "[1]"}) {
        std::ofstream(dir / "bad.json") << bad;
        EXPECT_THROW(Geocoder(dir / "bad.json"), phone::Exception) << bad;
    }
    phone::AppFolders::setBundleRoots({dir.path() + "/none"});
    // Unlike a bad table, a missing one does not throw here; the lookup reports it.
    Geocoder missing;
    EXPECT_EQ(askGeocoder(missing, {1, 2}).error->code, Geocoder::Unavailable);
}

}  // namespace
