/*
 * Checks that UserDefault keeps its values in phone::UserDefaults and moves values from an older
 * XML file into it as keys are used. A read looks at the XML file first: an element found there
 * goes into the platform store and leaves the file, so it can win over a stored value once. The
 * fixture gives each test a new store directory, but the XML path is shared, so the file is
 * removed on both sides of a test. The singleton is rebuilt after the store has been swapped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/UserDefaults.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/platform/QLFileUtils.h"

using quillon::Data;
using quillon::UserDefault;

namespace {
// One data root for the program (the old file's path is set once per process); each test gets
// a fresh platform store and writes its own old file.
std::string dataRoot() {
    // The lambda runs on the first call only, so the directory is made and registered with
    // AppFolders before any test asks for a path below it.
    static const std::string root = [] {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/quillon-userdefault-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        phone::AppFolders::setDataRoot(dir);
        return dir;
    }();
    return root;
}

class UserDefaultTest : public ::testing::Test {
protected:
    // The order matters: the store is reset first, then the singleton is dropped and created
    // again, so that ud starts out on the new store.
    void SetUp() override {
        const std::string root = dataRoot();
        // gtest builds a new fixture object for each test, so the counter is static: the first
        // test uses prefs-1, the next prefs-2.
        static int n = 0;
        const std::string prefs = root + "/prefs-" + std::to_string(++n);
        phone::AppFolders::createDirectories(prefs);
        phone::UserDefaults::resetStandard(prefs);
        UserDefault::destroyInstance();
        ud = UserDefault::getInstance();
        std::remove(UserDefault::getXMLFilePath().c_str());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        std::remove(UserDefault::getXMLFilePath().c_str());
    }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next UserDefault call. Whatever the file held before is replaced.
    void writeOldFile(const std::string& body) {
        std::ofstream(UserDefault::getXMLFilePath()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                     << "<userDefaultRoot>" << body << "</userDefaultRoot>\n";
    }
    // An absent file reads as an empty string, so a find() that gives npos holds whether one
    // element or the whole file has gone.
    std::string oldFile() {
        std::ifstream in(UserDefault::getXMLFilePath());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool oldFileExists() { return std::ifstream(UserDefault::getXMLFilePath()).good(); }

    UserDefault* ud = nullptr;
};
}  // namespace

TEST_F(UserDefaultTest, OldFileLivesInTheCachesFolder) {
    EXPECT_EQ(UserDefault::getXMLFilePath(), phone::AppFolders::caches() + "/UserDefault.xml");
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    writeOldFile("<a>1</a>");
    EXPECT_TRUE(UserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, ValuesRoundTripThroughTheSharedPlatformStore) {
    ud->setBoolForKey("first_run", true);
    ud->setIntegerForKey("total_energy", 42);
    ud->setFloatForKey("f", 1.25f);
    ud->setDoubleForKey("d", 2.5);
    ud->setStringForKey("s", "文字");
    Data bytes;
    // The length is passed explicitly because the middle byte is zero and would end a C string
    // after one byte.
    bytes.copy(reinterpret_cast<const unsigned char*>("\x01\x00\x02"), 3);
    ud->setDataForKey("blob", bytes);
    ud->flush();

    EXPECT_TRUE(ud->getBoolForKey("first_run", false));
    EXPECT_EQ(ud->getIntegerForKey("total_energy", 0), 42);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("f", 0), 1.25f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("d", 0), 2.5);
    EXPECT_EQ(ud->getStringForKey("s"), "文字");
    const Data back = ud->getDataForKey("blob");
    ASSERT_EQ(back.getSize(), 3);
    EXPECT_EQ(0, std::memcmp(back.getBytes(), "\x01\x00\x02", 3));

    // The app's own settings see the same keys, unprefixed.
    EXPECT_EQ(phone::UserDefaults::standard().integerForKey("total_energy"), 42);
    // The other direction: a value written on the platform side is visible through UserDefault
    // under the same key.
    phone::UserDefaults::standard().setBool("is_show_release", true);
    EXPECT_TRUE(ud->getBoolForKey("is_show_release", false));

    EXPECT_EQ(ud->getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    EXPECT_EQ(ud->getStringForKey("missing", "dflt"), "dflt");
    EXPECT_TRUE(ud->getDataForKey("missing").isNull());
    EXPECT_FALSE(ud->getBoolForKey(nullptr, false));
    ud->setIntegerForKey(nullptr, 3);  // ignored, no crash
}

TEST_F(UserDefaultTest, OldFileValueWinsOnceThenLeavesTheFile) {
    ud->setIntegerForKey("total_energy", 5);
    // Number text is read up to the first character that does not fit, so "12abc" gives 12, and
    // that replaces the 5 already stored.
    writeOldFile("<total_energy>12abc</total_energy><flag>TRUE</flag><one>1</one><keep>x</keep>");
    EXPECT_EQ(ud->getIntegerForKey("total_energy", 0), 12);
    EXPECT_EQ(phone::UserDefaults::standard().integerForKey("total_energy"), 12);
    EXPECT_EQ(oldFile().find("total_energy"), std::string::npos);
    EXPECT_NE(oldFile().find("<keep>x</keep>"), std::string::npos);

    // Neither "TRUE" nor "1" counts as true in the old file. The default is true here, so a false
    // result must come from the element.
    EXPECT_FALSE(ud->getBoolForKey("flag", true));
    EXPECT_FALSE(ud->getBoolForKey("one", true));
    EXPECT_EQ(ud->getIntegerForKey("total_energy", 0), 12);
}

TEST_F(UserDefaultTest, ElementWithoutTextIsDroppedAndTheLastMigrationRetiresTheFile) {
    ud->setStringForKey("name", "platform");
    // An element without text has no value to offer: the stored "platform" stays, yet the element
    // is still removed.
    writeOldFile("<name/><other>v</other>");
    EXPECT_EQ(ud->getStringForKey("name"), "platform");
    EXPECT_EQ(oldFile().find("name"), std::string::npos);

    EXPECT_EQ(ud->getStringForKey("other"), "v");
    ASSERT_TRUE(oldFileExists());  // an empty root stays until the next lookup
    EXPECT_EQ(ud->getStringForKey("anything", "d"), "d");
    EXPECT_FALSE(oldFileExists());
    EXPECT_EQ(ud->getStringForKey("other"), "v");
}

TEST_F(UserDefaultTest, WritingOrDeletingAKeyRemovesItsOldElement) {
    writeOldFile("<score>100</score><gone>9</gone>");
    // The write must drop the old element too, or the next read would let 100 win over the new 3.
    ud->setIntegerForKey("score", 3);
    EXPECT_EQ(oldFile().find("score"), std::string::npos);
    EXPECT_EQ(ud->getIntegerForKey("score", 0), 3);

    // Deleting also removes the old element, so the deleted value cannot come back.
    ud->setIntegerForKey("gone", 1);
    // The set above already removed this element. It is written again so that the key exists in
    // both places when it is deleted.
    writeOldFile("<gone>9</gone>");
    ud->deleteValueForKey("gone");
    EXPECT_EQ(ud->getIntegerForKey("gone", -1), -1);
    EXPECT_EQ(oldFile().find("gone"), std::string::npos);

    ::testing::internal::CaptureStdout();
    ud->deleteValueForKey(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "the key is invalid\n");
}

TEST_F(UserDefaultTest, DataElementsDecodeFromBase64OrStayWhenInvalid) {
    // "TWFu" is four characters of six bits, which make the three bytes of "Man". "!!!" has no
    // base64 character and decodes to nothing, while the single "T" after a full group in "TWFuT="
    // is an error.
    writeOldFile("<blob>TWFu</blob><empty>!!!</empty><bad>TWFuT=</bad>");
    Data blob = ud->getDataForKey("blob");
    ASSERT_EQ(blob.getSize(), 3);
    EXPECT_EQ(0, std::memcmp(blob.getBytes(), "Man", 3));
    EXPECT_EQ(oldFile().find("blob"), std::string::npos);

    EXPECT_TRUE(ud->getDataForKey("empty").isNull());
    EXPECT_EQ(oldFile().find("empty"), std::string::npos);
    // An empty result still counts as migrated: the store holds a value for the key although the
    // caller sees null data.
    EXPECT_TRUE(phone::UserDefaults::standard().dataForKey("empty").has_value());

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Data fallback;
    fallback.copy(reinterpret_cast<const unsigned char*>("fb"), 2);
    const Data bad = ud->getDataForKey("bad", fallback);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Base64Utils: error decoding");
    ASSERT_EQ(bad.getSize(), 2);
    // After a failed decode the caller gets the fallback and the element stays in the file
    // unchanged.
    EXPECT_NE(oldFile().find("<bad>TWFuT=</bad>"), std::string::npos);
}

TEST_F(UserDefaultTest, UnreadableOldFilesNeverFailAReadOrWrite) {
    for (const char* body : {"", "not xml at all"}) {
        // Written without writeOldFile, so there is no root element to find and the key has to
        // work from the platform store alone.
        std::ofstream(UserDefault::getXMLFilePath()) << body;
        ud->setIntegerForKey("k", 4);
        EXPECT_EQ(ud->getIntegerForKey("k", 0), 4) << '"' << body << '"';
    }
}
