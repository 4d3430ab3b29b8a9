// The drawn line slider: the touch's place becomes the value, reports go to the block before
// the delegate, set values are held within the ends, drawn and reported (a drag past an end
// reports that end), and a programmatic value without report still moves the thumb.
#include <gtest/gtest.h>

#include <vector>

#include "app/photo/SCSlider.h"
#include "tests/app/Foundation/ShellFixture.h"

namespace {

struct SCSliderRecorder : SCSliderDelegate {
    std::vector<double> changes;
    std::vector<bool> steps;
    void didChangeValueSCSlider(SCSlider&, double v) override { changes.push_back(v); }
    void didSCSliderTouchEnd(SCSlider&, double, bool ended) override { steps.push_back(ended); }
};

class SCSliderTest : public zestrel::testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        slider = std::make_shared<SCSlider>(phone::Rect(50, 200, 200, 30), 0);
        slider->setMinValue(1);
        slider->setMaxValue(3);
        slider->delegate = &recorder;
        window->addSubview(slider);
        window->layoutIfNeeded();
    }
    std::shared_ptr<SCSlider> slider;
    SCSliderRecorder recorder;
};

TEST_F(SCSliderTest, ATouchInTheMiddleReportsTheMiddleValueThenTheTouchSteps) {
    window->touchDown(0, phone::Point(150, 215));
    EXPECT_EQ(recorder.changes, std::vector<double>({2.0}));
    EXPECT_TRUE(slider->isSliding);
    window->touchUp(0, phone::Point(150, 215));
    EXPECT_EQ(recorder.steps, std::vector<bool>({false, true}));
    EXPECT_FALSE(slider->isSliding);
    EXPECT_EQ(recorder.changes.size(), 1u) << "the same place twice reports once";
}

TEST_F(SCSliderTest, ADragPastAnEndReportsThatEndAndKeepsTheThumbOnTheLine) {
    window->touchDown(0, phone::Point(150, 215));
    window->touchMove(0, phone::Point(400, 215));
    window->touchMove(0, phone::Point(500, 215));
    window->touchUp(0, phone::Point(-100, 215));
    EXPECT_EQ(recorder.changes, std::vector<double>({2.0, 3.0, 1.0}));
    EXPECT_DOUBLE_EQ(slider->scaleNum(), 0);
}

TEST_F(SCSliderTest, SetValuesAreHeldWithinTheEndsAndTheBlockWinsOverTheDelegate) {
    std::vector<double> block;
    slider->buildDidChangeValueBlock([&](double v) { block.push_back(v); });
    struct Case {
        double set;
        bool callBack;
        double value, scale;
        size_t reports;
    } cases[] = {
        {2.5, false, 2.5, 0.75, 0},  // moves the thumb, tells nobody
        {2.5, true, 2.5, 0.75, 0},   // the same value: nothing
        {1.5, true, 1.5, 0.25, 1},
        {9.0, true, 3.0, 1.0, 2},    // past the top: held there, drawn and reported
        {9.5, true, 3.0, 1.0, 2},    // still there: nothing new
        {-4, false, 1.0, 0.0, 2},
    };
    for (const Case& c : cases) {
        slider->setValue(c.set, c.callBack);
        EXPECT_DOUBLE_EQ(slider->value(), c.value) << c.set;
        EXPECT_DOUBLE_EQ(slider->scaleNum(), c.scale) << c.set;
        EXPECT_EQ(block.size(), c.reports) << c.set;
    }
    EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(SCSliderTest, EqualEndsGiveTheFractionZeroAndTheSliderDraws) {
    slider->setMaxValue(1);
    slider->setValue(5, true);
    EXPECT_DOUBLE_EQ(slider->value(), 1);
    EXPECT_DOUBLE_EQ(slider->scaleNum(), 0);
    const phone::Color orange(1, 0.7, 0.2, 1);
    slider->setMaxValue(3);
    slider->fillLineColor(nullptr, &orange, nullptr, true, 2, 6, true);
    slider->setValue(3, false);
    auto img = slider->snapshotImage(2);
    ASSERT_TRUE(img);
    // The slid part runs the whole length: orange at a quarter of it.
    const phone::Color c = img->pixelColor(int(50 * img->scale()), int(14 * img->scale()));
    EXPECT_GT(c.red, 0.8);
    EXPECT_LT(c.blue, 0.5);
}

}  // namespace
