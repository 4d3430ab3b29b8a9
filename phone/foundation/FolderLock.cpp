#include "phone/foundation/FolderLock.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace phone {

namespace {
const char* kLockDomain = "phone.files";

[[noreturn]] void failLock(int code, const std::string& what, const std::string& path, int err) {
    throw Exception(kLockDomain, code, what + " " + path + ": " + std::strerror(err));
}

// 0 when taken, else errno (EWOULDBLOCK: another holder has it).
int lockNow(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no regular file";
}

// The pid the holder wrote, 0 when there is none (yet). The holder writes its pid just after
// taking the lock: a missing or empty file is read again for a moment. Opened for reading only,
// and only when it is a regular file.
long readHolderPid(int folderFd) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int fd = ::openat(folderFd, FolderLock::kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        char buf[32] = {};
        ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, buf, sizeof buf - 1, 0) : -1;
        ::close(fd);
        if (n > 0) {
            char* end = nullptr;
            long pid = std::strtol(buf, &end, 10);
            if (end != buf && pid > 0 && (*end == '\n' || *end == '\0')) return pid;
        }
    }
    return 0;
}

// The pid file, opened for writing and checked to be one the host may empty: a regular file with
// no other name. -1 when the folder takes no writes (read-only, or no new file may be made in it).
int openPidFile(int folderFd, const std::string& path) {
    // Not O_TRUNC: nothing is emptied before it is checked. O_NONBLOCK: a FIFO opens at once.
    int fd = ::openat(folderFd, FolderLock::kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        struct stat st {};
        if (err == EROFS ||
            (err == EACCES && ::fstatat(folderFd, FolderLock::kFileName, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT))
            return -1;
        failLock(9, "cannot open the lock file", path, err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        failLock(9, "cannot open the lock file", path, err);
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        const std::string why = !S_ISREG(st.st_mode)
                                    ? std::string(kindOf(st.st_mode))
                                    : "a file with " + std::to_string(st.st_nlink) + " names (a hard link)";
        throw Exception(kLockDomain, 12,
                        "the lock file " + path + " is " + why +
                            ", not a lock file of this app's: it is left as it is; move it away");
    }
    return fd;
}
}  // namespace

std::unique_ptr<FolderLock> FolderLock::tryAcquire(const std::string& folder, long* holderPid) {
    if (holderPid) *holderPid = 0;
    AppFolders::createDirectories(folder);
    const std::string path = AppFolders::join(folder, kFileName);
    // The folder itself is locked: a name inside it can be deleted or replaced under the holder
    // (a lock on a deleted file let a second host in), the folder the holder opened cannot, and it
    // opens and locks on a read-only file system too.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) failLock(9, "cannot open the data folder", folder, errno);
    auto refused = [&](int fd) {
        long pid = readHolderPid(folderFd);
        if (holderPid) *holderPid = pid;
        if (fd >= 0) ::close(fd);
        ::close(folderFd);
        return nullptr;
    };
    if (int err = lockNow(folderFd)) {
        if (err == EWOULDBLOCK) return refused(-1);
        ::close(folderFd);
        failLock(10, "cannot lock", folder, err);
    }
    int fd = -1;
    try {
        fd = openPidFile(folderFd, path);
    } catch (...) {
        ::close(folderFd);
        throw;
    }
    if (fd >= 0) {
        // A host that locks the pid file alone (an older build) keeps this one out, and is kept out.
        if (int err = lockNow(fd)) {
            if (err == EWOULDBLOCK) return refused(fd);
            ::close(fd);
            ::close(folderFd);
            failLock(10, "cannot lock", path, err);
        }
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            int err = errno;
            ::close(fd);
            ::close(folderFd);
            failLock(11, "cannot write", path, err);
        }
    }
    return std::unique_ptr<FolderLock>(new FolderLock(folderFd, fd, path));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        // Emptied first, still locked: a process refused in between reads no pid rather than this one's.
        if (::ftruncate(fd_, 0) != 0) {
            // The lock goes with the descriptors all the same; the pid left in it names a process
            // that holds nothing.
        }
        ::close(fd_);
    }
    ::close(folderFd_);
}

}  // namespace phone
