// The journey model: the city map parsed into a chain, the player placed from the stored state,
// moved along the route and saved, and the values the map and the HUD show.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "app/game/GameMapDataManager.h"
#include "tests/app/game/GameSceneFixture.h"

namespace zestrel::testing {
namespace {

// Four cities in a line 100 points apart (the start, id 0, on the left), three segments.
std::string lineMap(const std::string& extraCities = "", const std::string& extraLines = "") {
    return R"(<?xml version="1.0"?><map><citys>
<city id="0" name="起点" nameCn="Start" building="" buildingRes="b0.png" cityCardResName="c0" x="0" y="0" buildingx="0" buildingy="0" textX="0" textY="0"/>
<city id="1" name="北京" nameCn="Beijing" building="门" buildingRes="b1.png" cityCardResName="c1" x="100" y="0" buildingx="100" buildingy="50" textX="100" textY="-30"/>
<city id="2" name="天津" nameCn="Tianjin" building="塔" buildingRes="b2.png" cityCardResName="c2" x="200" y="0" buildingx="200" buildingy="50" textX="200" textY="-30"/>
<city id="3" name="济南" nameCn="Jinan" building="泉" buildingRes="b3.png" cityCardResName="c3" x="300" y="100" buildingx="300" buildingy="150" textX="300" textY="70"/>)" +
           extraCities + R"(</citys><citylines>
<line startCityId="0" endCityId="1" distance="1000"/>
<line startCityId="1" endCityId="2" distance="2000"/>
<line startCityId="2" endCityId="3" distance="4000"/>)" +
           extraLines + "</citylines></map>";
}

std::string stateAt(int cityId, int vDistance, int energy = 0) {
    return R"({"logoUrl":"","sex":1,"newUser":false,"maxEnergy":4000,"isPopup":false,"mapInfo":{"cityId":)" +
           std::to_string(cityId) + R"(,"nextCityId":0,"vDistance":)" + std::to_string(vDistance) +
           R"(,"energyValue":)" + std::to_string(energy) +
           R"(,"cityName":"","nextCityName":""},"routeResultList":[]})";
}

class GameMapDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { files.install(); }
    void TearDown() override { quillon::FileUtils::destroyInstance(); }
    // A manager loaded from this map and state ("" leaves the state file out).
    std::unique_ptr<GameMapDataManager> load(const std::string& map, const std::string& state) {
        // The writable folder comes first in the search paths, before the shipped map.
        std::ofstream(files.writable + "map_china.xml") << map;
        if (!state.empty()) {
            files.writeFile("game_map_info", state);
        } else {
            fs::remove(files.userFolder + "game_map_info");
            quillon::FileUtils::getInstance()->purgeCachedEntries();
        }
        auto manager = std::make_unique<GameMapDataManager>();
        manager->load();
        return manager;
    }
    static quillon::Vec2 role(const GameMapDataManager& m) {
        quillon::Vec2 p;
        m.getRolePosition(p);
        return p;
    }
    GameFiles files;
};

TEST_F(GameMapDataManagerTest, theMapParsesIntoOneChainFromTheCityNoSegmentEndsAt) {
    // Lenient numbers: a distance of 12.9 is 12, an id of 7abc is 7; a later city of the same id
    // replaces the earlier one; a segment naming an unknown city is skipped.
    auto m = load(lineMap(R"(<city id="7abc" name="七" nameCn="Seven" building="" buildingRes="" cityCardResName="" x=" +50.5e1xyz" y="-3" buildingx="" buildingy="0" textX="0" textY="0"/>
<city id="2" name="天津新" nameCn="Tianjin" building="" buildingRes="b2.png" cityCardResName="" x="200" y="0" buildingx="0" buildingy="0" textX="0" textY="0"/>)",
                          R"(<line startCityId="3" endCityId="7" distance="12.9"/><line startCityId="3" endCityId="99" distance="5"/>)"),
                  stateAt(0, 0));
    ASSERT_NE(m->getFirstCity(), nullptr);
    EXPECT_EQ(m->getFirstCity()->id, 0);
    std::vector<int> chain;
    for (City* c = m->getFirstCity(); c; c = c->next) chain.push_back(c->id);
    EXPECT_EQ(chain, (std::vector<int>{0, 1, 2, 3, 7}));
    EXPECT_EQ(m->getCity(3)->distanceToNext, 12);
    EXPECT_EQ(m->getCity(7)->position, quillon::Vec2(505, -3));
    EXPECT_EQ(m->getCity(2)->name, "天津新");
    EXPECT_EQ(m->getCity(1)->next, m->getCity(2));
    EXPECT_EQ(m->getCity(2)->prev, m->getCity(1));
    int lines = 0;
    m->forEachLine([&](CityLine* line) {
        ++lines;
        EXPECT_NE(line->start, nullptr);
        EXPECT_NE(line->end, nullptr);
    });
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(m->getTargetCityCount(), 4);
}

