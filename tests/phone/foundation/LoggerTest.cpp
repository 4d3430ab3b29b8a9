/*
 * Checks the logger from message to sink: level filtering, daily log files with a limit on their
 * number, sinks that fail, and the console sink. Time comes from the main run loop's virtual
 * clock, so a month of file rolling passes without waiting and file names are predictable. That
 * loop is shared by the whole process, so the fixture resets it before and after each test. Log
 * files are read after a flush, since lines may still be buffered before it.
 */
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace phone;
using phone::testing::TempDir;

namespace {
// Directory iteration has no defined order. The names carry date and time with the largest unit
// first, so sorting them as text also puts them in time order, with the newest last.
std::vector<std::string> logFiles(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gives each test a fresh main loop at a fixed moment and leaves no virtual clock behind for later
// tests.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1463112000);  // 2016-05-13 04:00:00 UTC
    }
    void TearDown() override { RunLoop::main().reset(); }
};
}  // namespace

TEST_F(LoggerTest, LevelsFilterWhatSinksReceive) {
    Logger log;
    std::vector<std::pair<Logger::Level, std::string>> got;
    log.addCallbackSink([&](Logger::Level l, const std::string& m) { got.emplace_back(l, m); });
    log.setLevel(Logger::Level::Info);
    log.verbose("v");
    log.debug("d");
    log.info("shareUrlStr: {} %@");  // braces and percent signs are text, not format
    log.warn("w");
    log.error("数据库尚未初始化, 请先登录!");
    // Off works as a threshold, not as a message level: a message logged at Off is dropped,
    // although the logger is set to Info.
    log.log(Logger::Level::Off, "never");
    using L = Logger::Level;
    EXPECT_EQ(got, (std::vector<std::pair<L, std::string>>{
                       {L::Info, "shareUrlStr: {} %@"}, {L::Warn, "w"}, {L::Error, "数据库尚未初始化, 请先登录!"}}));
    log.setLevel(Logger::Level::Off);
    log.error("dropped");
    EXPECT_EQ(got.size(), 3u);
}

// A file lasts 24 hours from its start rather than until midnight. It opens at 04:00:00, and 86399
// seconds later, on the next calendar day, it is still in use; one more second starts the second
// file.
TEST_F(LoggerTest, FileSinkRollsDailyOnTheRunLoopClockAndKeeps21Files) {
    TempDir dir;
    {
        // The inner scope destroys this logger before another one opens the same folder, as a
        // restart of the program would.
        Logger log;
        log.addFileSink(dir.path());
        log.info("first day");
        RunLoop::main().advance(86399);
        log.info("still first day");
        log.flush();
        EXPECT_EQ(logFiles(dir.path()), (std::vector<std::string>{"zestrel-20160513-040000.log"}));
        RunLoop::main().advance(1);
        log.info("second day");
        log.flush();
        EXPECT_EQ(logFiles(dir.path()).size(), 2u);
        std::string first = AppFolders::readFile(dir / "zestrel-20160513-040000.log");
        EXPECT_NE(first.find("[info] still first day"), std::string::npos);
        EXPECT_EQ(first.find("second day"), std::string::npos);
        // Thirty more days make 32 files in all, from 13 May to 13 June. The 11 oldest are
        // removed, which leaves 21.
        for (int day = 0; day < 30; ++day) {
            RunLoop::main().advance(86400);
            log.error("day " + std::to_string(day));
        }
        log.flush();
        auto files = logFiles(dir.path());
        ASSERT_EQ(files.size(), 21u);
        EXPECT_EQ(files.back(), "zestrel-20160613-040000.log");
    }
    // A restart within a day of the newest file goes on writing to it.
    RunLoop::main().advance(3600);
    // The clock now stands at 05:00 on 13 June, one hour into the newest file, so the new logger
    // appends there and the count stays at 21.
    Logger again;
    again.addFileSink(dir.path());
    again.info("after restart");
    again.flush();
    EXPECT_EQ(logFiles(dir.path()).size(), 21u);
    EXPECT_NE(AppFolders::readFile(dir / "zestrel-20160613-040000.log").find("after restart"), std::string::npos);
}

TEST_F(LoggerTest, LoggingNeverThrowsEvenWhenASinkFails) {
    Logger log;
    log.addCallbackSink([](Logger::Level, const std::string&) { throw std::runtime_error("sink broke"); });
    EXPECT_NO_THROW(log.error("x"));
    TempDir dir;
    AppFolders::writeFileAtomically(dir / "file", "x");
    // Setting up a sink may throw, unlike logging. The failed call must leave the logger usable,
    // which the next line checks while the throwing callback is still attached.
    EXPECT_ANY_THROW(log.addFileSink(dir / "file"));  // a file where the folder should be
    EXPECT_NO_THROW(log.error("still fine"));
    log.addSystemLogSink("zestrel-test");
    log.addConsoleSink();
    EXPECT_NO_THROW(log.info("to console and system log"));
}

TEST_F(LoggerTest, ASecondConsoleSinkDoesNotPrintEachLineTwice) {
    Logger log;
    log.addConsoleSink();
    log.addConsoleSink();
    ::testing::internal::CaptureStderr();
    log.warn("only once");
    // Pushes out what the C library still buffers before the captured text is collected.
    std::fflush(stderr);
    const std::string out = ::testing::internal::GetCapturedStderr();
    const auto first = out.find("only once");
    ASSERT_NE(first, std::string::npos);
    // Searching again from one past the first hit finds a second copy of the line, if there is
    // one.
    EXPECT_EQ(out.find("only once", first + 1), std::string::npos) << out;
}
