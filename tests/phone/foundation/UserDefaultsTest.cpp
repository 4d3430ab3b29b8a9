/*
 * Checks a settings store kept in a JSON file: typed reads and writes, conversions, registered
 * defaults, and recovery from damaged files, failed writes and a killed process. Many tests write
 * through one store object and read through a second one built on the same path, because the
 * second sees only what reached the disk. Every test works in its own temporary folders, which are
 * declared before the stores that use them. The standard store and the logger are shared by the
 * whole process, so tests that use them change state that outlives the test.
 */
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/UserDefaults.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace phone;
using phone::testing::TempDir;

TEST(UserDefaultsTest, TypedValuesSurviveAReloadFromTheFile) {
    TempDir dir;
    {
        // The inner scope destroys this store before the next one opens the file, so the checks
        // below cannot be answered from its memory.
        UserDefaults d(dir / "UserDefaults.json");
        d.setBool("first_run", true);
        d.setInteger("ZRCalendarMode", 2);
        d.setDouble("total_energy", 12.5);
        d.setString("ZRJPushRegId", "推送-1");
        d.setObject("ZRUserInfoBeModify_Key", Json{{"a", 1}, {"b", {1, 2}}});
        d.setDate("ZRLastFeedbackOverRunTime", Date(1463112000.25));
        // 254 and 255 never occur in UTF-8, so these bytes could not stand unchanged in a JSON
        // text; the round trip covers their encoding too.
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
    // Only the owner may read or write the settings file.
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
    // A stored false must be told apart from an absent key, or the registered true would show
    // through.
    d.setBool("ZRTestEnvironment", false);  // stored value wins
    EXPECT_FALSE(d.boolForKey("ZRTestEnvironment"));
    d.removeObjectForKey("ZRTestEnvironment");  // back to the default
    EXPECT_TRUE(d.boolForKey("ZRTestEnvironment"));
    // Defaults must be a JSON object, since they are looked up by key.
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
    // Integers come from the leading digits of a text ("12abc" gives 12, "YES" gives 0) and
    // fractions are cut, not rounded (3.9 gives 3). The bool does not simply follow the integer:
    // "YES" is true though its integer is 0. An array converts to nothing.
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
    // A fresh store reads the value, so writing works again at the original path after the damaged
    // file was set aside.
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
    // The plain file has to go first, as a folder of the same name cannot be created beside it.
    AppFolders::removeItem(dir / "blocker");
    AppFolders::createDirectories(dir / "blocker");
    // No setter runs between the failed save and this one, so the value written is the one kept in
    // memory.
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
    // The reset changes the one shared object in place and does not build a new one, so code
    // holding a reference sees the new folder's values.
    EXPECT_EQ(&std1, &std2);  // references stay valid
    EXPECT_TRUE(std2.objectForKey("ZRDeviceToken").is_null());
    UserDefaults::resetStandard(a.path());
    // The token comes back from folder a's file: pointing the store elsewhere neither erased it
    // nor carried it along to b.
    EXPECT_EQ(UserDefaults::standard().stringForKey("ZRDeviceToken"), "abc");
    UserDefaults::resetStandard(b.path());
}

TEST(UserDefaultsTest, AValueNestedTooDeepIsDroppedWithALineAndTheRestStays) {
    TempDir dir;
    // 200000 nested arrays are far past the limit of 256 levels named in the log line below. The
    // brackets balance, so only the depth is at fault, not the syntax.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    AppFolders::writeFileAtomically(dir / "UserDefaults.json", "{\"ZRCalendarMode\":2,\"damaged\":" + deep + "}");
    std::vector<std::string> lines;
    // The sink keeps a reference to the local vector, so it must be removed before the vector goes
    // out of scope.
    Logger::shared().addCallbackSink([&lines](Logger::Level, const std::string& m) { lines.push_back(m); });
    UserDefaults d(dir / "UserDefaults.json");
    // Removed straight after loading, so the count below covers only what the load logged. This
    // drops every sink of the shared logger, not just the one added here.
    Logger::shared().removeAllSinks();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"damaged\" is nested deeper than 256 levels; dropped"), std::string::npos) << lines[0];
    EXPECT_EQ(d.integerForKey("ZRCalendarMode"), 2);
    EXPECT_TRUE(d.objectForKey("damaged").is_null());
    // One dropped value does not make the file count as corrupt, so it is not set aside.
    EXPECT_FALSE(AppFolders::fileExists(dir / "UserDefaults.json.corrupt"));
    // The next write (a dump of the whole store) goes through and leaves the damage behind.
    d.setInteger("n", 5);
    UserDefaults again(dir / "UserDefaults.json");
    EXPECT_EQ(again.integerForKey("n"), 5);
    EXPECT_EQ(again.integerForKey("ZRCalendarMode"), 2);
    // The damaged value alone took 400000 bytes, so a file this small proves it was not written
    // back.
    EXPECT_LT(AppFolders::readFile(dir / "UserDefaults.json").size(), 200u);
}