TEST_F(GameMapDataManagerTest, thePlayerStandsWhereTheStateSaysAndEveryCityBeforeIsReached) {
    auto m = load(lineMap(), stateAt(2, 1000));
    EXPECT_EQ(m->getCurrentCity()->id, 2);
    EXPECT_TRUE(m->getCity(0)->arrived && m->getCity(1)->arrived && m->getCity(2)->arrived);
    EXPECT_FALSE(m->getCity(3)->arrived);
    EXPECT_EQ(m->getArrivedCityCount(), 2);
    EXPECT_EQ(role(*m), quillon::Vec2(225, 25));
    EXPECT_EQ(m->getProgressPercent(), 25);

    // No state: city 1, nothing run; the energy reads 0 and setting it keeps nothing.
    auto fresh = load(lineMap(), "");
    EXPECT_EQ(fresh->getCurrentCity()->id, 1);
    EXPECT_EQ(fresh->getArrivedCityCount(), 1);
    fresh->setEnergyValue(50);
    EXPECT_EQ(fresh->getEnergyValue(), 0);
    EXPECT_EQ(fresh->getMaxEnergy(), 3500);
    EXPECT_EQ(fresh->getLogoUrl(), "");
}

TEST_F(GameMapDataManagerTest, aStoredCityOffTheChainPutsThePlayerAtTheLastCityNotBackAtTheStart) {
    // A route beyond this map: every city is reached, so the player stands at the last one with
    // nothing left to run, rather than at the start with every city unlocked.
    auto m = load(lineMap(), stateAt(42, 300));
    EXPECT_EQ(m->getCurrentCity()->id, 3);
    EXPECT_TRUE(m->isRouteEnd());
    EXPECT_EQ(m->getArrivedCityCount(), 3);
    EXPECT_EQ(role(*m), m->getCity(3)->position);
    EXPECT_EQ(m->getProgressPercent(), 0);
}

TEST_F(GameMapDataManagerTest, advancingReachesAtMostOneCityAndSavesTheRouteEachTime) {
    auto m = load(lineMap(), stateAt(1, 500, 70));
    quillon::Vec2 out;
    // 1500 of the remaining 1500 arrives at Tianjin exactly.
    EXPECT_TRUE(m->willArrive(1500));
    EXPECT_FALSE(m->willArrive(1499));
    m->advance(1500, out);
    EXPECT_EQ(out, m->getCity(2)->position);
    EXPECT_EQ(m->getCurrentCity()->id, 2);
    EXPECT_EQ(m->getSegmentDistance(), 0);
    EXPECT_EQ(m->getArrivedCityCount(), 2);
    const std::string saved = files.readFile("game_map_info");
    EXPECT_NE(saved.find(R"("mapInfo":{"cityId":2,"nextCityId":3,"vDistance":0,"energyValue":70,"cityName":"天津","nextCityName":"济南"})"),
              std::string::npos)
        << saved;
    // Far more than the segment still stops at the next city (one arrival, one popup, per run;
    // the next route fetch puts the server's position back in the file).
    m->advance(100000, out);
    EXPECT_EQ(m->getCurrentCity()->id, 3);
    EXPECT_EQ(m->getSegmentDistance(), 0);
    // At the last city nothing moves and nothing is written.
    files.writeFile("game_map_info", "{}");
    m->advance(10, out);
    EXPECT_EQ(out, quillon::Vec2(-1, -1));
    EXPECT_FALSE(m->willArrive(10));
    EXPECT_EQ(files.readFile("game_map_info"), "{}");
}

