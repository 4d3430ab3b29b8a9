#include "phone/services/CrashReporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "phone/foundation/AppFolders.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

// Kept out of line and named, so the report has a frame to find. The null write is the point:
// the undefined-behaviour sanitizer would otherwise stop the process before the signal.
__attribute__((noinline, no_sanitize("null"))) void crashByNullWrite(volatile int* p) {
    *p = 42;
}

__attribute__((noinline)) void crashByAbort() {
    std::abort();
}

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("zestrel-crash-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(CrashReporterTest, FatalSignalLeavesASymbolisedReportForTheNextStart) {
    struct Case {
        int signal;
        const char* name;
        const char* function;
        void (*crash)();
    };
    const Case cases[] = {
        {SIGSEGV, "SIGSEGV", "crashByNullWrite", [] { crashByNullWrite(nullptr); }},
        {SIGABRT, "SIGABRT", "crashByAbort", [] { crashByAbort(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        std::string token = "tok-3f9a1c77e2";  // what a logged-in app holds in memory and settings
        EXPECT_EXIT(
            {
                ::setenv("ZESTREL_API_TOKEN", token.c_str(), 1);
                CrashReporter::shared().start(folder.string());
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), "");

        std::vector<CrashReport> reports = CrashReporter::collect(folder.string());
        ASSERT_EQ(reports.size(), 1u);
        const CrashReport& r = reports[0];
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_EQ(r.signalName, c.name);
        ASSERT_FALSE(r.frames.empty());
        bool found = false;
        for (const auto& f : r.frames) found = found || f.function.find(c.function) != std::string::npos;
        EXPECT_TRUE(found) << r.text;
        EXPECT_NE(r.text.find(c.function), std::string::npos);
        EXPECT_EQ(r.text.find(token), std::string::npos) << "no token in the report";
        EXPECT_TRUE(fs::exists(r.path));
        EXPECT_EQ(fs::status(r.path).permissions() & fs::perms::others_read, fs::perms::none);
        // Collected once: the raw file is gone, the report stays.
        EXPECT_TRUE(CrashReporter::collect(folder.string()).empty());
        EXPECT_TRUE(fs::exists(r.path));
    }
}

TEST_F(CrashReporterTest, UnreadableCrashFileIsDroppedWithoutAReport) {
    fs::create_directories(folder);
    AppFolders::writeFileAtomically((folder / "crash-1.raw").string(), "garbage\n");
    EXPECT_TRUE(CrashReporter::collect(folder.string()).empty());
    EXPECT_FALSE(fs::exists(folder / "crash-1.raw"));
}

}  // namespace
