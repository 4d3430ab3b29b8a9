#include "phone/foundation/FolderLock.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace phone {

namespace {
const char* kLockDomain = "phone.files";

// The pid the holder wrote, 0 when there is none (yet). The holder empties the file and writes
// its pid just after taking the lock: an empty file is read again for a moment.
long readHolderPid(int fd) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n > 0) {
            char* end = nullptr;
            long pid = std::strtol(buf, &end, 10);
            if (end != buf && pid > 0 && (*end == '\n' || *end == '\0')) return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
}  // namespace

std::unique_ptr<FolderLock> FolderLock::tryAcquire(const std::string& folder, long* holderPid) {
    if (holderPid) *holderPid = 0;
    AppFolders::createDirectories(folder);
    const std::string path = AppFolders::join(folder, kFileName);
    // Not O_TRUNC: the holder's pid must still be there for a process that is refused.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        int err = errno;
        throw Exception(kLockDomain, 9, "cannot open the lock file " + path + ": " + std::strerror(err));
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            long pid = readHolderPid(fd);
            if (holderPid) *holderPid = pid;
            ::close(fd);
            return nullptr;
        }
        ::close(fd);
        throw Exception(kLockDomain, 10, "cannot lock " + path + ": " + std::strerror(err));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        int err = errno;
        ::close(fd);
        throw Exception(kLockDomain, 11, "cannot write " + path + ": " + std::strerror(err));
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
}

FolderLock::~FolderLock() {
    // Emptied first: a process refused in between reads no pid rather than this one's.
    if (::ftruncate(fd_, 0) != 0) {
        // The lock goes with the descriptor all the same; the pid left in it names a process
        // that holds nothing.
    }
    ::close(fd_);
}

}  // namespace phone
