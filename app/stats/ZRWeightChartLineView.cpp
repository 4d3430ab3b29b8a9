/*
 * Draws one page of the weight curve in seven columns, with dates, tappable markers, a value
 * bubble and reference lines. Setup turns the entries into points and starts only the first
 * segment; each finished animation then adds the next marker and starts the next segment until the
 * points run out. Points and reference lines share one vertical scale, so the maximum and minimum
 * weights must be set before setup. Marker tags carry the entry index, which is how a tap or the
 * default selection finds its value.
 */
#include "app/stats/ZRWeightChartLineView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/stats/ZRChartParts.h"
#include "app/Records/ZRWeightTarget.h"
#include "phone/ui/Screen.h"

namespace {
// "MM.dd" of a date.
std::string weightChartDay(phone::Date d) {
    std::string day = ZRDateHelper::sharedHelper().dayStringWithDate(d);  // yyyy-MM-dd
    // Takes the month and day by position, so month 03 and day 09 become "03.09". A shorter string
    // is returned unchanged, which keeps substr in range.
    return day.size() >= 10 ? day.substr(5, 2) + "." + day.substr(8, 2) : day;
}
}  // namespace

ZRWeightChartLineView::ZRWeightChartLineView(const phone::Rect& frame) : phone::View(frame) {}

// Points per kilogram. On a screen 800 high with a range of 10 kg this is (200 - 80) / 10 = 12, so
// with the 40 added by callers the maximum lies at y 40 and the minimum at 160. Equal limits count
// as a range of 1 to avoid dividing by zero.
double ZRWeightChartLineView::scale() const {
    double range = maxWeightValue - minWeightValue;
    if (range == 0) range = 1;
    return (phone::Screen::main().bounds().size.height * 0.25 - 80) / range;
}

void ZRWeightChartLineView::drawVerticalLine() {
    const double c = phone::Screen::main().bounds().size.width / 7, h = frame().height();
    for (int k = 0; k < 7; ++k) {
        auto line = std::make_shared<phone::ShapeLayer>();
        phone::Path path;
        path.moveTo({(k + 0.5) * c, 0});
        // Stops 24 points above the bottom, which is the strip the dates are drawn in.
        path.lineTo({(k + 0.5) * c, h - 24});
        path.close();
        line->setPath(path);
        line->setStrokeColor(ZRChartParts::grey(0.04));
        line->setFillColor(ZRChartParts::grey(0.04));
        line->setLineWidth(1);
        layer()->insertSublayerAtIndex(line, 5);
    }
}

void ZRWeightChartLineView::setUpChartLineWithData(int64_t page, const std::vector<std::shared_ptr<ZRWeightResult>>& entries) {
    index_ = page;
    dataArr_ = entries;
    const double c = phone::Screen::main().bounds().size.width / 7, h = frame().height();
    const double s = scale();
    allPointsArr_.clear();
    for (size_t j = 0; j < dataArr_.size(); ++j) {
        // Page 0 starts in the middle of the first column. Other pages start half a column left of
        // the edge, so their first segment runs in from the page before: with 50-point columns, x
        // starts at 25 or at -25.
        double x = (static_cast<double>(j) + (page == 0 ? 0.5 : -0.5)) * c;
        allPointsArr_.push_back({x, s * (maxWeightValue - dataArr_[j]->currentValue) + 40});
    }
    const int64_t count = static_cast<int64_t>(dataArr_.size());
    // Index of the last entry inside the seven columns, the one whose bubble opens by default. An
    // eighth entry on page 0, or a ninth elsewhere, lies past the right edge and only carries the
    // line onwards, so the entry before it is used.
    if (page == 0) maxIndex_ = count == 8 ? 6 : count - 1;
    else maxIndex_ = count == 9 ? 7 : count - 1;
    if (count == 0) return;
    if (!(page == 0 && count == 1) && count >= 2) {
        drawLineWithStartPoint(allPointsArr_[0], allPointsArr_[1]);
        startPointIndex_ = 0;
    }
    // Column and entry are separate because later pages put entry 1 under column 0.
    auto dateUnder = [&](int64_t column, int64_t entry) {
        drawDateTextWithFrame(phone::Rect(column * c, h - 24 + 7, c, 24),
                              weightChartDay(dataArr_[static_cast<size_t>(entry)]->currentDate));
    };
    // The animation chain marks only the end of each segment, so the first point gets its marker
    // here. On other pages entry 0 is off screen and gets neither marker nor date. A single entry
    // has no animation to wait for, so its bubble opens at once.
    if (page == 0) {
        addPoint(allPointsArr_[0], 0);
        if (count == 1) showDefaultDetailsDistance();
        int64_t n = count == 8 ? 7 : count;
        for (int64_t j = 0; j < n; ++j) dateUnder(j, j);
    } else {
        int64_t n = count == 9 ? 7 : count - 1;
        for (int64_t j = 1; j <= n; ++j) dateUnder(j - 1, j);
    }
    drawTargetRelateLine();
}

void ZRWeightChartLineView::drawLineWithStartPoint(phone::Point a, phone::Point b) {
    // The animation callback may run after the view is gone, so it holds the view weakly.
    std::weak_ptr<phone::View> weak = weak_from_this();
    auto seg = ZRChartParts::segment(a, b, true, phone::Color::white(), [weak](bool finished) {
        if (auto self = weak.lock()) static_cast<ZRWeightChartLineView&>(*self).animationDidStop(finished);
    });
    layer()->insertSublayerAtIndex(seg, 7);
}

