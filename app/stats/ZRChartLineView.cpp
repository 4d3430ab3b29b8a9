/*
 * Turns a list of daily values into points and draws them as a chain of animated segments.
 * setUpChartLineWithData is the entry and reads the type, averages, targets and colours, so those
 * fields have to be set before it runs. startLine computes the points and starts the first
 * segment; each segment's end callback then advances startPointIndex_, adds a ring and starts the
 * next segment. The flat lines and their texts share the scale of the points. texts_ and
 * bubbleFrame_ keep the layout between calls, so showing a bubble can place the texts again from
 * their home frames.
 */
#include "app/stats/ZRChartLineView.h"

#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Services/ZRStatisticalService.h"
#include "app/stats/ZRChartParts.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

namespace {
// Gives 0 when the list is no array or ends before i, so a short week can be asked for a later
// day. The points, the highest day and the ring texts all read their values through here and
// therefore agree.
double chartLineEntry(const phone::Json& list, size_t i) {
    return list.is_array() && i < list.size() ? static_cast<float>(ZRStatisticalService::valueOf(list[i])) : 0.0;
}
}  // namespace

ZRChartLineView::ZRChartLineView(const phone::Rect& frame) : phone::View(frame) {}

// Columns, points and titles divide the screen's width, not the frame's, so they line up only
// while they all use this one value.
double ZRChartLineView::screenWidth() const { return phone::Screen::main().bounds().size.width; }

// Belongs with getRunnningScale: both switch to 2000 under the same condition, and a point's
// height needs the two from the same list.
double ZRChartLineView::getRunningMaxValue(const phone::Json& values) const {
    double hi = ZRStatisticalService::sortMaxValue(values), lo = ZRStatisticalService::sortMinValue(values);
    return hi - lo == 0 ? 2000 : hi;
}

// Leaves 40 points free above and below the line. With a height of 200 and values from 0 to 600
// the scale is 120 / 600 = 0.2, so 600 lies at y = 40 and 0 at y = 160. The 2000 also avoids a
// division by zero.
double ZRChartLineView::getRunnningScale(const phone::Json& values) const {
    double hi = ZRStatisticalService::sortMaxValue(values), lo = ZRStatisticalService::sortMinValue(values);
    double range = hi - lo == 0 ? 2000 : hi - lo;
    return (frame().height() - 80) / range;
}

double ZRChartLineView::getStepCountMaxValue(const phone::Json& values) const {
    double hi = std::max(ZRStatisticalService::sortMaxValue(values), ZRStatisticalService::sortMaxValue(targetStepCountArr));
    double lo = std::min(ZRStatisticalService::sortMinValue(values), ZRStatisticalService::sortMinValue(targetStepCountArr));
    // Steps and targets all 0: the 2000 scale the page joints use too, so points stay finite.
    return hi - lo == 0 ? 2000 : hi;
}

// The targets widen the range, so a target above every day's steps still fits. On a screen 800
// high, with 0 the lowest and 12000 the highest of both lists, the scale is (200 - 80) / 12000 =
// 0.01, and a target of 6000 lies at y = 0.01 * 6000 + 40 = 100.
double ZRChartLineView::getStepCountScale(const phone::Json& values) const {
    double hi = std::max(ZRStatisticalService::sortMaxValue(values), ZRStatisticalService::sortMaxValue(targetStepCountArr));
    double lo = std::min(ZRStatisticalService::sortMinValue(values), ZRStatisticalService::sortMinValue(targetStepCountArr));
    double range = hi - lo == 0 ? 2000 : hi - lo;
    return (phone::Screen::main().bounds().size.height * 0.25 - 80) / range;
}

void ZRChartLineView::setUpGrid() { drawVerticalLine(); }

