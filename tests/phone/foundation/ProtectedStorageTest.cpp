/*
 * Checks a small store that keeps JSON records by id in one file inside a private folder. Records
 * are saved, replaced and removed through one object and read back through another, which shows
 * that the state lives on disk. Other tests spoil the setting first, with loose permissions,
 * symbolic links or broken content, and then look at what the next call does. Modes are compared
 * exactly: 0700 for the folder and 0600 for the file.
 */
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/ProtectedStorage.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace phone;
using phone::testing::TempDir;

namespace {
// Uses lstat so that a symbolic link is reported as itself rather than as its target. A path that
// cannot be examined gives 0, which matches none of the expected modes.
unsigned modeOf(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}
// The token is a recognisable text, so that the link test can search an error message for it.
const Json kLogin = {{"ZRUserInfo", {{"accountId", "10086"}, {"nickName", "跑者"}}}, {"ZRAPIToken", "secret-token"}};
}  // namespace

TEST(ProtectedStorageTest, SaveReadReplaceAndDeleteOneRecordById) {
    TempDir dir;
    ProtectedStorage store(dir / "Protected");
    const std::string id = dir / "Documents/LoginUserInfo.plist";  // ids may look like paths
    // Reading before the first save finds neither record nor file and gives an empty result, not
    // an error.
    EXPECT_EQ(store.read(id), std::nullopt);
    store.save(id, kLogin);
    store.save("ZRVisitorToken", Json{{"token", "v"}});
    EXPECT_EQ(store.read(id), kLogin);
    store.save(id, Json{{"ZRAPIToken", "new"}});  // replaced as a whole
    EXPECT_EQ(store.read(id), (Json{{"ZRAPIToken", "new"}}));
    store.remove(id);
    store.remove(id);  // nothing there: no error
    EXPECT_EQ(store.read(id), std::nullopt);
    // A second object on the same folder reads from disk, and removing the other record has left
    // this one alone.
    EXPECT_EQ(ProtectedStorage(dir / "Protected").read("ZRVisitorToken"), (Json{{"token", "v"}}));
    EXPECT_EQ(modeOf(dir / "Protected"), 0700u);
    EXPECT_EQ(modeOf(store.filePath()), 0600u);
}

TEST(ProtectedStorageTest, LoosePermissionsAreTightenedBeforeUse) {
    TempDir dir;
    ProtectedStorage store(dir / "Protected");
    store.save("k", kLogin);
    ASSERT_EQ(::chmod((dir / "Protected").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(store.filePath().c_str(), 0644), 0);
    // A read is enough to tighten the modes again: both folder and file are back to private
    // without a save.
    EXPECT_EQ(store.read("k"), kLogin);
    EXPECT_EQ(modeOf(dir / "Protected"), 0700u);
    EXPECT_EQ(modeOf(store.filePath()), 0600u);
}

TEST(ProtectedStorageTest, RefusesLinksAndNonFoldersWithoutLeakingContents) {
    TempDir dir;
    AppFolders::createDirectories(dir / "elsewhere");
    // The link leads to a real, usable folder, so the save has to fail because of the link and not
    // because of a missing target.
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "Linked").c_str()), 0);
    EXPECT_THROW(ProtectedStorage(dir / "Linked").save("k", kLogin), Exception);

    ProtectedStorage store(dir / "Protected");
    // This save creates the folder and the file; the file is then swapped for a link whose target
    // does not exist.
    store.save("k", kLogin);
    ::unlink(store.filePath().c_str());
    ASSERT_EQ(::symlink((dir / "elsewhere/file").c_str(), store.filePath().c_str()), 0);
    try {
        store.save("k", kLogin);
        FAIL() << "a linked record file was used";
    } catch (const Exception& e) {
        // Error texts may end up in logs, so they must not carry the record's contents.
        EXPECT_EQ(std::string(e.what()).find("secret-token"), std::string::npos);
    }
    // Had the save followed the link, it would have created this target.
    EXPECT_FALSE(AppFolders::fileExists(dir / "elsewhere/file"));
}

TEST(ProtectedStorageTest, DamagedFileIsSetAsideAndStorageStartsOver) {
    TempDir dir;
    ProtectedStorage store(dir / "Protected");
    store.save("k", kLogin);
    // Written with mode 0600, so that the broken JSON is the one thing wrong with the file.
    AppFolders::writeFileAtomically(store.filePath(), "{broken", 0600);
    EXPECT_EQ(store.read("k"), std::nullopt);
    // The unreadable file is kept under a new name rather than overwritten, and the next save
    // starts with an empty store.
    EXPECT_TRUE(AppFolders::fileExists(store.filePath() + ".corrupt"));
    store.save("k", kLogin);
    EXPECT_EQ(store.read("k"), kLogin);
}

TEST(ProtectedStorageTest, StandardFollowsTheDataRoot) {
    TempDir root;
    AppFolders::setDataRoot(root.path());
    // The data root is set first, because the location of the standard store derives from it.
    ProtectedStorage::standard().save("k", Json{{"a", 1}});
    EXPECT_EQ(ProtectedStorage::standard().filePath(), root / "Library/Protected/ProtectedStorage.json");
    EXPECT_TRUE(AppFolders::fileExists(root / "Library/Protected/ProtectedStorage.json"));
}
