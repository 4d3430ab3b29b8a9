#pragma once
// A full disk for the length of a scope: every write to a regular file fails (as on a device
// whose storage is full), reads go on. Made with the process's file-size limit set to 0 and
// SIGXFSZ ignored, so write() answers EFBIG instead of ending the test program; both come back
// when the scope ends. Sockets and pipes are not files: the API double still answers.
//
//   {
//       zestrel::testing::FullDisk full;
//       EXPECT_FALSE(ZRCardService::sharedService().deleteCalendarCard(card));
//   }
//
// A disk that fills on the way: FullDisk(FullDisk::largestFileUnder(folder) + 64 * 1024) lets
// every file grow to that many bytes, so small writes still go through and large ones fail part
// of the way.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace zestrel::testing {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytesPerFile = 0) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = std::min(bytesPerFile, saved_.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // The size of the largest regular file in the folder and its subfolders.
    static rlim_t largestFileUnder(const std::string& folder) {
        rlim_t largest = 0;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            largest = std::max<rlim_t>(largest, it->file_size(ec));
        }
        return largest;
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace zestrel::testing