void ZRChartLineView::drawVerticalLine() {
    const double w = screenWidth(), h = frame().height();
    for (int c = 0; c < 7; ++c) {
        auto line = std::make_shared<phone::ShapeLayer>();
        phone::Path path;
        path.moveTo({c * w / 7, 0});
        path.lineTo({c * w / 7, h});
        path.close();
        line->setPath(path);
        line->setStrokeColor(verticalLineColor);
        line->setFillColor(verticalLineColor);
        line->setLineWidth(1);
        // The insertion indexes rise from the grid (4) through the flat lines (5) and the texts
        // (6) to the value line (7); a new layer should take its place in this order.
        layer()->insertSublayerAtIndex(line, 4);
    }
}

void ZRChartLineView::setUpTitleWith(const std::vector<std::string>& titles, const phone::Color& textColor) {
    const double w = screenWidth(), h = frame().height();
    for (size_t c = 0; c < 7 && c < titles.size(); ++c) {
        auto label = std::make_shared<phone::Label>(phone::Rect(c * w / 7, h - 19, w / 7, 10));
        label->setBackgroundColor(phone::Color::clear());
        label->setFont(phone::Font::systemFont(10));
        label->setTextAlignment(phone::TextAlignment::Center);
        label->setText(titles[c]);
        label->setTextColor(textColor);
        addSubview(label);
    }
}

// The order matters: drawing the line fills allPointsArr_ and maxIndex_, the average or target
// step then fills texts_, and only after both can the bubble's place be foreseen and the texts be
// moved out of its way.
void ZRChartLineView::setUpChartLineWithData(const phone::Json& values) {
    dataArr_ = values.is_array() ? values : phone::Json::array();
    texts_.clear();
    bubbleFrame_.reset();
    if (statisticalType == 2) drawStepCountChartLine(dataArr_);
    else drawCalorieAndRunningChartLine(dataArr_);
    if (statisticalType == 1) {
        if (avgDistance > 0) drawAvgLineWithType(1, dataArr_);
    } else if (statisticalType == 0) {
        if (avgCalorie > 0) drawAvgLineWithType(0, dataArr_);
    } else if (statisticalType == 2) {
        drawTargetLine(dataArr_);
    }
    // The highest day's bubble comes when the line reaches it: its texts make room for it now.
    if (allPointsArr_.size() >= 2 && maxIndex_ > 0 && static_cast<size_t>(maxIndex_) < allPointsArr_.size()) {
        // Uses the centre that the ring itself will get, so the space kept free now is the space
        // the bubble takes later.
        const phone::Point ring = ZRChartParts::ringFrame(allPointsArr_[static_cast<size_t>(maxIndex_)]).center();
        bubbleFrame_ = ZRChartParts::bubbleFrame(bubbleText(valueTextAt(static_cast<size_t>(maxIndex_))), ring);
    }
    placeTexts(true);
}

