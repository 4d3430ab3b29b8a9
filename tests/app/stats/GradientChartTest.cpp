// The gradient chart: points from right to left on the value mapping, the spline's steps, and
// what is drawn with and without axis texts.
#include "app/stats/ZRColorGradientChartView.h"
#include "phone/graphics/GraphicsContext.h"
#include "tests/app/stats/StatsScreenFixture.h"

namespace zestrel::testing {
namespace {

class GradientChartTest : public StatsScreenTest {};

TEST_F(GradientChartTest, PointsRunFromTheRightEdgeToTheLeftOnTheValueMapping) {
    struct Case {
        std::vector<double> values;
        double dy;
        std::vector<phone::Point> points;
    } cases[] = {
        {{0, 10, 5}, 15, {{300, 180}, {150, 180 - 200.0 / 15 * 10}, {0, 180 - 200.0 / 15 * 5}}},
        {{-4.7, 3.9}, 4 + 3 + 5, {{300, 200 + 200.0 / 12 * 4.7 - 20}, {0, 200 - 200.0 / 12 * 3.9 - 20}}},
        {{7}, 7 + 7 + 5, {{300, 200 - 200.0 / 19 * 7 - 20}}},  // min and max are both 7
    };
    for (const auto& c : cases) {
        ZRColorGradientChartView chart(phone::Rect(0, 0, 300.6, 200.9));
        chart.setDataArray(c.values);
        EXPECT_DOUBLE_EQ(chart.dx(), static_cast<double>(c.values.size()));
        chart.calculateHeight();
        EXPECT_DOUBLE_EQ(chart.dy(), c.dy);
        auto points = chart.arrayOfPoints();
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.points[i].x, 1e-9) << i;
            EXPECT_NEAR(points[i].y, c.points[i].y, 1e-9) << i;
        }
    }
}

TEST_F(GradientChartTest, EachSegmentGetsGranularityStepsOrAStraightLine) {
    struct Case {
        size_t values;
        int64_t granularity;
        size_t elements;  // move, then lines
    } cases[] = {
        {1, 25, 1 + 1},            // one point joined to itself
        {2, 25, 1 + 25 + 1},       // one spline segment: 24 steps and its end, then the last point
        {4, 25, 1 + 3 * 25 + 1},
        {4, 1, 1 + 3 + 1},         // no steps: straight segments
    };
    for (const auto& c : cases) {
        ZRColorGradientChartView chart(phone::Rect(0, 0, 300, 200));
        chart.granularity = c.granularity;
        chart.setDataArray(std::vector<double>(c.values, 3));
        chart.calculateHeight();
        EXPECT_EQ(chart.curvePath().elements().size(), c.elements) << c.values << " " << c.granularity;
    }
}

TEST_F(GradientChartTest, GridAndUnitAreDrawnOnlyWhenGiven) {
    auto render = [](ZRColorGradientChartView& chart) { return chart.snapshotImage(1, true); };
    auto owner = std::make_shared<ZRColorGradientChartView>(phone::Rect(0, 0, 300, 200));
    auto& chart = *owner;
    chart.setDataArray({1, 1});
    chart.chartColors = {phone::Color::white(), phone::Color::white()};
    chart.strokesColors = {phone::Color::white(), phone::Color::white()};
    chart.yAxisValues = {"10"};
    auto plain = render(chart);
    // With two y texts, grid line 1 lies at 180 - 60 = 120 in the 250-grey.
    chart.yAxisValues = {"10", "20"};
    chart.xAxisUnit = "kg";
    auto full = render(chart);
    EXPECT_NEAR(plain->pixelColor(150, 120).red, 1, 0.01);
    EXPECT_NEAR(full->pixelColor(150, 120).red, 250.0 / 255, 0.01);
    auto ink = [](const phone::Image& img, phone::Rect r) {
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                if (img.pixelColor(x, y).red < 0.8) return true;
        return false;
    };
    EXPECT_FALSE(ink(*plain, phone::Rect(260, 160, 30, 20)));
    EXPECT_TRUE(ink(*full, phone::Rect(260, 160, 30, 20)));
}

}  // namespace
}  // namespace zestrel::testing
