// The game state file as the app writes it, read into the store and written back.
#include <gtest/gtest.h>

#include <limits>

#include "app/game/GameMapInfoStore.h"
#include "tests/app/game/GameSceneFixture.h"

namespace zestrel::testing {
namespace {

// Writes a game_map_info file, loads a GameMapInfoStore from it and checks the fields, the log
// line or the text left on disk after a save. The rule running through the tests is that save
// depends on load: a store that could not read its file must not write over it. The session token
// is set in the application before each test, separately from the file. FileUtils is a shared
// instance, so it is destroyed after each test and the next one sets up its own folders.
class GameMapInfoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.install();
        gameApplication().setSessionToken("tok-memory");
    }
    void TearDown() override { quillon::FileUtils::destroyInstance(); }
    GameFiles files;
};

TEST_F(GameMapInfoStoreTest, theAppsFileLoadsAndSavesBackInTheStoresOwnShape) {
    // As the app writes it: "step" as text, an "accountId" the store does not know, two entries
    // for one city, one without a city id, an integer "exceed", and an old file's token.
    files.writeFile("game_map_info",
                    R"({"token":"old-secret","logoUrl":"http://img.example/a.jpg","sex":2,"newUser":true,"maxEnergy":4000,)"
                    R"("isPopup":true,"mapInfo":{"cityId":5,"accountId":"u1","energyValue":300,"cityName":"西安",)"
                    R"("nextCityName":"兰州","vDistance":120,"nextDistance":630000,"nextCityId":6},)"
                    R"("propsInfo":{"id":0,"step":"0"},"routeResultList":[{"cityId":5,"cityName":"西安","tRanking":1,)"
                    R"("exceed":0.5,"days":1},{"cityId":5,"cityName":"西安","tRanking":9,"exceed":12,"days":4},)"
                    R"({"cityName":"无","days":2},"junk"]})");
    GameMapInfoStore store;
    store.load();
    // Both are pointers that stay null when nothing was loaded, and the checks below dereference
    // them.
    ASSERT_TRUE(store.mapInfo && store.propsInfo);
    EXPECT_EQ(store.logoUrl, "http://img.example/a.jpg");
    EXPECT_EQ(store.sex, 2);
    EXPECT_TRUE(store.newUser);
    EXPECT_TRUE(store.isPopup);
    EXPECT_EQ(store.maxEnergy, 4000);
    EXPECT_EQ(store.mapInfo->cityId, 5);
    EXPECT_EQ(store.mapInfo->vDistance, 120);
    EXPECT_EQ(store.propsInfo->step, 0);
    // Arrivals are keyed by city id, so four list entries become two records: the second entry for
    // city 5 replaces the first (ranking 9, not 1), the one without an id is filed under -1, and
    // the bare string "junk" is skipped.
    ASSERT_EQ(store.arrivals.size(), 2u);
    EXPECT_EQ(store.arrivals.at(5)->tRanking, 9);
    EXPECT_DOUBLE_EQ(store.arrivals.at(5)->exceed, 12);
    EXPECT_EQ(store.arrivals.at(-1)->cityName, "无");
    // The token is the one in memory, not the file's.
    EXPECT_EQ(store.getToken(), "tok-memory");

    store.save();
    const std::string saved = files.readFile("game_map_info");
    EXPECT_EQ(saved.find("token"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("old-secret"), std::string::npos);
    EXPECT_EQ(saved.find("accountId"), std::string::npos);
    // The step was read from the text "0" but is written as a number.
    EXPECT_NE(saved.find(R"("propsInfo":{"id":0,"step":0})"), std::string::npos) << saved;
    // Compared as one string, so the order of the members counts too. Members the store does not
    // keep, such as nextDistance, are missing from the saved mapInfo.
    EXPECT_NE(saved.find(R"({"logoUrl":"http://img.example/a.jpg","sex":2,"newUser":true,"maxEnergy":4000,"isPopup":true,)"
                         R"("mapInfo":{"cityId":5,"nextCityId":6,"vDistance":120,"energyValue":300,"cityName":"西安","nextCityName":"兰州"})"),
              std::string::npos)
        << saved;
    // A second store proves that the saved text can be read again, including the record under -1.
    GameMapInfoStore again;
    again.load();
    EXPECT_EQ(again.arrivals.size(), 2u);
    EXPECT_EQ(again.mapInfo->nextCityName, "兰州");
}

TEST_F(GameMapInfoStoreTest, aFileThatDoesNotReadIsNeverReplaced) {
    // Three ways to be unreadable: empty, cut off in the middle, and valid JSON whose root is an
    // array instead of an object.
    for (const std::string& text : {std::string(""), std::string("{\"mapInfo\":"), std::string("[1,2]")}) {
        files.writeFile("game_map_info", text);
        GameMapInfoStore store;
        store.load();
        EXPECT_FALSE(store.mapInfo) << text;
        store.save();
        EXPECT_EQ(files.readFile("game_map_info"), text);
    }
    // Without the file nothing is made.
    fs::remove(files.userFolder + "game_map_info");
    // The file was removed behind FileUtils' back, so its cached lookups have to be dropped or the
    // old path could still be found.
    quillon::FileUtils::getInstance()->purgeCachedEntries();
    GameMapInfoStore store;
    store.load();
    store.save();
    EXPECT_FALSE(files.exists("game_map_info"));
}

// The reader's code on a line of its own, then where and why; an empty file reads as code 1.
TEST_F(GameMapInfoStoreTest, aTextThatIsNotJsonLogsTheParsersCodeAndLoadsNothing) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {{"not json", "map data parse error: 3 "}, {"", "map data parse error: 1 "}};
    for (const auto& c : cases) {
        files.writeFile("game_map_info", c.text);
        ::testing::internal::CaptureStdout();
        GameMapInfoStore store;
        store.load();
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(store.isLoaded()) << c.text;
        // The added leading newline lets the message match on the first line of the log as well.
        // With a newline required on both sides, a longer line that merely contains the message
        // does not pass.
        EXPECT_NE(("\n" + log).find(std::string("\n") + c.line + "\n"), std::string::npos) << log;
    }
}

