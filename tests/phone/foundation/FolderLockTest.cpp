#include "phone/foundation/FolderLock.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"

#include "TempDir.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace phone;
using phone::testing::TempDir;

namespace {
std::string lockMessage(const std::string& folder) {
    try {
        FolderLock::tryAcquire(folder);
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}
}  // namespace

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

// The lock file's name can be deleted or replaced under a running host; the folder it locked
// cannot, so a second holder stays out either way.
TEST(FolderLockTest, ALockFileDeletedOrReplacedUnderTheHolderLetsNoSecondHolderIn) {
    TempDir root;
    const std::string folder = root / "data";
    const std::string file = folder + "/" + FolderLock::kFileName;
    auto lock = FolderLock::tryAcquire(folder);
    ASSERT_TRUE(lock);

    ASSERT_EQ(::unlink(file.c_str()), 0);
    EXPECT_FALSE(FolderLock::tryAcquire(folder)) << "the lock file deleted";
    EXPECT_FALSE(std::filesystem::exists(file)) << "a refused holder makes no file";

    AppFolders::writeFileAtomically(file, "999999999\n");
    long holder = -1;
    EXPECT_FALSE(FolderLock::tryAcquire(folder, &holder)) << "the lock file replaced";
    EXPECT_EQ(holder, 999999999) << "the pid read is what the file says";
    EXPECT_EQ(AppFolders::readFile(file), "999999999\n");

    lock.reset();
    EXPECT_TRUE(FolderLock::tryAcquire(folder));
}

// A host that locks the lock file alone (an earlier build) and this one keep each other out.
TEST(FolderLockTest, AHolderOfTheLockFileAloneAndAFolderHolderKeepEachOtherOut) {
    TempDir root;
    const std::string folder = root / "data";
    const std::string file = folder + "/" + FolderLock::kFileName;
    AppFolders::createDirectories(folder);
    AppFolders::writeFileAtomically(file, "4242\n");
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    long holder = -1;
    EXPECT_FALSE(FolderLock::tryAcquire(folder, &holder));
    EXPECT_EQ(holder, 4242);
    EXPECT_EQ(AppFolders::readFile(file), "4242\n");
    ::close(fd);

    auto lock = FolderLock::tryAcquire(folder);
    ASSERT_TRUE(lock);
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// A device whose data partition is mounted read-only: the app runs on it, so the lock is taken
// there too (and keeps a second holder out); no pid file can be made.
TEST(FolderLockTest, AReadOnlyFolderIsLockedWithoutAPidFile) {
    TempDir root;
    const std::string folder = root / "data";
    const std::string file = folder + "/" + FolderLock::kFileName;
    AppFolders::createDirectories(folder);
    zestrel::testing::ReadOnlyFolder readOnly(folder);
    auto lock = FolderLock::tryAcquire(folder);
    ASSERT_TRUE(lock);
    long holder = -1;
    EXPECT_FALSE(FolderLock::tryAcquire(folder, &holder));
    EXPECT_EQ(holder, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    lock.reset();
    EXPECT_TRUE(FolderLock::tryAcquire(folder));
}

// What the name holds when it is no lock file of the host's: refused with a line naming it,
// and nothing written through it (a hard link's other name keeps the user's bytes).
TEST(FolderLockTest, ALockFileThatIsNoPlainFileOfOneNameIsRefusedAndLeftAsItIs) {
    TempDir root;
    { std::ofstream(root / "file") << "x"; }
    EXPECT_THROW(FolderLock::tryAcquire(root / "file"), Exception) << "a folder that cannot be made";

    const std::string mine = root / "notes.txt";
    struct Case {
        const char* name;
        std::function<void(const std::string& lockFile)> make;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& f) { AppFolders::createDirectories(f); }, "Is a directory"},
        {"a symlink", [&](const std::string& f) { ASSERT_EQ(::symlink(mine.c_str(), f.c_str()), 0); },
         "symbolic links"},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is a FIFO"},
        {"a hard link", [&](const std::string& f) { ASSERT_EQ(::link(mine.c_str(), f.c_str()), 0); },
         "2 names (a hard link)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root / (std::string("data-") + std::to_string(&c - cases.data()));
        const std::string lockFile = folder + "/" + FolderLock::kFileName;
        AppFolders::createDirectories(folder);
        AppFolders::writeFileAtomically(mine, "the user's own words\n");
        c.make(lockFile);
        const std::string message = lockMessage(folder);
        EXPECT_NE(message.find(lockFile), std::string::npos) << message;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(AppFolders::readFile(mine), "the user's own words\n");
    }
}
