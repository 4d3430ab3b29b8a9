#pragma once
// A folder kept by one process at a time: an advisory lock (flock) on the file "zestrel.lock"
// inside it, held while the FolderLock lives, with the holder's process id written into the file
// so that a process refused can say who has the folder.
//
//   long holder = 0;
//   auto lock = phone::FolderLock::tryAcquire(phone::AppFolders::dataRoot(), &holder);
//   if (!lock) ...  // another process (pid `holder`) has the folder
//
// The lock belongs to the open file: it goes with the process however that ends (a crash,
// SIGKILL), so a lock file left behind by a process that is gone blocks nobody. The file itself
// stays (deleting it would let a third process lock a new file while the second still holds the
// old one). The lock is per open file, not per process: a second tryAcquire on the same folder
// from the same process is refused too.
#include <memory>
#include <string>

namespace phone {

class FolderLock {
public:
    static constexpr const char* kFileName = "zestrel.lock";

    // Takes the lock on `folder` (created when missing) without waiting. Answers nullptr when
    // another holder has it; `holderPid` (when given) then gets the pid written in the file, 0
    // when none could be read. Throws phone::Exception (domain "phone.files") when the folder or
    // the file cannot be made, or the file system refuses the lock.
    static std::unique_ptr<FolderLock> tryAcquire(const std::string& folder, long* holderPid = nullptr);
    ~FolderLock();  // lets go of the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& path() const { return path_; }  // the lock file

private:
    FolderLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

}  // namespace phone