// Each pass starts from the home frames and not from the current ones, so moves never add up when
// the bubble goes from ring to ring. Within a group, layers and homes run in parallel and one
// offset serves them all.
void ZRChartLineView::placeTexts(bool animated) {
    ZRChartParts::Ink ink;
    // Starts at 1 because entry 0 only leads the line in and never gets a ring.
    for (size_t i = 1; i < allPointsArr_.size(); ++i) ink.boxes.push_back(ZRChartParts::ringFrame(allPointsArr_[i]));
    for (size_t i = 0; i + 1 < allPointsArr_.size(); ++i)
        ink.strokes.push_back(ZRChartParts::segmentPath(allPointsArr_[i], allPointsArr_[i + 1], chartLineType != 0));
    // A label beside the bubble at its height keeps a word's width from it, or the two read as
    // one ("目标 6600步").
    constexpr double kBesideBubble = 10;
    // Copied before the bubble is added: alongInk takes the bubble widened by 10 points on both
    // sides, while ink takes its plain frame.
    ZRChartParts::Ink bubbleOnly, alongInk = ink;
    if (bubbleFrame_) {
        ink.boxes.push_back(*bubbleFrame_);
        bubbleOnly.boxes.push_back(bubbleFrame_->inset(-kBesideBubble, 0));
        alongInk.boxes.push_back(bubbleOnly.boxes.back());
    }
    // Between the chart's top and the day titles.
    const double bottom = frame().height() - 19;
    for (auto& group : texts_) {
        std::vector<phone::Rect> inks;
        for (size_t i = 0; i < group.layers.size(); ++i)
            inks.push_back(ZRChartParts::smallTextInk(group.homes[i], group.layers[i]->string()));
        double dx = 0, dy = 0;
        if (group.alongLine) {
            // Off its line's height it would name whatever it stands beside (a bubble's value
            // read "目标 6600步"): it slides along the line, clear of everything where it can be,
            // and at least off the bubble.
            std::optional<double> slide = ZRChartParts::clearSlide(inks, alongInk, 0, screenWidth());
            // An empty result means no free place, whereas 0 means clear at home. The second try
            // ignores line and rings; if that fails too, the label stays at home.
            if (!slide && bubbleFrame_) slide = ZRChartParts::clearSlide(inks, bubbleOnly, 0, screenWidth());
            dx = slide.value_or(0);
        } else {
            dy = ZRChartParts::clearShift(inks, ink, 0, bottom);
        }
        for (size_t i = 0; i < group.layers.size(); ++i) {
            const phone::Rect to = group.homes[i].offset(dx, dy);
            auto& layer = *group.layers[i];
            if (animated) {
                layer.setFrame(to);
                layer.addAnimation(textAnimation(to, layer.string()), "positionnimation");
            } else if (layer.frame() != to) {
                // A way in that is still running heads for the old centre and would hide the new
                // frame, so it is dropped first. Texts whose place is unchanged keep their
                // animation.
                layer.removeAnimationForKey("positionnimation");
                layer.setFrame(to);
            }
        }
    }
}

void ZRChartLineView::drawStepCountChartLine(const phone::Json& values) {
    startLine(values, getStepCountMaxValue(values), getStepCountScale(values));
}

void ZRChartLineView::drawCalorieAndRunningChartLine(const phone::Json& values) {
    startLine(values, getRunningMaxValue(values), getRunnningScale(values));
}

// Both arguments must come from the same list as values, or the points leave the chart's range.
void ZRChartLineView::startLine(const phone::Json& values, double maximum, double scale) {
    const double w = screenWidth();
    allPointsArr_.clear();
    for (size_t i = 0; i < values.size(); ++i) {
        double v = chartLineEntry(values, i);
        // With a width of 350, entry 0 lies at x = -25, entry 1 at 25 in the middle of the first
        // column and entry 8 at 375, so a full week's line runs past both edges.
        allPointsArr_.push_back({(static_cast<double>(i) - 0.5) * w / 7, scale * (maximum - v) + 40});
    }
    maxIndex_ = 0;
    maxFlagValue_ = 0;
    for (size_t i = 1; i <= 7 && i < values.size(); ++i) {
        double v = chartLineEntry(values, i);
        // Equal values move the mark to the later day: 5, 8, 8, 3 on days 1 to 4 picks day 3. In a
        // week of zeros the last listed day, at most day 7, wins.
        if (v >= maxFlagValue_) {
            maxFlagValue_ = v;
            maxIndex_ = static_cast<int64_t>(i);
        }
    }
    // Fewer than two entries cannot start a line.
    if (allPointsArr_.size() < 2) return;
    drawLineWithStartPoint(allPointsArr_[0], allPointsArr_[1]);
    startPointIndex_ = 0;
}

void ZRChartLineView::drawLineWithStartPoint(phone::Point a, phone::Point b) {
    std::weak_ptr<phone::View> weak = weak_from_this();
    // The callback holds the view weakly, so a pending animation does not keep a removed chart
    // alive; the line just stops growing. This needs a view owned by a shared_ptr.
    auto layer = ZRChartParts::segment(a, b, chartLineType != 0, chartlineColor, [weak](bool finished) {
        if (auto self = weak.lock()) static_cast<ZRChartLineView&>(*self).animationDidStop(finished);
    });
    this->layer()->insertSublayerAtIndex(layer, 7);
}

