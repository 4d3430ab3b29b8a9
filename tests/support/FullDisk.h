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
#include <csignal>
#include <sys/resource.h>

namespace zestrel::testing {

class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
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