// A file cut short or changed at any byte lost every setting: the copy written after it is read
// instead, and the file is written again from it.
TEST(UserDefaultsTest, AFileDamagedAtAnyByteIsReadBackFromItsCopy) {
    TempDir dir;
    const std::string path = dir / "UserDefaults.json";
    {
        UserDefaults d(path);
        d.setString("ZRDeviceToken", "abc");
        d.setInteger("ZRCalendarMode", 2);
        d.setObject("list", Json::array({1, "二", 3.5}));
    }
    const std::string good = AppFolders::readFile(path);
    // Parsed from the file itself, so the comparison covers every key that was stored, without
    // listing them again.
    const Json expected = Json::parse(good);
    // Overwrites only the main file and leaves the copy alone, then opens a store and compares
    // each key. Calls build on one another: each needs the copy to be still good after the
    // recovery before it.
    auto damaged = [&](const std::string& bytes) {
        AppFolders::writeFileAtomically(path, bytes);
        UserDefaults d(path);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (d.objectForKey(it.key()) != it.value()) return false;
        return UserDefaults(path).objectForKey("list") == expected["list"];  // written again whole
    };
    // Starts with an empty file (cut 0) and ends with one that lacks its last three bytes.
    for (size_t cut = 0; cut + 2 < good.size(); ++cut) ASSERT_TRUE(damaged(good.substr(0, cut))) << "cut at " << cut;
    for (size_t at = 0; at < good.size(); at += 7) {
        std::string changed = good;
        // JSON allows this control character nowhere unescaped, neither inside a string nor
        // between tokens, so every change makes the text invalid. A printable character could have
        // parsed as a different, wrong value.
        changed[at] = '\x01';
        ASSERT_TRUE(damaged(changed)) << "changed at " << at;
    }
    // With both damaged the store starts empty, as before.
    AppFolders::writeFileAtomically(path, "{not json");
    // The copy is cut short as well, so neither file can be parsed.
    AppFolders::writeFileAtomically(path + ".bak", "{\"a\":");
    EXPECT_TRUE(UserDefaults(path).objectForKey("ZRDeviceToken").is_null());
}

// A process killed at any moment keeps every change whose setter had returned (the file is
// replaced whole, then its copy).
TEST(UserDefaultsTest, NothingAcknowledgedIsLostWhenTheProcessIsKilled) {
    TempDir dir;
    const std::string path = dir / "UserDefaults.json";
    for (int round = 0; round < 3; ++round) {
        // Carries the child's acknowledgements: a number is sent only after its setter has
        // returned, so whatever the parent reads must be on disk.
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            UserDefaults d(path);
            for (int i = 0;; ++i) {
                d.setInteger("k" + std::to_string(i % 50), i);
                // Leaves with _exit so that no destructor runs in the child; TempDir's would
                // delete the folder the parent still needs.
                if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(acks[1]);
        // Reads on until number 200, 237 or 274, depending on the round, so that the kill lands at
        // different points. With the parent's write end closed, a child that dies early ends the
        // loop instead of leaving the read waiting.
        int last = -1, i = 0;
        while (last < 200 + round * 37 && ::read(acks[0], &i, sizeof i) == sizeof i) last = i;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(acks[0]);
        UserDefaults after(path);
        // Numbers share 50 keys, so only the last 50 acknowledged can be checked: for last = 200,
        // these are 151 to 200. The child may have written more before it died, for example 201
        // over 151 in k1, hence "at least" and not "equal".
        for (int k = std::max(0, last - 49); k <= last; ++k)
            EXPECT_GE(after.integerForKey("k" + std::to_string(k % 50)), k) << "round " << round;
        // The copy has to go as well, or the next store would be restored from it and values from
        // this round could satisfy the next round's check.
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bak");
    }
}