TEST_F(GameMapInfoStoreTest, hostileTextIsRefusedWithOneLineAndTheFileStays) {
    // 300,000 nested arrays would exhaust the stack of a parser that recurses once per level.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    // The root is an object this time, so the refusal cannot come from the root's type; 400 levels
    // below a known member are already too deep.
    const std::string deepInside = R"({"mapInfo":)" + std::string(400, '[') + std::string(400, ']') + "}";
    // 5e308 is beyond the largest double, about 1.8e308, so the number cannot be represented.
    const std::string huge = R"({"routeResultList":[{"cityId":5,"exceed":5e308}]})";
    for (const std::string& text : {deep, deepInside, huge}) {
        files.writeFile("game_map_info", text);
        ::testing::internal::CaptureStdout();
        GameMapInfoStore store;
        store.load();
        const std::string log = ::testing::internal::GetCapturedStdout();
        // The first text is 600,000 characters long, so only its start goes into a failure
        // message.
        EXPECT_FALSE(store.isLoaded()) << text.substr(0, 40);
        EXPECT_NE(log.find("game_map_info: refused"), std::string::npos) << log;
        store.save();
        EXPECT_EQ(files.readFile("game_map_info"), text);
    }
}

TEST_F(GameMapInfoStoreTest, aStateTheWriterRefusesIsNotSavedAndTheOldFileStaysWhole) {
    const std::string text = gameState(5, 10, 300);
    files.writeFile("game_map_info", text);
    GameMapInfoStore store;
    store.load();
    ASSERT_TRUE(store.isLoaded());
    auto city = std::make_unique<ArrialCity>();
    city->cityId = 5;
    // JSON has no way to write infinity, so this one value makes the whole state unwritable:
    // toJson gives nothing and save must give up before it touches the old file.
    city->exceed = std::numeric_limits<double>::infinity();
    store.arrivals[5] = std::move(city);
    EXPECT_FALSE(store.toJson());
    ::testing::internal::CaptureStdout();
    store.save();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("game_map_info: not saved"), std::string::npos) << log;
    EXPECT_EQ(files.readFile("game_map_info"), text);
}

TEST_F(GameMapInfoStoreTest, copiesLeftHalfWrittenByAKilledSaveGoAtTheNextLoad) {
    files.writeFile("game_map_info", gameState(5, 10, 300));
    // Another process's interrupted save, and a file that only looks alike.
    files.writeFile("game_map_info.tmp-999999-3", R"({"mapInfo":{"cit)");
    // The name starts the same but lacks the ".tmp-" part, so the clean-up must not match on the
    // beginning alone.
    files.writeFile("game_map_info_old", "kept");
    GameMapInfoStore store;
    store.load();
    EXPECT_TRUE(store.isLoaded());
    EXPECT_FALSE(files.exists("game_map_info.tmp-999999-3"));
    EXPECT_TRUE(files.exists("game_map_info_old"));
    // A save that completes must not leave a temporary copy of its own behind either.
    store.save();
    for (const auto& entry : fs::directory_iterator(files.userFolder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(GameMapInfoStoreTest, membersOfAnotherTypeCountAsAbsent) {
    files.writeFile("game_map_info",
                    R"({"sex":"2","newUser":1,"maxEnergy":4000.5,"mapInfo":{"cityId":"3","vDistance":7},"routeResultList":{}})");
    GameMapInfoStore store;
    store.load();
    ASSERT_TRUE(store.mapInfo);
    // Values are not converted: the text "2", the number 1 for a flag and the fraction 4000.5 each
    // leave the default of 0 or false.
    EXPECT_EQ(store.sex, 0);
    EXPECT_FALSE(store.newUser);
    EXPECT_EQ(store.maxEnergy, 0);
    EXPECT_EQ(store.mapInfo->cityId, 0);
    // A wrong member costs only itself. The cityId given as text is ignored, while vDistance
    // beside it is still read.
    EXPECT_EQ(store.mapInfo->vDistance, 7);
    // routeResultList is an object here, not an array, so it yields no records and the load still
    // succeeds.
    EXPECT_TRUE(store.arrivals.empty());
}

}  // namespace
}  // namespace zestrel::testing