TEST_F(GameMapDataManagerTest, aRunOfNothingStillSavesAndAStoredDistanceOffTheSegmentStandsAtItsNearerEnd) {
    auto m = load(lineMap(), stateAt(1, 0));
    files.writeFile("game_map_info", stateAt(1, 0).substr(0, 20) + "x");  // garbage: overwritten by the save
    quillon::Vec2 out;
    m->advance(0, out);
    EXPECT_EQ(out, m->getCity(1)->position);
    EXPECT_NE(files.readFile("game_map_info").find(R"("cityId":1,"nextCityId":2,"vDistance":0)"), std::string::npos);

    // The server's distance is one run on the segment: ±2^31 stood the role 3,579 segments off
    // its road and the tip at "357913%".
    struct Case {
        int stored;
        quillon::Vec2 at;
        int percent;
    } cases[] = {{3000, {200, 0}, 100}, {INT_MAX, {200, 0}, 100}, {-1, {100, 0}, 0}, {INT_MIN, {100, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto off = load(lineMap(), stateAt(1, c.stored));
        EXPECT_EQ(role(*off), c.at);
        EXPECT_EQ(off->getProgressPercent(), c.percent);
        quillon::Vec2 p;
        off->getFriendPosition(p, 1, c.stored);
        EXPECT_EQ(p, c.at) << "a companion's distance too";
    }
    // A run backwards does not leave the segment either.
    auto back = load(lineMap(), stateAt(1, 500));
    back->advance(INT_MIN, out);
    EXPECT_EQ(out, quillon::Vec2(100, 0));
    EXPECT_EQ(back->getSegmentDistance(), 0);

    // 99.9 % shows 99.
    auto almost = load(lineMap(), stateAt(2, 3996));
    EXPECT_EQ(almost->getProgressPercent(), 99);
}

TEST_F(GameMapDataManagerTest, companionsStandOnTheirSegmentOrNowhere) {
    auto m = load(lineMap(), stateAt(0, 0));
    quillon::Vec2 p;
    m->getFriendPosition(p, 2, 2000);
    EXPECT_EQ(p, quillon::Vec2(250, 50));
    m->getFriendPosition(p, 77, 10);
    EXPECT_EQ(p, quillon::Vec2(-1, -1));
    m->getFriendPosition(p, 3, 10);
    EXPECT_EQ(p, m->getCity(3)->position);
    // At the start no city counts as reached.
    EXPECT_EQ(m->getArrivedCityCount(), 0);
}

TEST_F(GameMapDataManagerTest, arrivalRecordsTakeTheMapsCityNameAndLookupsAddNothing) {
    auto m = load(lineMap(), stateAt(1, 0));
    EXPECT_EQ(m->getArrialCity(2), nullptr);
    EXPECT_EQ(m->store()->arrivals.count(2), 0u);
    auto record = std::make_unique<ArrialCity>();
    record->cityId = 2;
    record->days = 3;
    m->addArrialCity(std::move(record));
    ASSERT_NE(m->getArrialCity(2), nullptr);
    EXPECT_EQ(m->getArrialCity(2)->cityName, "天津");
    auto again = std::make_unique<ArrialCity>();
    again->cityId = 2;
    again->days = 9;
    m->addArrialCity(std::move(again));
    EXPECT_EQ(m->getArrialCity(2)->days, 9);
}

TEST_F(GameMapDataManagerTest, theShippedMapIsOneRouteOfTwentyCities) {
    files.install();
    auto m = std::make_unique<GameMapDataManager>();
    m->load();
    std::vector<int> chain;
    for (City* c = m->getFirstCity(); c; c = c->next) chain.push_back(c->id);
    ASSERT_EQ(chain.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(chain[static_cast<size_t>(i)], i);
    EXPECT_EQ(m->getTargetCityCount(), 19);
    EXPECT_EQ(m->getCity(12)->name, "杭州");
    m->forEachCity([](City* c) {
        EXPECT_GE(c->position.x, 0);
        EXPECT_LE(c->position.x, 2622);
        EXPECT_GE(c->position.y, 0);
        EXPECT_LE(c->position.y, 1800);
        if (c->next) {
            EXPECT_GT(c->distanceToNext, 0) << c->id;
        }
    });
}

}  // namespace
}  // namespace zestrel::testing
