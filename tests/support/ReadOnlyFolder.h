#pragma once
// A read-only folder for the length of a scope, as a device whose data partition is mounted
// read-only: every new open for writing, every file made or renamed under it fails with EROFS;
// reads go on. Made with a read-only bind mount of the folder over itself in a mount namespace
// of the calling thread's own (the main thread, where the app opens its files and database), so
// nothing of it is seen outside the test; at the end the thread goes back to the process's
// namespace and the mount is gone. Needs root (CAP_SYS_ADMIN), as the tests run; without it the
// constructor throws rather than testing nothing.
//
//   {
//       zestrel::testing::ReadOnlyFolder readOnly(dataRoot);
//       launch();
//   }
//
// Files opened for writing before the scope keep writing: a mount changes what later opens see.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zestrel::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        saved_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (saved_ < 0) fail("open /proc/thread-self/ns/mnt");
        if (::unshare(CLONE_NEWNS) != 0) fail("unshare(CLONE_NEWNS)");
        // Private first: the bind mount must not propagate to the process's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("mount --make-rprivate /");
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) fail("mount --bind");
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            fail("mount -o remount,bind,ro");
    }
    ~ReadOnlyFolder() {
        ::umount2(folder_.c_str(), MNT_DETACH);
        ::setns(saved_, CLONE_NEWNS);
        ::close(saved_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    [[noreturn]] void fail(const char* step) {
        std::string message = std::string("ReadOnlyFolder: ") + step + ": " + std::strerror(errno) +
                              " (the read-only folder tests run as root)";
        if (saved_ >= 0) {
            ::setns(saved_, CLONE_NEWNS);
            ::close(saved_);
        }
        throw std::runtime_error(message);
    }
    std::string folder_;
    int saved_ = -1;
};

}  // namespace zestrel::testing
