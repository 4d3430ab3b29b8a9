// The statistics line chart and the weight chart: points, scales, the growing line and its
// timing, the rings, the bubble, the average line, the step target bars and the reference
// lines. The screen is 375 x 667 points, so a chart is 166.75 high and a column 375 / 7 wide.
#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"

#include "app/Foundation/ZRExpandButton.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRChartLineView.h"
#include "app/stats/ZRChartParts.h"
#include "app/stats/ZRWeightChartLineView.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/graphics/AttributedString.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ShapeLayer.h"
#include "tests/app/stats/StatsScreenFixture.h"

namespace zestrel::testing {
namespace {

// The charts keep 40 points free above and below the plot, so 86.75 of the 166.75 points carry
// values. A column is about 53.57 points wide.
constexpr double kW = 375, kH = 667, kChartH = 667 * 0.25, kCol = 375.0 / 7;

// Builds real charts in the test window and reads them back through their subviews and layers:
// rings by class, the bubble by tag, drawn lines by line width.
class ChartGeometryTest : public StatsScreenTest {
protected:
    // The average goes only into the field that belongs to the type, 0 for calories and 1 for
    // distance; type 2 takes targets instead. All of this has to be set before the data, because
    // setUpChartLineWithData computes the points from it.
    std::shared_ptr<ZRChartLineView> chart(uint64_t type, const phone::Json& values, double avg = 0,
                                           phone::Json targets = phone::Json::array()) {
        auto c = std::make_shared<ZRChartLineView>(phone::Rect(0, 100, kW, kChartH));
        c->statisticalType = type;
        c->chartLineType = 1;
        c->avgCalorie = type == 0 ? avg : 0;
        c->avgDistance = type == 1 ? avg : 0;
        c->targetStepCountArr = std::move(targets);
        window->addSubview(c);
        c->setUpGrid();
        c->setUpTitleWith({"一", "二", "三", "四", "五", "六", "日"}, phone::Color::black());
        c->setUpChartLineWithData(values);
        return c;
    }
    // Returns ring tags in subview order. The weight chart numbers its markers from a base, which
    // is subtracted so that both charts can be compared by entry.
    static std::vector<int> ringTags(phone::View& v, int base = 0) {
        std::vector<int> out;
        for (auto& s : v.subviews())
            if (dynamic_cast<ZRExpandButton*>(s.get())) out.push_back(s->tag() - base);
        return out;
    }
    // Besides finding the bubble this checks that there is never more than one, so a tap that
    // added a bubble instead of moving it fails in any test that looks.
    static phone::View* bubble(phone::View& v) {
        phone::View* found = nullptr;
        int n = 0;
        for (auto& s : v.subviews())
            if (s->tag() == ZRChartParts::kBubbleTag) {
                found = s.get();
                ++n;
            }
        EXPECT_LE(n, 1);
        return found;
    }
    static std::string bubbleText(phone::View& v) {
        auto* b = bubble(v);
        if (!b) return "";
        // The cast is unchecked: the bubble's first subview has to be its label.
        return static_cast<phone::Label&>(*b->subviews().front()).text();
    }
    // The line width tells the layers apart: 4 is the data line, 1 the grid, average, target and
    // reference lines. Changing a width in a chart means changing it here.
    static std::vector<phone::ShapeLayer*> shapes(phone::View& v, double lineWidth) {
        std::vector<phone::ShapeLayer*> out;
        for (auto& l : v.layer()->sublayers())
            if (auto* s = dynamic_cast<phone::ShapeLayer*>(l.get()); s && s->lineWidth() == lineWidth) out.push_back(s);
        return out;
    }
    // A target or initial weight of 0 stands for none.
    std::shared_ptr<ZRWeightResult> weighIn(double kg, int offset, double target = 0, double init = 0) {
        auto r = std::make_shared<ZRWeightResult>();
        r->currentValue = kg;
        r->targetValue = target;
        r->initValue = init;
        r->setCurrentDate(statsDay(offset));
        return r;
    }
};

TEST_F(ChartGeometryTest, WeekPointsSitInTheColumnCentresOnThePagesScale) {
    struct Case {
        const char* what;
        uint64_t type;
        phone::Json values, targets;
        double max, range;
        int64_t maxIndex;
    } cases[] = {
        {"calories", 0, {0, 100, 200, 0, 0, 0, 0, 400, 50}, {}, 400, 400, 7},
        {"negative values widen the range", 1, {0, -2, 4, 1}, {}, 4, 6, 2},
        {"a week of zeros lies on the 2000 scale", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 2000, 2000, 7},
        {"steps share the scale with the targets", 2, {0, 6000, 3000, 0}, {10000, 10000, 8000, 10000}, 10000, 10000, 1},
        {"steps and targets all 0 stay finite", 2, {0, 0, 0}, {0, 0, 0}, 2000, 2000, 2},
    };
    // The range runs from the lowest value, or 0, to the highest: -2 to 4 gives 6. Targets count
    // towards the maximum of the step chart but not towards maxIndex, so the third entry's lower
    // steps do not matter and 6000 at index 1 wins under a maximum of 10000.
    for (const auto& c : cases) {
        auto view = chart(c.type, c.values, 0, c.targets);
        // Both forms come to 86.75 here.
        double plot = c.type == 2 ? kH * 0.25 - 80 : kChartH - 80;
        ASSERT_EQ(view->allPointsArr().size(), c.values.size()) << c.what;
        for (size_t i = 0; i < c.values.size(); ++i) {
            double v = c.values[i].get<double>();
            // Entry 0 lies half a column left of the chart at -26.8 and entry 8 at 401.8, beyond
            // the right edge, so the line enters and leaves the week instead of starting inside
            // it.
            EXPECT_NEAR(view->allPointsArr()[i].x, (i - 0.5) * kCol, 1e-9) << c.what << " " << i;
            // The maximum sits at 40 and the lowest value at 126.75. In the calories case 100
            // gives 86.75 / 400 * 300 + 40 = 105.06.
            EXPECT_NEAR(view->allPointsArr()[i].y, plot / c.range * (c.max - v) + 40, 1e-6) << c.what << " " << i;
        }
        // Of equal maxima the last one inside the week counts: nine zeros give 7, because entry 8
        // lies outside, and three zeros give 2.
        EXPECT_EQ(view->maxIndex(), c.maxIndex) << c.what;
        view->removeFromSuperview();
    }
}

TEST_F(ChartGeometryTest, SegmentsGrowAtThirteenHundredthsPer53Points) {
    EXPECT_DOUBLE_EQ(ZRChartLineView::segmentDuration(53), 0.13);
    EXPECT_DOUBLE_EQ(ZRChartLineView::segmentDuration(106), 0.26);
    // The first segment of a flat week runs one column: 375 / 7 points.
    auto view = chart(0, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto segs = shapes(*view, 4);
    // Directly after set-up only the first segment exists; the others are added as time passes.
    ASSERT_EQ(segs.size(), 1u);
    auto anim = std::dynamic_pointer_cast<phone::BasicAnimation>(segs[0]->animationForKey("strokeEndAnimation"));
    ASSERT_TRUE(anim);
    // 53.57 points at this speed take about 0.131 seconds.
    EXPECT_NEAR(anim->duration, kCol / 53 * 0.13, 1e-9);
}

TEST_F(ChartGeometryTest, TheLineGrowsToTheEndAndShowsTheHighestDay) {
    auto view = chart(0, {0, 100, 250, 30, 0, 0, 0, 0, 40});
    EXPECT_TRUE(ringTags(*view).empty());
    // The eight segments measure about 502 points together, which takes some 1.23 seconds one
    // after another, so three seconds leave room.
    advance(3);
    // 8 segments for 9 entries; rings 1 to 8, none for entry 0.
    EXPECT_EQ(shapes(*view, 4).size(), 8u);
    EXPECT_EQ(ringTags(*view), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // With no tap yet, the bubble stands on the highest day, entry 2.
    EXPECT_EQ(bubbleText(*view), "250大卡");
    // Tapping Wednesday's ring moves the one bubble there.
    phone::View* wednesday = view->viewWithTag(3);
    ASSERT_TRUE(wednesday);
    tapView(*wednesday);
    EXPECT_EQ(bubbleText(*view), "30大卡");
    // The bubble's centre keeps 12 points above the ring's.
    EXPECT_NEAR(bubble(*view)->center().y, wednesday->center().y - 12, 1e-9);
}

TEST_F(ChartGeometryTest, BubbleTextsFollowTheKind) {
    struct Case {
        uint64_t type;
        phone::Json values;
        std::string text;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}, "0大卡"},     // zeros: Sunday, the last of equal maxima
        {1, {0, 3.456, 1, 0}, "3.46km"},
        {2, {0, 12345.9, 1, 0}, "12345步"},
    };
    // A distance is rounded to two decimals, 3.456 to 3.46, whereas steps lose their fraction:
    // 12345.9 reads 12345 and not 12346.
    for (const auto& c : cases) {
        auto view = chart(c.type, c.values);
        advance(3);
        EXPECT_EQ(bubbleText(*view), c.text) << c.type;
        view->removeFromSuperview();
    }
}

TEST_F(ChartGeometryTest, AverageLineStopsInSundaysColumnWithItsValue) {
    auto view = chart(1, {0, 3, 4, 3.5, 0, 0, 0, 0, 0}, 3.5);
    auto flats = shapes(*view, 1);
    // The seven grid lines and the average line.
    ASSERT_EQ(flats.size(), 8u);
    // The average goes through the same scale as the points: 86.75 / 4 * 0.5 + 40 = 50.84.
    double y = (kChartH - 80) / 4 * (4 - 3.5) + 40;
    // The grid lines have a height, so a path without one is the average line.
    auto it = std::find_if(flats.begin(), flats.end(), [](auto* l) { return l->path().bounds().size.height == 0; });
    ASSERT_NE(it, flats.end());
    auto box = (*it)->path().bounds();  // paths keep 1/256 of a point
    EXPECT_NEAR(box.origin.y, y, 0.01);
    EXPECT_NEAR(box.minX(), 0, 0.01);
    // The line ends 10 points into the seventh column, at 331.43, and not at the chart's edge.
    EXPECT_NEAR(box.maxX(), kW / 7 * 6 + 10, 0.01);
    EXPECT_EQ(layerTexts(*view), (std::vector<std::string>{"3.50km", "平均"}));
    auto noAverage = chart(0, {0, 0, 0});
    // An average of 0 draws no texts.
    EXPECT_TRUE(layerTexts(*noAverage).empty());
}

TEST_F(ChartGeometryTest, StepTargetsBarTheDaysWithStepsAndLabelTheLast) {
    // The third day's target differs from the rest, which would expose a bar that took its
    // neighbour's value.
    phone::Json targets = {10000, 10000, 10000, 8000, 10000, 10000, 10000, 10000, 10000};
    auto view = chart(2, {0, 5000, 12000, 4000, 0, 0, 0, 0, 0}, 0, targets);
    std::vector<phone::Rect> bars;
    for (auto* s : shapes(*view, 1))
        if (s->path().bounds().size.height == 0) bars.push_back(s->path().bounds());
    // Three days have steps, so three bars are drawn; the days at 0 have a target but no bar.
    ASSERT_EQ(bars.size(), 3u);
    // The order of the layers is not assumed, so the bars are put from left to right first.
    std::sort(bars.begin(), bars.end(), [](const phone::Rect& a, const phone::Rect& b) { return a.origin.x < b.origin.x; });
    // The highest of steps and targets sets the scale, here the 12000 steps of the second day.
    const double scale = (kH * 0.25 - 80) / 12000;
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(bars[j].origin.x, j * kCol, 0.01);
        EXPECT_NEAR(bars[j].size.width, kCol, 0.01);
        // Bar j belongs to entry j + 1, because entry 0 lies before the week. A target of 10000
        // gives 54.46 and the 8000 of the third day 68.92.
        EXPECT_NEAR(bars[j].origin.y, scale * (12000 - targets[j + 1].get<double>()) + 40, 0.01);
    }
    ASSERT_EQ(layerTexts(*view), (std::vector<std::string>{"目标"}));
    // The label is fetched by its place among the layers, so drawing another layer before it moves
    // the index; the cast below then fails.
    auto* label = dynamic_cast<phone::TextLayer*>(view->layer()->sublayers()[6].get());
    ASSERT_TRUE(label);
    // The label starts at the left edge of the last bar, 17 points above it.
    EXPECT_NEAR(label->frame().origin.x, 2 * kCol, 1e-9);
    EXPECT_NEAR(label->frame().origin.y, bars[2].origin.y - 17, 0.01);
}

// What a chart's texts cover and what they may not meet: the drawn line (4 points wide), the
// rings and the bubble, with the text's ink measured as the layer draws it (centred, at the top).
struct ChartTextClearance {
    // A text layer's frame can be wider than its text, and comparing frames would report contact
    // where nothing is drawn.
    static phone::Rect ink(const phone::TextLayer& t) {
        phone::TextAttributes attrs;
        attrs.font = t.font();
        const phone::Size size = phone::AttributedString(t.string(), attrs).size();
        const phone::Rect f = t.frame();
        return {f.x() + (f.width() - size.width) / 2, f.y(), size.width, size.height};
    }
    // Empty when clear; else what the text meets.
    static std::string meets(phone::View& chart, const phone::TextLayer& text) {
        // Rings and bubble are compared by their whole frames; the line needs a finer check, since
        // its bounding box covers much empty space.
        const phone::Rect r = ink(text);
        for (auto& v : chart.subviews()) {
            if (dynamic_cast<ZRExpandButton*>(v.get()) && v->frame().intersects(r)) return "ring " + std::to_string(v->tag());
            if (v->tag() == ZRChartParts::kBubbleTag && v->frame().intersects(r)) return "the bubble";
        }
        for (auto& l : chart.layer()->sublayers()) {
            auto* line = dynamic_cast<phone::ShapeLayer*>(l.get());
            if (!line || line->lineWidth() != 4) continue;
            // The path is the middle of a stroke 4 points wide. Growing the rectangle by 2 lets a
            // point of the path stand for the stroke's edge.
            const phone::Rect reach = r.inset(-2, -2);
            // Trimming the path to a fraction and taking its end yields the point at that
            // fraction. 201 samples on a segment of 100 points lie half a point apart, too close
            // for the line to slip past a text.
            for (int i = 0; i <= 200; ++i)
                if (reach.contains(line->path().trimmed(0, i / 200.0).currentPoint())) return "the line";
        }
        return "";
    }
    static std::vector<phone::TextLayer*> texts(phone::View& chart) {
        std::vector<phone::TextLayer*> out;
        for (auto& l : chart.layer()->sublayers())
            if (auto* t = dynamic_cast<phone::TextLayer*>(l.get())) out.push_back(t);
        return out;
    }
};

// The average's texts move up or down together; the target label keeps its line's height and
// moves along it, so that it never stands over a bubble's value and reads as that day's count.
TEST_F(ChartGeometryTest, LineTextsStandClearOfTheLineTheRingsAndTheBubble) {
    const phone::Json target6000 = {6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};
    struct Case {
        const char* what;
        uint64_t type;
        phone::Json values;
        double avg;
        phone::Json targets;
        bool moves;  // the texts cannot stay where they stand
    } cases[] = {
        {"Sunday's point on the average", 0, {300, 200, 450, 600, 350, 250, 400, 345, 300}, 345, {}, true},
        {"a run's Sunday on the average", 1, {2, 1, 3, 5, 0, 2.5, 4, 2.6, 3}, 2.6, {}, true},
        {"the highest day's bubble over the target", 2, {0, 3000, 4500, 5200, 6600, 0, 0, 0, 0}, 0, target6000, true},
        // The current week's short list, today the highest and over its target.
        {"today's bubble over the target, the week so far", 2, {0, 8200, 4300, 11140, 12800}, 0,
         {10000, 10000, 10000, 10000, 10000}, true},
        {"today just over the target, the week so far", 2, {0, 3000, 4500, 5200, 6600}, 0,
         {6000, 6000, 6000, 6000, 6000}, true},
        {"today below a target higher than the days before", 2, {0, 3100, 3000, 3200, 6600}, 0,
         {5000, 5000, 5000, 5000, 8000}, true},
        {"the target far from the line", 2, {0, 1000, 1200, 900, 0, 0, 0, 0, 0}, 0, target6000, false},
        {"the line far from the average", 0, {300, 200, 450, 100, 350, 250, 400, 600, 600}, 345, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = chart(c.type, c.values, c.avg, c.targets);
        // Where the texts stand: at the average line's end, over the last target bar.
        int lastDay = 0;
        // The target label's home is the last day with steps. A week still running has a shorter
        // list, so the loop also ends with the values: five entries give day 4 at most.
        for (int j = 1; j <= 7 && j < static_cast<int>(c.values.size()); ++j)
            if (c.values[j].get<double>() > 0) lastDay = j;
        // The line's height is taken from the chart's own scale and maximum. With 6600 steps over
        // a target of 6000 it is 86.75 / 6600 * 600 + 40 = 47.89, so the label's home is at 30.89,
        // where the bubble of a point at height 40 reaches too.
        const double line = c.type == 2 ? view->getStepCountScale(c.values) *
                                                  (view->getStepCountMaxValue(c.values) - c.targets[lastDay].get<double>()) + 40
                                        : view->getRunnningScale(c.values) * (view->getRunningMaxValue(c.values) - c.avg) + 40;
        // Where a text stands when nothing is in its way: the target label 17 points above its
        // line, the average's value at the line's height and its word 10 points higher.
        auto home = [&](const std::string& text) {
            return text == "目标" ? phone::Point((lastDay - 1) * kCol, line - 17)
                                  : phone::Point(kW - 50, text == "平均" ? line - 10 : line);
        };
        // Beside the bubble at its height, a word's width apart, or the two read as one.
        auto apartFromTheBubble = [&](const phone::TextLayer& t) {
            const phone::Rect ink = ChartTextClearance::ink(t), b = bubble(*view)->frame();
            // With no height in common the two cannot be read as one, so the gap of 10 points
            // matters only side by side.
            if (ink.maxY() <= b.minY() || ink.minY() >= b.maxY()) return true;
            return ink.maxX() <= b.minX() - 10 || ink.minX() >= b.maxX() + 10;
        };
        advance(3);
        // The gap check reads the bubble's frame without testing for null, so the test must stop
        // here if there is none.
        ASSERT_NE(bubble(*view), nullptr);
        auto texts = ChartTextClearance::texts(*view);
        // The step chart has the target label alone, the others the average's value and its word.
        ASSERT_EQ(texts.size(), c.type == 2 ? 1u : 2u);
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string text = texts[i]->string();
            EXPECT_EQ(ChartTextClearance::meets(*view, *texts[i]), "") << text;
            const phone::Rect ink = ChartTextClearance::ink(*texts[i]);
            EXPECT_GE(ink.minY(), 0) << text;
            EXPECT_LE(ink.maxY(), kChartH - 19) << text;  // above the day titles
            EXPECT_GE(ink.minX(), 0) << text;
            EXPECT_LE(ink.maxX(), kW) << text;
            if (text == "目标") {
                // Sideways is the only way out for this label: at another height it would no
                // longer mark the target.
                EXPECT_NEAR(texts[i]->frame().y(), home(text).y, 1e-9) << "at the target line's height";
                EXPECT_TRUE(apartFromTheBubble(*texts[i]));
            } else {
                // Only up or down, and an average's two texts together.
                EXPECT_NEAR(texts[i]->frame().x(), home(text).x, 1e-9) << text;
                // Each text's shift is compared with that of the first, so the pair keeps its
                // spacing whatever the distance moved.
                EXPECT_NEAR(texts[i]->frame().y() - home(text).y, texts[0]->frame().y() - home(texts[0]->string()).y, 1e-9);
            }
        }
        const phone::Point at = texts[0]->frame().origin, from = home(texts[0]->string());
        // This works both ways: a text with something in its way has to have moved, and one with a
        // clear place must not have.
        EXPECT_EQ(std::hypot(at.x - from.x, at.y - from.y) > 1e-9, c.moves);
        // The bubble on every other day: still clear.
        for (int day = 1; day <= 7; ++day) {
            // Each tap moves the bubble, and the texts may have to give way anew, so they are
            // fetched again after it. Days that a short week has not reached have no ring and are
            // skipped.
            phone::View* ring = view->viewWithTag(day);
            if (!ring) continue;
            tapView(*ring);
            for (auto* t : ChartTextClearance::texts(*view)) {
                EXPECT_EQ(ChartTextClearance::meets(*view, *t), "") << t->string() << ", bubble on day " << day;
                if (t->string() == "目标") {
                    EXPECT_NEAR(t->frame().y(), home("目标").y, 1e-9) << "bubble on day " << day;
                    EXPECT_TRUE(apartFromTheBubble(*t)) << "bubble on day " << day;
                }
            }
        }
        view->removeFromSuperview();
    }
}

TEST_F(ChartGeometryTest, WeightPagesPlaceEntriesByColumnAndEndTheBubbleOnTheLastInside) {
    struct Case {
        const char* what;
        int64_t page;
        int entries;
        double firstX;
        std::vector<int> rings;
        int bubbleEntry;
        size_t dates;
    } cases[] = {
        {"page 0, one weigh-in", 0, 1, 0.5 * kCol, {0}, 0, 1},
        {"page 0, three", 0, 3, 0.5 * kCol, {0, 1, 2}, 2, 3},
        {"page 0 of ten: the eighth half a column outside", 0, 8, 0.5 * kCol, {0, 1, 2, 3, 4, 5, 6, 7}, 6, 7},
        {"last page of ten", 1, 4, -0.5 * kCol, {1, 2, 3}, 3, 3},
        {"a full middle page", 1, 9, -0.5 * kCol, {1, 2, 3, 4, 5, 6, 7, 8}, 7, 7},
    };
    // Page 0 begins in the middle of the first column, later pages half a column outside, where
    // entry 0 gets no ring. Neighbouring pages share two entries: ten weigh-ins make 8 on page 0
    // and 4 on page 1. Page 0's entry 6 is the last inside and returns as entry 0 of page 1.
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ZRWeightResult>> data;
        // Weights rise by one kilogram per entry, so the bubble's text tells which entry it stands
        // on.
        for (int i = 0; i < c.entries; ++i) data.push_back(weighIn(70 + i, i - c.entries));
        auto view = std::make_shared<ZRWeightChartLineView>(phone::Rect(0, 100, kW, kChartH));
        // The limits are given by the caller and not found from the data: the scale spans 70 to 80
        // even when a page holds fewer values.
        view->maxWeightValue = 80;
        view->minWeightValue = 70;
        window->addSubview(view);
        view->drawVerticalLine();
        view->setUpChartLineWithData(c.page, data);
        // A single weigh-in has nothing to be joined to, so it gets a ring but no line.
        EXPECT_EQ(shapes(*view, 4).size(), c.entries > 1 ? 1u : 0u) << c.what;
        advance(3);
        EXPECT_NEAR(view->allPointsArr()[0].x, c.firstX, 1e-9) << c.what;
        double s = (kH * 0.25 - 80) / 10;
        // The first entry weighs the minimum of 70 and so lies at the bottom of the plot, at
        // 126.75.
        EXPECT_NEAR(view->allPointsArr()[0].y, s * (80 - 70) + 40, 1e-9) << c.what;
        EXPECT_EQ(ringTags(*view, ZRWeightChartLineView::kMarkerTagBase), c.rings) << c.what;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.1fkg", 70.0 + c.bubbleEntry);
        EXPECT_EQ(bubbleText(*view), expected) << c.what;
        // Dates go only to entries inside the chart: a full middle page has 9 entries, of which
        // the first and the last lie outside, leaving 7.
        EXPECT_EQ(layerTexts(*view).size(), c.dates) << c.what;  // no target, no weigh-ins stored: dates only
        view->removeFromSuperview();
    }
}

