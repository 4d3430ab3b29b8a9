// The random steps of the fault-finding runs (tests/support/RandomSteps.h): a seed's lines are
// the same every time and are steps the runner knows, well formed, of every kind the runs need.
#include "tests/support/RandomSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "phone/services/ScenarioSteps.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/phone/ui/UIFixture.h"

using namespace phone;
using zestrel::testing::randomScenario;
using zestrel::testing::randomSteps;

namespace {

class RandomStepsTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        installScenarioSteps();
        Application::shared().setURLSchemes({"zestrelapp"});
        Application::shared().launch(std::make_shared<ApplicationDelegate>());
    }
};

TEST_F(RandomStepsTest, ASeedGivesTheSameStepsEveryTime) {
    EXPECT_EQ(randomSteps(7, 300), randomSteps(7, 300));
    EXPECT_NE(randomSteps(7, 300), randomSteps(8, 300));
    // A longer run of a seed begins with its shorter one, so a failure is cut down by its count.
    const auto shorter = randomSteps(7, 100), longer = randomSteps(7, 300);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
    // Pinned: the same lines on every machine and standard library.
    const auto first = randomSteps(1, 3);
    EXPECT_EQ(first, (std::vector<std::string>{"background", "wait 4.0", "foreground", "tap 261 595", "wait 0.5"}));
    EXPECT_EQ(randomScenario(1, 3).substr(0, randomScenario(1, 3).find('\n')),
              "# random steps: seed 1, 3 steps (random-steps 1 3)");
}

TEST_F(RandomStepsTest, TheStepsAreWellFormedAndOfEveryKind) {
    std::map<std::string, int> kinds;
    std::set<std::string> typed;
    for (std::uint64_t seed : {1, 2, 3}) {
        for (const auto& line : randomSteps(seed, 700)) {
            kinds[line.substr(0, line.find(' '))]++;
            if (line.rfind("type ", 0) == 0) typed.insert(line.substr(5));
        }
    }
    for (const char* kind : {"tap", "drag", "pinch", "rotate", "type", "wait", "alert-tap", "push", "push-json",
                             "push-message", "open-url", "shortcut", "background", "foreground", "photo-access",
                             "camera-access", "camera", "share-result", "login-result"})
        EXPECT_GT(kinds[kind], 0) << kind;
    // Typing: nothing at all, Chinese, emoji, some 3,000 characters, quotes and backslashes.
    EXPECT_TRUE(typed.count("\"\""));
    EXPECT_TRUE(typed.count("\"新跑者\""));
    EXPECT_TRUE(typed.count("\"🏃‍♀️💪😀🇨🇳\""));
    EXPECT_TRUE(typed.count("\"a\\\"b\\\\c 'd' <e>\""));
    size_t longest = 0;
    for (const auto& t : typed) longest = std::max(longest, t.size());
    EXPECT_GT(longest, 3000u);

    // Run on a plain screen, a step either runs or cannot be done here; none is malformed.
    ScenarioRunner runner(window);
    runner.setSkipsStepsThatCannotBeDone(true);
    ScenarioResult r = runner.runScript(randomScenario(4, 400), "seed 4");
    EXPECT_TRUE(r.passed) << r.describe();
    EXPECT_GT(r.stepsRun, 200);
    for (const auto& s : r.skipped) {
        const bool cannotBeDone = s.find("no view shows") != std::string::npos ||
                                  s.find("does not take text input") != std::string::npos ||
                                  s.find("no alert is on screen") != std::string::npos;
        EXPECT_TRUE(cannotBeDone) << s;
    }
}

}  // namespace
