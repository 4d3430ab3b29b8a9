// The stopwatch label: counting without pauses, ticks, its time format, and its end.
#include <gtest/gtest.h>

#include <vector>

#include "phone/ui/StopwatchLabel.h"
#include "UIFixture.h"

using namespace phone;

namespace {

// Runs a StopwatchLabel on the virtual clock and checks which stretches of time it counts. The
// recorder keeps the seconds of each tick and the label's text at that moment in two vectors that
// grow together. Tests start, pause, stop or remove the label between clock steps and compare tick
// counts, while the time format is checked from a table without any label.
struct Ticks : StopwatchLabelDelegate {
    void stopwatchLabelCountingTo(StopwatchLabel& label, double seconds) override {
        values.push_back(seconds);
        // Reading the text inside the callback shows whether the label was updated before its
        // delegate was told.
        texts.push_back(label.text());
    }
    std::vector<double> values;
    std::vector<std::string> texts;
};

class StopwatchTest : public phone::testing::UiScreensTest {};

TEST_F(StopwatchTest, CountsRunningTimeOnlyAndTicksTenTimesASecond) {
    auto label = std::make_shared<StopwatchLabel>(Rect(0, 0, 200, 40));
    window->addSubview(label);
    Ticks ticks;
    label->setDelegate(&ticks);
    EXPECT_EQ(label->text(), "00:00:00");

    label->start();
    ASSERT_EQ(ticks.values.size(), 1u) << "one tick at once";
    EXPECT_EQ(ticks.values[0], 0);
    advance(1.0);
    // The immediate tick plus ten in the second make 11; the tolerance of 1 covers a tick falling
    // right on the boundary.
    EXPECT_NEAR(double(ticks.values.size()), 11, 1);
    advance(44);
    label->pause();
    size_t atPause = ticks.values.size();
    advance(30);
    EXPECT_EQ(ticks.values.size(), atPause) << "no ticks while paused";
    EXPECT_NEAR(label->timeCounted(), 45, 1e-6);
    label->start();  // continues from the count at the pause
    advance(30);
    // 45 s before the pause and 30 s after it; the 30 s spent paused are left out.
    EXPECT_NEAR(label->timeCounted(), 75, 1e-6);
    EXPECT_EQ(label->text(), "00:01:15");
    EXPECT_EQ(ticks.texts.back(), "00:01:15");

    label->removeFromSuperview();
    size_t atEnd = ticks.values.size();
    advance(5);
    // A start after removal must neither tick nor add time.
    label->start();
    advance(5);
    EXPECT_EQ(ticks.values.size(), atEnd) << "out of its superview it has ended for good";
    EXPECT_NEAR(label->timeCounted(), 75, 1e-6) << "what was counted stays readable";
    // ticks is declared after label and so is destroyed first; the label must not keep pointing at
    // it.
    label->setDelegate(nullptr);
}

TEST_F(StopwatchTest, StopEndsALabelThatIsShownNowhere) {
    StopwatchLabel label;
    Ticks ticks;
    label.setDelegate(&ticks);
    label.start();
    // Not a whole tenth, so the count has to come from the clock at the stop, not from the last
    // tick.
    advance(2.05);
    label.stop();
    size_t n = ticks.values.size();
    advance(2);
    EXPECT_EQ(ticks.values.size(), n);
    EXPECT_NEAR(label.timeCounted(), 2.05, 1e-6);
    label.setDelegate(nullptr);
}

TEST(StopwatchFormat, HoursGrowPastTwoDigitsAndPartsArePadded) {
    // Fractions are cut, not rounded: 75.9 gives 15 seconds, and 35999.99 stays at 09:59:59.
    // Negative time reads as zero.
    struct Case {
        double seconds;
        const char* format;
        const char* text;
    } cases[] = {
        {0, "HH:mm:ss", "00:00:00"},
        {-3, "HH:mm:ss", "00:00:00"},
        {75.9, "HH:mm:ss", "00:01:15"},
        {35999.99, "HH:mm:ss", "09:59:59"},
        {36000, "HH:mm:ss", "10:00:00"},
        {90061, "HH:mm:ss", "25:01:01"},  // a day does not wrap the hours
        {360000, "HH:mm:ss", "100:00:00"},
        {75.25, "mm:ss.SS", "01:15.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(StopwatchLabel::format(c.seconds, c.format), c.text) << c.seconds;
}

}  // namespace
