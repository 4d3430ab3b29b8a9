#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/UserDefaults.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace phone;
using phone::testing::TempDir;

TEST(UserDefaultsTest, TypedValuesSurviveAReloadFromTheFile) {
    TempDir dir;
    {
        UserDefaults d(dir / "UserDefaults.json");
        d.setBool("first_run", true);
        d.setInteger("ZRCalendarMode", 2);
        d.setDouble("total_energy", 12.5);
        d.setString("ZRJPushRegId", "推送-1");
        d.setObject("ZRUserInfoBeModify_Key", Json{{"a", 1}, {"b", {1, 2}}});
        d.setDate("ZRLastFeedbackOverRunTime", Date(1463112000.25));
        d.setData("blob", {0, 1, 254, 255, 7});
    }
    UserDefaults d(dir / "UserDefaults.json");
    EXPECT_TRUE(d.boolForKey("first_run"));
    EXPECT_EQ(d.integerForKey("ZRCalendarMode"), 2);
    EXPECT_DOUBLE_EQ(d.doubleForKey("total_energy"), 12.5);
    EXPECT_EQ(d.stringForKey("ZRJPushRegId"), "推送-1");
    EXPECT_EQ(d.objectForKey("ZRUserInfoBeModify_Key"), (Json{{"a", 1}, {"b", {1, 2}}}));
    EXPECT_EQ(d.dateForKey("ZRLastFeedbackOverRunTime"), Date(1463112000.25));
    EXPECT_EQ(d.dataForKey("blob"), (UserDefaults::Data{0, 1, 254, 255, 7}));
    struct stat st {};
    ASSERT_EQ(::stat(d.filePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(UserDefaultsTest, AbsentKeysGiveZeroOrNoneAndRegisteredDefaultsFillIn) {
    TempDir dir;
    UserDefaults d(dir / "UserDefaults.json");
    EXPECT_TRUE(d.objectForKey("ZRIntroductionVersion").is_null());
    EXPECT_FALSE(d.boolForKey("x"));
    EXPECT_EQ(d.integerForKey("x"), 0);
    EXPECT_EQ(d.stringForKey("x"), std::nullopt);
    EXPECT_EQ(d.dateForKey("x"), std::nullopt);

    d.registerDefaults(Json{{"ZRTestEnvironment", true}, {"voice", "1"}});
    EXPECT_TRUE(d.boolForKey("ZRTestEnvironment"));
    d.setBool("ZRTestEnvironment", false);  // stored value wins
    EXPECT_FALSE(d.boolForKey("ZRTestEnvironment"));
    d.removeObjectForKey("ZRTestEnvironment");  // back to the default
    EXPECT_TRUE(d.boolForKey("ZRTestEnvironment"));
    EXPECT_THROW(d.registerDefaults(Json::array()), Exception);

    UserDefaults again(dir / "UserDefaults.json");  // defaults are not persisted
    EXPECT_TRUE(again.objectForKey("ZRTestEnvironment").is_null());
}

TEST(UserDefaultsTest, ValuesConvertBetweenNumbersTextsAndBools) {
    TempDir dir;
    UserDefaults d(dir / "UserDefaults.json");
    struct Case {
        Json stored;
        bool b;
        std::int64_t i;
        std::optional<std::string> s;
    };
    const Case cases[] = {
        {Json("1"), true, 1, "1"},       {Json("YES"), true, 0, "YES"},  {Json("0"), false, 0, "0"},
        {Json("12abc"), true, 12, "12abc"}, {Json(3.9), true, 3, "3.9"}, {Json(0), false, 0, "0"},
        {Json(true), true, 1, "1"},      {Json::array(), false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        d.setObject("k", c.stored);
        EXPECT_EQ(d.boolForKey("k"), c.b) << c.stored;
        EXPECT_EQ(d.integerForKey("k"), c.i) << c.stored;
        EXPECT_EQ(d.stringForKey("k"), c.s) << c.stored;
    }
    d.setObject("k", nullptr);  // null removes
    EXPECT_TRUE(d.objectForKey("k").is_null());
}

TEST(UserDefaultsTest, DamagedFileIsSetAsideNotFatal) {
    TempDir dir;
    AppFolders::writeFileAtomically(dir / "UserDefaults.json", "{not json");
    UserDefaults d(dir / "UserDefaults.json");
    EXPECT_TRUE(d.objectForKey("anything").is_null());
    EXPECT_TRUE(AppFolders::fileExists(dir / "UserDefaults.json.corrupt"));
    d.setInteger("n", 5);
    EXPECT_EQ(UserDefaults(dir / "UserDefaults.json").integerForKey("n"), 5);
}

TEST(UserDefaultsTest, SynchronizeReportsAFileThatCannotBeWritten) {
    TempDir dir;
    AppFolders::writeFileAtomically(dir / "blocker", "x");  // a file where the folder should be
    UserDefaults d(dir / "blocker/UserDefaults.json");
    d.setInteger("n", 1);  // reported, kept in memory
    EXPECT_EQ(d.integerForKey("n"), 1);
    EXPECT_FALSE(d.synchronize());  // answered, never thrown: callers only meant "save now"
    EXPECT_EQ(d.integerForKey("n"), 1);
    AppFolders::removeItem(dir / "blocker");
    AppFolders::createDirectories(dir / "blocker");
    EXPECT_TRUE(d.synchronize());  // kept, and written once the disk allows
    EXPECT_EQ(UserDefaults(dir / "blocker/UserDefaults.json").integerForKey("n"), 1);
}

TEST(UserDefaultsTest, ResetStandardPointsTheSharedStoreAtAFolder) {
    TempDir a, b;
    UserDefaults::resetStandard(a.path());
    auto& std1 = UserDefaults::standard();
    std1.setString("ZRDeviceToken", "abc");
    UserDefaults::resetStandard(b.path());
    auto& std2 = UserDefaults::standard();
    EXPECT_EQ(&std1, &std2);  // references stay valid
    EXPECT_TRUE(std2.objectForKey("ZRDeviceToken").is_null());
    UserDefaults::resetStandard(a.path());
    EXPECT_EQ(UserDefaults::standard().stringForKey("ZRDeviceToken"), "abc");
    UserDefaults::resetStandard(b.path());
}

TEST(UserDefaultsTest, AValueNestedTooDeepIsDroppedWithALineAndTheRestStays) {
    TempDir dir;
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    AppFolders::writeFileAtomically(dir / "UserDefaults.json", "{\"ZRCalendarMode\":2,\"damaged\":" + deep + "}");
    std::vector<std::string> lines;
    Logger::shared().addCallbackSink([&lines](Logger::Level, const std::string& m) { lines.push_back(m); });
    UserDefaults d(dir / "UserDefaults.json");
    Logger::shared().removeAllSinks();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"damaged\" is nested deeper than 256 levels; dropped"), std::string::npos) << lines[0];
    EXPECT_EQ(d.integerForKey("ZRCalendarMode"), 2);
    EXPECT_TRUE(d.objectForKey("damaged").is_null());
    EXPECT_FALSE(AppFolders::fileExists(dir / "UserDefaults.json.corrupt"));
    // The next write (a dump of the whole store) goes through and leaves the damage behind.
    d.setInteger("n", 5);
    UserDefaults again(dir / "UserDefaults.json");
    EXPECT_EQ(again.integerForKey("n"), 5);
    EXPECT_EQ(again.integerForKey("ZRCalendarMode"), 2);
    EXPECT_LT(AppFolders::readFile(dir / "UserDefaults.json").size(), 200u);
}
