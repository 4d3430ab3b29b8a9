/*
 * Checks what a failed engine assertion prints, whom it tells and whether the program goes on,
 * then how script events reach an installed engine. AssertionCapture turns the fatal stop into an
 * exception, so the log can be read afterwards; tests without it see the default behaviour. The
 * script engine manager is a shared singleton, so tests that create it destroy it again before
 * they end.
 */
#include <gtest/gtest.h>

#include "AssertionCapture.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLScriptSupport.h"

using namespace quillon;
using quillon_test::AssertionCapture;
using quillon_test::AssertionFailure;

namespace {
// Stands in for a script engine that claims the message: returning true from offerAssertion
// suppresses the log line.
struct TakesAssertions : ScriptEngine {
    explicit TakesAssertions(std::vector<std::string>* offered) : offered(offered) {}
    bool offerAssertion(const char* message) override {
        offered->push_back(message);
        return true;
    }
    // The list belongs to the test, so it can still be read after destroyInstance.
    std::vector<std::string>* offered;
};

// The condition is spelled out because the death test below matches its text, 1 == 2, in the
// program's last output.
void failWith(const char* message) { QLASSERT(1 == 2, message); }
}  // namespace

TEST(AssertionPath, FailedAssertionLogsOneLineThenStops) {
    AssertionCapture capture;
    testing::internal::CaptureStdout();
    EXPECT_THROW(failWith("bad input"), AssertionFailure);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assert failed: bad input\n");
}

TEST(AssertionPath, PlainAssertionOnlyStops) {
    AssertionCapture capture;
    testing::internal::CaptureStdout();
    // A plain check carries no message, so the capture falls back to the condition's source text,
    // "false".
    EXPECT_QLASSERT(QLASSERT_PLAIN(false), "false");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(AssertionPath, ScriptEngineThatTakesTheMessageSkipsTheLogButNotTheStop) {
    AssertionCapture capture;
    std::vector<std::string> offered;
    ScriptEngineManager::getInstance()->setScriptEngine(new TakesAssertions(&offered));
    testing::internal::CaptureStdout();
    EXPECT_THROW(failWith("taken"), AssertionFailure);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ScriptEngineManager::destroyInstance();
    EXPECT_EQ(offered, std::vector<std::string>{"taken"});
    // Asks without creating: getInstance here would bring a new manager into being.
    EXPECT_EQ(ScriptEngineManager::getInstanceIfExists(), nullptr);
}

TEST(AssertionPath, ReportLogsCallsTheHookAndGoesOn) {
    AssertionCapture capture;
    testing::internal::CaptureStdout();
    bool wentOn = false;
    QLREPORT(false, "Only base type (bool, string, float, double, int) could be converted");
    wentOn = true;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Assert failed: Only base type (bool, string, float, double, int) could be converted\n");
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST(AssertionPath, ReportWithoutHookGoesOn) {
    testing::internal::CaptureStdout();
    QLREPORT(false, "reported");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assert failed: reported\n");
}

TEST(AssertionPathDeathTest, WithoutHookTheProgramStops) {
    // The statement runs in a child process, so the real stop ends that process and not the test
    // run.
    EXPECT_DEATH(failWith("fatal text"), "Assertion `1 == 2' failed");
}

TEST(ScriptSupport, NoEngineMeansNoHookIsTaken) {
    EXPECT_FALSE(ScriptEngineManager::sendAssertToScript("x"));
    EXPECT_FALSE(ScriptEngineManager::sendNodeEventToScript(nullptr, kNodeOnEnter));
    EXPECT_FALSE(ScriptEngineManager::sendActionEventToScript(nullptr, 0, nullptr));
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
    ScriptEngineManager::destroyInstance();
}

TEST(ScriptSupport, NodeEventsReachAnInstalledEngine) {
    struct Recorder : ScriptEngine {
        explicit Recorder(std::vector<int>* codes) : codes(codes) {}
        int dispatchScriptEvent(ScriptEvent* event) override {
            auto* data = static_cast<BasicScriptData*>(event->data);
            // Packs event type and node code into one number. The expected 1 and 0 thus stand for
            // type 0 with codes 1 and 0.
            codes->push_back(event->type * 100 + *static_cast<int*>(data->value));
            return 1;
        }
        std::vector<int>* codes;
    };
    std::vector<int> codes;
    auto* engine = new Recorder(&codes);
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    EXPECT_TRUE(ScriptEngineManager::sendNodeEventToScript(nullptr, kNodeOnExit));
    // A call that came from script: the plain form clears the flag, the extended form keeps it.
    engine->setCalledFromScript(true);
    // While the called-from-script flag is set, both forms return false and nothing is dispatched,
    // which is why neither cleanup event appears in codes.
    EXPECT_FALSE(ScriptEngineManager::sendNodeEventToScriptExtended(nullptr, kNodeOnCleanup));
    EXPECT_TRUE(engine->isCalledFromScript());
    EXPECT_FALSE(ScriptEngineManager::sendNodeEventToScript(nullptr, kNodeOnCleanup));
    EXPECT_FALSE(engine->isCalledFromScript());
    ScriptEngineManager::sendNodeEventToScriptAlways(nullptr, kNodeOnEnter);
    ScriptEngineManager::destroyInstance();
    // Two entries from four sends: the exit event, and the enter event sent through the Always
    // form.
    EXPECT_EQ(codes, (std::vector<int>{1, 0}));
}

TEST(GLErrorCheck, LogsCodeFileOperationAndLine) {
    testing::internal::CaptureStdout();
    // The code is printed with at least four hex digits, so 0x500 becomes 0x0500, and the line
    // ends with an empty one.
    logGLError(0x500, "QLDirector.cpp", "setOpenGLView", 42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenGL error 0x0500 in QLDirector.cpp setOpenGLView 42\n\n");
}

TEST(ScriptSupport, EngineVersionIsConstant) {
    EXPECT_STREQ(engineVersion(), "quillon-3.10");
    // Compares pointers, not text: repeated calls must return the same storage.
    EXPECT_EQ(engineVersion(), engineVersion());
}