// Moves the chain on by one point. With three points, the first stop marks point 1 and starts the
// segment to point 2; the second marks point 2 and starts nothing. The finished flag is not read,
// so an interrupted animation also advances the chain.
void ZRWeightChartLineView::animationDidStop(bool) {
    const int64_t o = startPointIndex_;
    const int64_t n = static_cast<int64_t>(allPointsArr_.size());
    if (o + 1 >= n) return;
    startPointIndex_ = o + 1;
    addPoint(allPointsArr_[static_cast<size_t>(o + 1)], o + 1);
    if (o < n - 2) drawLineWithStartPoint(allPointsArr_[static_cast<size_t>(o + 1)], allPointsArr_[static_cast<size_t>(o + 2)]);
    // Must follow addPoint, because the default bubble is found through the marker's tag.
    if (maxIndex_ == startPointIndex_) showDefaultDetailsDistance();
}

void ZRWeightChartLineView::addPoint(phone::Point p, int64_t entry) {
    const auto& result = dataArr_[static_cast<size_t>(entry)];
    bool reached = result->isGetTarget();
    auto marker = ZRChartParts::ring(*this, p, static_cast<int>(entry) + kMarkerTagBase,
                                     reached ? ColorHelper::colorWithHexString("f9414d") : ZRChartParts::ringBackground(),
                                     phone::Color::white());
    if (reached) drawDateTextWithFrame(phone::Rect(p.x - 15, p.y + 9, 30, 12), "达标");
    std::weak_ptr<phone::View> weak = weak_from_this();
    marker->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control& sender) {
        if (auto self = weak.lock()) static_cast<ZRWeightChartLineView&>(*self).showDetailsDistance(sender);
    });
}

void ZRWeightChartLineView::drawDateTextWithFrame(const phone::Rect& frame, const std::string& text) {
    layer()->insertSublayerAtIndex(ZRChartParts::smallText(frame, text), 6);
}

// With a target, draws lines at its initial and target weights. Without one, draws a line at the
// average of all weight cards, not just this page's entries; the empty check also prevents a
// division by zero.
void ZRWeightChartLineView::drawTargetRelateLine() {
    const double w = phone::Screen::main().bounds().size.width, c = w / 7, s = scale();
    if (auto target = ZRWeightService::sharedService().currentTarget()) {
        double y = s * (maxWeightValue - target->initValue) + 40;
        drawTargetLineWithStartPoint({0, y}, {w, y});
        drawDateTextWithFrame(phone::Rect(0, y - 12, c * 0.5, 12), "初始");
        y = s * (maxWeightValue - target->targetValue) + 40;
        drawTargetLineWithStartPoint({0, y}, {w, y});
        drawDateTextWithFrame(phone::Rect(w - c * 0.5, y - 12, c * 0.5, 12), "目标");
        return;
    }
    auto cards = ZRCardService::sharedService().allWeightCards();
    if (cards.empty()) return;
    double sum = 0;
    for (const auto& card : cards) sum += card->weightResult->currentValue;
    double a = sum / static_cast<double>(cards.size());
    double y = s * (maxWeightValue - a) + 40;
    drawTargetLineWithStartPoint({0, y}, {w, y});
    std::string value = zrTextFormat("%.1fkg", a);
    // The measured width of the value is used for both texts, so the caption above the line and
    // the value below it share the same right-aligned box.
    double tw = StringHelper::textSizeWithFont(value, phone::Font::systemFont(9)).ceiled().width;
    drawDateTextWithFrame(phone::Rect(w - tw, y - 12, tw, 12), "平均");
    drawDateTextWithFrame(phone::Rect(w - tw, y + 1, tw, 12), value);
}

void ZRWeightChartLineView::drawTargetLineWithStartPoint(phone::Point a, phone::Point b) {
    layer()->insertSublayerAtIndex(ZRChartParts::flatLine(a, b, ZRChartParts::grey(0.08)), 6);
}

void ZRWeightChartLineView::showDetailsDistance(phone::View& marker) {
    // Undoes the offset added in addPoint; the range check ignores a view whose tag is not that of
    // an entry.
    int64_t entry = marker.tag() - kMarkerTagBase;
    if (entry < 0 || entry >= static_cast<int64_t>(dataArr_.size())) return;
    double v = dataArr_[static_cast<size_t>(entry)]->currentValue;
    showDetailsValue(marker, v > 0 ? zrTextFormat("%.2f", v) : "0");
}

void ZRWeightChartLineView::showDefaultDetailsDistance() {
    for (const auto& v : subviews()) {
        // The type check passes over other subviews that happen to carry the same tag. If no
        // marker matches, no bubble opens.
        if (v->tag() == maxIndex_ + kMarkerTagBase && dynamic_cast<ZRExpandButton*>(v.get())) {
            showDetailsDistance(*v);
            return;
        }
    }
}

// The old bubble goes first, so at most one is shown. The text is parsed back and shown with one
// decimal: "61.26" becomes "61.3kg" and "0" becomes "0.0kg".
void ZRWeightChartLineView::showDetailsValue(phone::View& marker, const std::string& value) {
    removeOtherLabelWithTag(ZRChartParts::kBubbleTag);
    addSubview(ZRChartParts::bubble(zrTextFormat("%.1fkg", std::atof(value.c_str())), marker.center(), phone::Color::white()));
}

void ZRWeightChartLineView::removeOtherLabelWithTag(int tag) { ZRChartParts::removeSubviewsWithTag(*this, tag); }
