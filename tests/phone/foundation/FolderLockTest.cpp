#include "phone/foundation/FolderLock.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace phone;
using phone::testing::TempDir;

// Two hosts on one folder are two processes (tests/cmake/SecondHostTest.sh); a second lock from
// the same process is refused the same way, which lets the lock's life be seen here.
TEST(FolderLockTest, AFolderIsHeldByOneLockAtATimeAndItsPidNamesTheHolder) {
    TempDir root;
    const std::string folder = root / "data/inner";  // made when missing
    const std::string file = folder + "/" + FolderLock::kFileName;
    const std::string self = std::to_string(::getpid()) + "\n";
    {
        // Left by a process that is gone: its pid does not hold the folder.
        AppFolders::writeFileAtomically(file, "999999999\n");
    }
    auto lock = FolderLock::tryAcquire(folder);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->path(), file);
    EXPECT_EQ(AppFolders::readFile(file), self);

    long holder = -1;
    EXPECT_FALSE(FolderLock::tryAcquire(folder, &holder));
    EXPECT_EQ(holder, ::getpid());
    EXPECT_EQ(AppFolders::readFile(file), self) << "a refused lock leaves the holder's pid";

    lock.reset();
    EXPECT_EQ(AppFolders::readFile(file), "") << "let go: no pid names a holder";
    holder = -1;
    lock = FolderLock::tryAcquire(folder, &holder);
    EXPECT_TRUE(lock);
    EXPECT_EQ(holder, 0);
}

TEST(FolderLockTest, AFolderThatCannotBeMadeOrALockFileThatIsNoFileThrows) {
    TempDir root;
    { std::ofstream(root / "file") << "x"; }
    EXPECT_THROW(FolderLock::tryAcquire(root / "file"), Exception);
    AppFolders::createDirectories(root / std::string("data/") + FolderLock::kFileName);
    EXPECT_THROW(FolderLock::tryAcquire(root / "data"), Exception);
}
