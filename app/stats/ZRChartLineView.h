#pragma once
// One week of calories, running distance or steps as a line across seven day columns that grows
// segment by segment from the left; each day's ring appears when the line reaches it, the week's
// highest day gets the value bubble, and a tap on a ring moves the bubble there. Calories and
// runs add an average line, steps a target bar over each day with steps. Main thread.
//
// Values: index 0 the day before the week, 1-7 Monday to Sunday, 8 the day after (the current
// week's list is shorter). Entry i lies at x = (i - 0.5) * W / 7 and y = scale * (max - v) + 40.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"
#include "phone/graphics/Color.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/TextLayer.h"
#include "phone/ui/View.h"

class ZRExpandButton;

class ZRChartLineView : public phone::View {
public:
    static constexpr int kBubbleTag = 10001;

    explicit ZRChartLineView(const phone::Rect& frame);

    uint64_t statisticalType = 0;  // 0 calories, 1 running, 2 step count
    uint64_t chartLineType = 0;    // 0 straight segments, anything else curves
    phone::Color chartlineColor = phone::Color::white();
    phone::Color verticalLineColor = phone::Color::black();
    phone::Color horizontalLineColor = phone::Color::black();
    double avgCalorie = 0;
    double avgDistance = 0;
    phone::Json targetStepCountArr = phone::Json::array();

    const phone::Json& dataArr() const { return dataArr_; }
    const std::vector<phone::Point>& allPointsArr() const { return allPointsArr_; }
    int64_t startPointIndex() const { return startPointIndex_; }
    int64_t maxIndex() const { return maxIndex_; }
    double maxFlagValue() const { return maxFlagValue_; }

    void setUpGrid();
    void setUpTitleWith(const std::vector<std::string>& titles, const phone::Color& textColor);
    void setUpChartLineWithData(const phone::Json& values);

    // Calories and runs: the page maximum and (h - 80) / range, a flat week on the 2000 scale.
    double getRunningMaxValue(const phone::Json& values) const;
    double getRunnningScale(const phone::Json& values) const;
    // Steps: values and targets share one scale over the chart height of a quarter screen.
    double getStepCountMaxValue(const phone::Json& values) const;
    double getStepCountScale(const phone::Json& values) const;

    // The bubble's text for a value text: "%ld大卡", "%@km" or "%ld步".
    std::string bubbleText(const std::string& value) const;
    // The value text a ring shows for entry i ("%.2f", "0" for none).
    std::string valueTextAt(size_t index) const;

    void showDetailsDistance(phone::View& button);
    void showDefaultDetailsDistance();
    void showDetailsValue(phone::View& button, const std::string& value);
    void removeOtherLabelWithTag(int tag);
    // The line's next step after a segment's animation (finished or not).
    void animationDidStop(bool finished);

    // The stroke time of a segment of `length` points.
    static double segmentDuration(double length) { return length / 53 * 0.13; }

private:
    void drawStepCountChartLine(const phone::Json& values);
    void drawCalorieAndRunningChartLine(const phone::Json& values);
    void startLine(const phone::Json& values, double maximum, double scale);
    void drawAvgLineWithType(int type, const phone::Json& values);
    void drawTargetLine(const phone::Json& values);
    void drawVerticalLine();
    void drawLineWithStartPoint(phone::Point a, phone::Point b);
    void drawTargetLineWithStartPoint(phone::Point a, phone::Point b);
    std::shared_ptr<phone::TextLayer> drawTextWithFrame(const phone::Rect& frame, const std::string& text);
    static std::shared_ptr<phone::BasicAnimation> textAnimation(const phone::Rect& frame, const std::string& text);
    // Moves each group of texts just clear of the line, the rings and the bubble (where it is,
    // or will be once the line reaches the highest day): the average's up or down, the target
    // label along its line, and never onto the bubble; `animated`: the texts' way in starts.
    void placeTexts(bool animated);
    void addPoint(phone::Point p, int64_t index);
    double screenWidth() const;

    phone::Json dataArr_ = phone::Json::array();
    std::vector<phone::Point> allPointsArr_;
    int64_t startPointIndex_ = 0;
    int64_t maxIndex_ = 0;
    double maxFlagValue_ = 0;
    // The line's texts, in groups that move together, with the frames they stand at.
    struct TextGroup {
        std::vector<std::shared_ptr<phone::TextLayer>> layers;
        std::vector<phone::Rect> homes;
        // Moves sideways, keeping the height of the line it names.
        bool alongLine = false;
    };
    std::vector<TextGroup> texts_;
    std::optional<phone::Rect> bubbleFrame_;
};