// With 9 points the first call has k = 0, adds ring 1 and draws from 1 to 2. The call with k = 7
// adds ring 8 and draws nothing more, and any later call returns at the bounds check.
void ZRChartLineView::animationDidStop(bool) {
    const int64_t k = startPointIndex_;
    const int64_t n = static_cast<int64_t>(allPointsArr_.size());
    if (k + 1 >= n) return;
    startPointIndex_ = k + 1;
    addPoint(allPointsArr_[static_cast<size_t>(k + 1)], k + 1);
    if (k < n - 2) drawLineWithStartPoint(allPointsArr_[static_cast<size_t>(k + 1)], allPointsArr_[static_cast<size_t>(k + 2)]);
    // Comes after addPoint because the bubble is hung on the ring, which is looked up among the
    // subviews.
    if (maxIndex_ == k + 1) showDefaultDetailsDistance();
}

void ZRChartLineView::addPoint(phone::Point p, int64_t index) {
    auto button = ZRChartParts::ring(*this, p, static_cast<int>(index), ZRChartParts::ringBackground(), chartlineColor);
    std::weak_ptr<phone::View> weak = weak_from_this();
    button->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control& sender) {
        if (auto self = weak.lock()) static_cast<ZRChartLineView&>(*self).showDetailsDistance(sender);
    });
}

void ZRChartLineView::drawAvgLineWithType(int type, const phone::Json& values) {
    const double w = screenWidth();
    double a = type == 1 ? avgDistance : avgCalorie;
    // The same formula and scale as the points, so the average can be compared with the line by
    // eye.
    double y = getRunnningScale(values) * (getRunningMaxValue(values) - a) + 40;
    drawTargetLineWithStartPoint({0, y}, {w / 7 * 6 + 10, y});
    const phone::Rect title(w - 50, y - 10, 50, 12), value(w - 50, y, 50, 12);
    TextGroup group;
    group.layers.push_back(drawTextWithFrame(title, "平均"));
    group.layers.push_back(drawTextWithFrame(value, type == 1 ? zrTextFormat("%.2lfkm", avgDistance)
                                                              : zrTextFormat("%.0lf大卡", avgCalorie)));
    group.homes = {title, value};
    // One group for the title above the line and the value below it, so both shift by the same
    // amount and stay together.
    texts_.push_back(std::move(group));
}

void ZRChartLineView::drawTargetLine(const phone::Json& values) {
    if (!targetStepCountArr.is_array() || targetStepCountArr.empty()) return;
    const double w = screenWidth();
    const bool full = targetStepCountArr.size() == 9;
    std::vector<double> copy;
    for (size_t i = 0; i < values.size(); ++i) copy.push_back(chartLineEntry(values, i));
    // Cuts the entry after the week and then the days without steps, so the last index left is the
    // latest day with steps. For 0, 5000, 0, 7000, 0 in a list that is not full, 7000 at index 3
    // remains and carries the label.
    if (full && !copy.empty()) copy.pop_back();
    while (!copy.empty() && copy.back() <= 0) copy.pop_back();
    const double maximum = getStepCountMaxValue(values), scale = getStepCountScale(values);
    const size_t last = full ? 7 : targetStepCountArr.size() - 1;
    for (size_t j = 1; j <= last; ++j) {
        if (chartLineEntry(values, j) <= 0) continue;
        double t = std::trunc(chartLineEntry(targetStepCountArr, j));
        double y = scale * (maximum - t) + 40;
        drawTargetLineWithStartPoint({(j - 1) * w / 7, y}, {j * w / 7, y});
        // The emptiness test comes first because size() - 1 is unsigned and would wrap around.
        if (!copy.empty() && j == copy.size() - 1) {
            const phone::Rect home((j - 1) * w / 7, y - 12 - 5, w / 7, 12);
            texts_.push_back(TextGroup{{drawTextWithFrame(home, "目标")}, {home}, true});
        }
    }
}