TEST_F(ChartGeometryTest, WeightReferenceLinesAndReachedMarkers) {
    // The stored weigh-in and the target go through the weight service, apart from the entries
    // handed to the chart below.
    storeWeighInOn(76, -1);
    auto target = std::make_shared<ZRWeightTarget>();
    // Initial and target weight equal the chart's limits, which puts their lines at the top and
    // bottom of the plot, where the heights are easy to state.
    target->initValue = 80;
    target->targetValue = 70;
    target->beginTime = statsDay(-10);
    target->endTime = statsDay(20);
    ZRWeightService::sharedService().updateTarget(target, nullptr);
    auto view = std::make_shared<ZRWeightChartLineView>(phone::Rect(0, 0, kW, kChartH));
    view->maxWeightValue = 80;
    view->minWeightValue = 70;
    window->addSubview(view);
    // Going from 80 down to 70, the second entry has reached the target at 69.5 and the first, at
    // 76, has not.
    view->setUpChartLineWithData(0, {weighIn(76, -2, 70, 80), weighIn(69.5, -1, 70, 80)});
    advance(3);
    auto texts = layerTexts(*view);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "初始"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "目标"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "达标"), texts.end());
    auto lines = shapes(*view, 1);
    // The vertical lines were not drawn for this chart, so the two reference lines are the only
    // ones of width 1.
    ASSERT_EQ(lines.size(), 2u);
    // The initial weight's line lies above the target's.
    std::vector<double> ys{lines[0]->path().bounds().origin.y, lines[1]->path().bounds().origin.y};
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[0], 40, 0.01);
    // 166.75 - 40 = 126.75, the height of the lowest value.
    EXPECT_NEAR(ys[1], kChartH - 40, 0.01);
    auto* reached = view->viewWithTag(ZRWeightChartLineView::kMarkerTagBase + 1);
    ASSERT_TRUE(reached);
    // The entry that reached the target is marked by its own colour, besides the text checked
    // above.
    EXPECT_EQ(reached->backgroundColor(), ColorHelper::colorWithHexString("f9414d"));
    // Taps move the one bubble.
    tapView(*view->viewWithTag(ZRWeightChartLineView::kMarkerTagBase));
    // The first entry's weight, while the last entry's 69.5 is where the bubble would end by
    // itself.
    EXPECT_EQ(bubbleText(*view), "76.0kg");
}

}  // namespace
}  // namespace zestrel::testing
