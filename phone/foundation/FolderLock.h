#pragma once
// A folder kept by one process at a time: an advisory lock (flock) on the folder itself, held
// while the FolderLock lives, with the holder's process id written into the file "zestrel.lock"
// inside it so that a process refused can say who has the folder.
//
//   long holder = 0;
//   auto lock = phone::FolderLock::tryAcquire(phone::AppFolders::dataRoot(), &holder);
//   if (!lock) ...  // another process (pid `holder`) has the folder
//
// The lock is on the folder's own open file, not on a name inside it: a lock file deleted or
// replaced under the holder lets nobody in, and a read-only folder is locked all the same (its
// holder writes no pid there). The lock goes with the process however that ends (a crash,
// SIGKILL), so a pid file left behind by a process that is gone blocks nobody. The lock is per
// open file, not per process: a second tryAcquire on the same folder from the same process is
// refused too. The pid file is also locked, so that a host that locked only that file (an older
// build) and this one keep each other out.
//
// The host writes only into a pid file it can tell is its own kind: a regular file of one link
// (a hard link to a file of the user's, a symlink, a folder, a FIFO under that name are refused
// with a line saying so, and left as they are).
#include <memory>
#include <string>

namespace phone {

class FolderLock {
public:
    static constexpr const char* kFileName = "zestrel.lock";

    // Takes the lock on `folder` (created when missing) without waiting. Answers nullptr when
    // another holder has it; `holderPid` (when given) then gets the pid written in the file, 0
    // when none could be read. Throws phone::Exception (domain "phone.files") when the folder or
    // the file cannot be made or opened, the file is not a regular file of one link, or the file
    // system refuses the lock. On a read-only folder it answers the lock without a pid file.
    static std::unique_ptr<FolderLock> tryAcquire(const std::string& folder, long* holderPid = nullptr);
    ~FolderLock();  // lets go of the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& path() const { return path_; }  // the pid file

private:
    FolderLock(int folderFd, int fd, std::string path) : folderFd_(folderFd), fd_(fd), path_(std::move(path)) {}
    int folderFd_;  // holds the lock
    int fd_;        // the pid file, -1 when none could be written
    std::string path_;
};

}  // namespace phone