void ZRChartLineView::drawTargetLineWithStartPoint(phone::Point a, phone::Point b) {
    auto line = ZRChartParts::flatLine(a, b, horizontalLineColor);
    layer()->insertSublayerAtIndex(line, 5);
    auto slide = phone::BasicAnimation::create("position.y");
    // The path already holds chart coordinates, so an offset of 0 is its true place. A line at y =
    // 100 starts with an offset of 90, drawn at 190, and rises to 100.
    slide->fromValue = a.y - 10;
    slide->toValue = 0.0;
    slide->duration = 1;
    slide->timingFunction = phone::TimingFunction::easeInEaseOut();
    line->addAnimation(slide, "positionAnimation");
}

// The text's way in starts once placeTexts has found where it stands.
std::shared_ptr<phone::TextLayer> ZRChartLineView::drawTextWithFrame(const phone::Rect& frame, const std::string& text) {
    auto layer = ZRChartParts::smallText(frame, text);
    this->layer()->insertSublayerAtIndex(layer, 6);
    return layer;
}

// The text's way in: the average texts rise from the chart's bottom, the target label drops
// from its top, to the frame's centre.
std::shared_ptr<phone::BasicAnimation> ZRChartLineView::textAnimation(const phone::Rect& frame, const std::string& text) {
    const double hs = phone::Screen::main().bounds().size.height;
    auto rise = phone::BasicAnimation::create("position.y");
    // The start is chosen by the text itself, so these strings must match the ones passed to
    // drawTextWithFrame.
    rise->fromValue = text == "平均" ? hs * 0.25 : text == "目标" ? 10.0 : hs * 0.25 + 10;
    rise->toValue = frame.origin.y + frame.size.height / 2;
    rise->duration = 1;
    rise->timingFunction = phone::TimingFunction::easeInEaseOut();
    return rise;
}

std::string ZRChartLineView::valueTextAt(size_t index) const {
    double v = chartLineEntry(dataArr_, index);
    return v > 0 ? zrTextFormat("%.2f", v) : "0";
}

std::string ZRChartLineView::bubbleText(const std::string& value) const {
    if (statisticalType == 1) return value + "km";
    // Cuts the decimals of a text already rounded to two places: 532.87 shows 532, but 99.999
    // arrives as "100.00" and shows 100.
    long n = static_cast<long>(std::trunc(std::atof(value.c_str())));
    return zrTextFormat(statisticalType == 2 ? "%ld步" : "%ld大卡", n);
}

void ZRChartLineView::showDetailsDistance(phone::View& button) {
    showDetailsValue(button, valueTextAt(static_cast<size_t>(std::max(0, button.tag()))));
}

void ZRChartLineView::showDefaultDetailsDistance() {
    for (const auto& v : subviews()) {
        // The type check matters because other subviews can carry the same tag number as a ring.
        if (v->tag() == maxIndex_ && dynamic_cast<ZRExpandButton*>(v.get())) {
            showDetailsValue(*v, valueTextAt(static_cast<size_t>(maxIndex_)));
            return;
        }
    }
}

// The old bubble goes first, so at most one is shown. bubbleFrame_ must be set before placeTexts,
// which reads it to clear the texts from the new spot.
void ZRChartLineView::showDetailsValue(phone::View& button, const std::string& value) {
    removeOtherLabelWithTag(kBubbleTag);
    auto bubble = ZRChartParts::bubble(bubbleText(value), button.center(), chartlineColor);
    bubbleFrame_ = bubble->frame();
    addSubview(bubble);
    placeTexts(false);
}

void ZRChartLineView::removeOtherLabelWithTag(int tag) { ZRChartParts::removeSubviewsWithTag(*this, tag); }
