/*
 * Exercises AppFolders against real files below a temporary directory: folder layout, name checks,
 * atomic writes, removal and resource lookup. The data root and the bundle roots are static state,
 * so the fixture sets the first before each test body and the lookup test puts the second back
 * when done.
 */
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

using namespace phone;
using phone::testing::TempDir;

namespace {
class AppFoldersTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the root set here belongs to one
    // test alone.
    void SetUp() override { AppFolders::setDataRoot(root.path()); }
    TempDir root;
};
}  // namespace

TEST_F(AppFoldersTest, FoldersLiveUnderTheDataRootAndAreCreated) {
    EXPECT_EQ(AppFolders::documents(), root / "Documents");
    EXPECT_EQ(AppFolders::caches(), root / "Library/Caches");
    EXPECT_EQ(AppFolders::preferences(), root / "Library/Preferences");
    EXPECT_EQ(AppFolders::tmp(), root / "tmp");
    EXPECT_EQ(AppFolders::userFolder("10086"), root / "Documents/10086");
    // Library/Preferences is compared by path only and is not in this list of folders that must
    // exist.
    for (auto p : {"Documents", "Library/Caches", "tmp", "Documents/10086"})
        EXPECT_TRUE(AppFolders::directoryExists(root / p)) << p;
}

TEST_F(AppFoldersTest, UserFolderRejectsNamesThatLeaveDocuments) {
    // The explicit length 3 keeps the NUL inside the name; built from the bare literal, the string
    // would end at "a" and be an acceptable name.
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../x", "a/b", std::string("a\0b", 3)})
        EXPECT_THROW(AppFolders::userFolder(bad), Exception) << bad;
}

TEST_F(AppFoldersTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
    std::string p = root / "deep/er/file.json";
    AppFolders::writeFileAtomically(p, "first version, longer");
    // The second text is shorter on purpose: 6 characters over 21 would leave a visible tail if
    // the old file were overwritten in place.
    AppFolders::writeFileAtomically(p, "second", 0600);
    EXPECT_EQ(AppFolders::readFile(p), "second");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Counting the entries catches a leftover temporary file under whatever name, since it would
    // raise the count to 2.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(root / "deep/er")) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(AppFoldersTest, FailuresThrowAndRemoveIgnoresErrors) {
    EXPECT_THROW(AppFolders::readFile(root / "missing"), Exception);
    AppFolders::writeFileAtomically(root / "plain", "x");
    EXPECT_THROW(AppFolders::createDirectories(root / "plain"), Exception);
    // "plain" is a regular file here, so it can neither become a directory nor hold a child.
    EXPECT_THROW(AppFolders::writeFileAtomically(root / "plain/child", "x"), Exception);
    AppFolders::removeItem(root / "missing");  // no throw
    AppFolders::createDirectories(root / "tree/a/b");
    AppFolders::writeFileAtomically(root / "tree/a/b/f", "x");
    AppFolders::removeItem(root / "tree");
    EXPECT_FALSE(AppFolders::fileExists(root / "tree"));
}

TEST_F(AppFoldersTest, ResourcesAreFoundThroughTheBundleRootsInOrder) {
    TempDir first, second;
    // "db" is in both roots with the earlier one expected to win, while "food.plist" is only in
    // the second, so finding it requires moving on past the first.
    AppFolders::writeFileAtomically(second / "db", "second");
    AppFolders::writeFileAtomically(second / "food.plist", "p");
    AppFolders::writeFileAtomically(first / "db", "first");
    auto saved = AppFolders::bundleRoots();
    AppFolders::setBundleRoots({first.path(), second.path()});
    EXPECT_EQ(AppFolders::bundle(), first.path());
    EXPECT_EQ(AppFolders::pathForResource("db"), first / "db");
    EXPECT_EQ(AppFolders::pathForResource("food", "plist"), second / "food.plist");
    EXPECT_EQ(AppFolders::pathForResource("food.plist"), second / "food.plist");
    EXPECT_EQ(AppFolders::pathForResource("nothing", "png"), "");
    AppFolders::setBundleRoots(saved);
}
