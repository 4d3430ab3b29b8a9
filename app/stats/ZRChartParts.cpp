/*
 * Builds the pieces a chart is drawn from (segments, flat lines, small texts, rings and the value
 * bubble) and works out where texts can stand without covering them. The frame functions give the
 * geometry without creating a view, so a chart can reserve room for a ring or bubble before it
 * appears; they must stay in step with the builders. For placement, a chart collects boxes and
 * stroke paths in an Ink, and clearShift or clearSlide searches for the smallest move that keeps
 * the texts off it. The functions keep no state of their own between calls.
 */
#include "app/stats/ZRChartParts.h"

#include <algorithm>
#include <cmath>

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#if __has_include("app/photo/ZRCalendarStyleService.h")
#include "app/photo/ZRCalendarStyleService.h"
// Records the result of the include test, so ringBackground compiles its call only when the header
// was found.
#define ZR_CHART_PARTS_HAS_STYLE_SERVICE 1
#endif
#include "phone/ui/Animation.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

phone::Color ZRChartParts::grey(double alpha) { return ColorHelper::colorWithHexString("#222222", static_cast<float>(alpha)); }

phone::Color ZRChartParts::ringBackground() {
#ifdef ZR_CHART_PARTS_HAS_STYLE_SERVICE
    return ZRCalendarStyleService::sharedService().calendarBackgroundColor();
#else
    // The default skin's background, until the skin service is part of the build.
    return phone::Color::white();
#endif
}

// The control points sit halfway across at the heights of the two ends, so the curve leaves and
// arrives level and neighbouring segments join without a kink. From (25, 100) to (75, 40) they are
// (50, 100) and (50, 40). The halfway x assumes that b is not left of a. The same path serves
// drawing and the overlap test.
phone::Path ZRChartParts::segmentPath(phone::Point a, phone::Point b, bool curved) {
    phone::Path path;
    path.moveTo(a);
    if (curved) {
        double m = a.x + std::fabs(a.x - b.x) / 2;
        path.curveTo({m, a.y}, {m, b.y}, b);
    } else {
        path.lineTo(b);
    }
    return path;
}

std::shared_ptr<phone::ShapeLayer> ZRChartParts::segment(phone::Point a, phone::Point b, bool curved,
                                                         const phone::Color& color, std::function<void(bool)> done) {
    auto layer = std::make_shared<phone::ShapeLayer>();
    layer->setLineCap(phone::LineCap::Round);
    layer->setLineJoin(phone::LineJoin::Bevel);
    layer->setFillColor(phone::Color::clear());
    layer->setLineWidth(kSegmentWidth);
    layer->setStrokeEnd(0);
    layer->setPath(segmentPath(a, b, curved));
    layer->setStrokeColor(color);
    auto grow = phone::BasicAnimation::create("strokeEnd");
    grow->fromValue = 0.0;
    grow->toValue = 1.0;
    // Time grows with the straight distance between the ends, for curves too, so steep segments do
    // not race: 53 points take 0.13 seconds and 106 take 0.26.
    grow->duration = std::hypot(b.x - a.x, b.y - a.y) / 53 * 0.13;
    grow->timingFunction = phone::TimingFunction::easeInEaseOut();
    grow->autoreverses = false;
    // Runs when the stroke animation stops; the line chart uses it to start its next segment.
    grow->onStop = std::move(done);
    layer->addAnimation(grow, "strokeEndAnimation");
    // The layer's own value has to be 1, or the segment would vanish once the animation ends and
    // is removed.
    layer->setStrokeEnd(1);
    return layer;
}

// Shown in full at once with no animation of its own; the caller adds the way in. The path holds
// the chart's coordinates, so the layer itself needs no frame.
std::shared_ptr<phone::ShapeLayer> ZRChartParts::flatLine(phone::Point a, phone::Point b, const phone::Color& color) {
    auto layer = std::make_shared<phone::ShapeLayer>();
    layer->setLineCap(phone::LineCap::Round);
    layer->setLineJoin(phone::LineJoin::Bevel);
    layer->setFillColor(phone::Color::clear());
    layer->setLineWidth(1);
    layer->setStrokeEnd(0);
    layer->setPath(phone::Path::line(a, b));
    layer->setStrokeColor(color);
    layer->setStrokeEnd(1);
    return layer;
}

std::shared_ptr<phone::TextLayer> ZRChartParts::smallText(const phone::Rect& frame, const std::string& text) {
    auto layer = std::make_shared<phone::TextLayer>();
    layer->setFrame(frame);
    layer->setForegroundColor(grey(0.5));
    layer->setAlignmentMode(phone::TextLayerAlignment::Center);
    // smallTextInk measures with this same font and size; changing one without the other makes the
    // overlap test work with wrong widths.
    layer->setFont(phone::Font::systemFont(9));
    layer->setFontSize(9);
    layer->setString(text);
    return layer;
}

std::shared_ptr<ZRExpandButton> ZRChartParts::ring(phone::View& chart, phone::Point p, int tag,
                                                   const phone::Color& background, const phone::Color& dotColor) {
    auto button = std::make_shared<ZRExpandButton>(phone::Rect(0, 0, kRingSide, kRingSide));
    button->setExpandMargin(10);
    button->setBackgroundColor(background);
    button->layer()->setCornerRadius(9);
    button->layer()->setMasksToBounds(true);
    button->layer()->setBorderWidth(3);
    button->layer()->setBorderColor(phone::Color::white());
    button->setTag(tag);
    // Centred through ringFrame, which charts also use for the overlap test, so the tested box and
    // the visible ring coincide.
    button->setCenter(ringFrame(p).center());
    button->setAlpha(0);
    chart.addSubview(button);
    auto dot = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 4, 4));
    dot->layer()->setCornerRadius(2);
    dot->setBackgroundColor(dotColor);
    dot->layer()->setMasksToBounds(true);
    // The dot is a sibling added after the button, so it lies on top and does not share the
    // button's fade from alpha 0.
    dot->setCenter(button->center());
    chart.addSubview(dot);
    // Held weakly, so the pending fade does not keep a ring alive that has been removed in the
    // meantime.
    std::weak_ptr<ZRExpandButton> weak = button;
    phone::animateWithDuration(0.2, 0.1, 0, [weak] {
        if (auto b = weak.lock()) b->setAlpha(1);
    });
    return button;
}

// Stacks label, arrow and a copy of the ring in one container, so removing that one view removes
// the whole bubble. The copy covers the day's own ring.
std::shared_ptr<phone::View> ZRChartParts::bubble(const std::string& text, phone::Point ringCentre,
                                                  const phone::Color& dotColor) {
    phone::Font font = FontHelper::customFontOfSize(11);
    // Width and font must match bubbleFrame, which measures the text again for the container.
    double tw = StringHelper::textSizeWithFont(text, font).ceiled().width;
    auto container = std::make_shared<phone::View>(bubbleFrame(text, ringCentre));
    // The line chart finds the old bubble through its own kBubbleTag, so the two constants have to
    // be equal.
    container->setTag(kBubbleTag);
    container->setBackgroundColor(phone::Color::clear());
    auto label = std::make_shared<phone::Label>(phone::Rect(0, 0, tw + 16, 22));
    label->layer()->setCornerRadius(2);
    label->layer()->setMasksToBounds(true);
    label->setBackgroundColor(phone::Color::white());
    label->setTextColor(ColorHelper::colorWithHexString("#ffbc44"));
    label->setFont(font);
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setText(text);
    container->addSubview(label);
    auto arrow = std::make_shared<phone::ImageView>(phone::Rect(0, 0, 6, 5));
    arrow->setImage(phone::imageNamed("statistical_arrow"));
    arrow->setCenter({label->center().x, label->frame().maxY() + 2.5});
    container->addSubview(arrow);
    auto ringView = std::make_shared<phone::View>(phone::Rect(0, 0, 18, 18));
    ringView->setBackgroundColor(ColorHelper::colorWithHexString("#ffbc44"));
    ringView->layer()->setCornerRadius(9);
    ringView->layer()->setBorderWidth(3);
    ringView->layer()->setBorderColor(phone::Color::white());
    ringView->layer()->setMasksToBounds(true);
    // The label ends at 22 and the arrow at 27, so this centre is at 27 + 1 + 9 = 37, the same 12
    // + 25 that bubbleFrame subtracts from the ring's centre.
    ringView->setCenter({arrow->center().x, arrow->frame().maxY() + 1 + 9});
    container->addSubview(ringView);
    auto dot = std::make_shared<phone::View>(phone::Rect(0, 0, 4, 4));
    dot->layer()->setCornerRadius(2);
    dot->setBackgroundColor(dotColor);
    dot->layer()->setMasksToBounds(true);
    dot->setCenter(ringView->center());
    container->addSubview(dot);
    return container;
}

// For a text 34 wide and a ring centre of (200, 100) the frame is x = 175, y = 63, 50 by 50. The
// ring copy, 37 below the top, then lands on y = 100. The frame is not kept inside the chart's
// edges.
phone::Rect ZRChartParts::bubbleFrame(const std::string& text, phone::Point ringCentre) {
    double tw = StringHelper::textSizeWithFont(text, FontHelper::customFontOfSize(11)).ceiled().width;
    return {ringCentre.x - (tw + 16) / 2, ringCentre.y - 12 - 25, tw + 16, 50};
}

// The ring's centre lies one point above the data point; bubbles are placed from this centre and
// not from the data point.
phone::Rect ZRChartParts::ringFrame(phone::Point p) {
    return {p.x - kRingSide / 2, p.y - 1 - kRingSide / 2, kRingSide, kRingSide};
}

// The area the letters fill, not the whole layer: centred across the frame, starting at its top
// and cut to its size. A text 20 wide in a frame 50 wide at x = 325 gives x = 340. Testing the
// full frame would push texts away from things they do not touch.
phone::Rect ZRChartParts::smallTextInk(const phone::Rect& frame, const std::string& text) {
    const phone::Size size = StringHelper::textSizeWithFont(text, phone::Font::systemFont(9));
    const double w = std::min(size.width, frame.width()), h = std::min(size.height, frame.height());
    return {frame.x() + (frame.width() - w) / 2, frame.y(), w, h};
}

namespace {

// Whether a stroke of half width `reach` along the path covers part of the area: its curves
// flattened to steps of about a point.
bool chartStrokeMeets(const phone::Path& path, double reach, const phone::Rect& area) {
    // Widening the area by the stroke's half width lets the test look at points on the centre line
    // alone.
    const phone::Rect hit = area.inset(-reach, -reach);
    phone::Point at;
    auto sample = [&](auto pointAt, double chord) {
        // At least one step, so a segment of no length still tests its end. A length of 60.4 gives
        // 61 steps. Sampling starts after t = 0 because the preceding element has tested that
        // point already.
        const int steps = std::max(1, static_cast<int>(std::ceil(chord)));
        for (int i = 1; i <= steps; ++i)
            if (hit.contains(pointAt(static_cast<double>(i) / steps))) return true;
        return false;
    };
    for (const auto& e : path.elements()) {
        const phone::Point p0 = at;
        switch (e.type) {
        case phone::Path::ElementType::MoveTo:
            at = e.points[0];
            if (hit.contains(at)) return true;
            break;
        case phone::Path::ElementType::Close: break;  // the chart's lines never close
        case phone::Path::ElementType::LineTo: {
            const phone::Point p1 = e.points[0];
            if (sample([&](double t) { return phone::Point(p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t); },
                       std::hypot(p1.x - p0.x, p1.y - p0.y)))
                return true;
            at = p1;
            break;
        }
        case phone::Path::ElementType::QuadCurveTo: {
            const phone::Point c = e.points[0], p1 = e.points[1];
            auto q = [&](double t) {
                const double u = 1 - t;
                return phone::Point(u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y);
            };
            // The way over the control point is never shorter than the curve, so it gives enough
            // steps without computing the curve's true length.
            if (sample(q, std::hypot(c.x - p0.x, c.y - p0.y) + std::hypot(p1.x - c.x, p1.y - c.y))) return true;
            at = p1;
            break;
        }
        case phone::Path::ElementType::CurveTo: {
            const phone::Point c1 = e.points[0], c2 = e.points[1], p1 = e.points[2];
            // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the curve from (25, 100) to
            // (75, 40) with controls (50, 100) and (50, 40) passes through (50, 70).
            auto cubic = [&](double t) {
                const double u = 1 - t, a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                return phone::Point(a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y);
            };
            if (sample(cubic, std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                                  std::hypot(p1.x - c2.x, p1.y - c2.y)))
                return true;
            at = p1;
            break;
        }
        }
    }
    return false;
}

}  // namespace

// The plain rectangle tests come first; the strokes, which need many samples, are walked only when
// no box is hit.
bool ZRChartParts::Ink::meets(const phone::Rect& area) const {
    for (const auto& b : boxes)
        if (b.intersects(area)) return true;
    for (const auto& s : strokes)
        if (chartStrokeMeets(s, strokeWidth / 2, area)) return true;
    return false;
}

namespace {

// The least move of the texts `inks` along one axis (dx or dy) that keeps them 2 points clear of
// `ink` and inside [lo, hi] on that axis: 0 when they are clear where they stand, none when no
// move clears them. Half a point at a time, the nearer side first.
std::optional<double> chartTextClearMove(const std::vector<phone::Rect>& inks, const ZRChartParts::Ink& ink,
                                         bool sideways, double lo, double hi) {
    constexpr double kGap = 2;
    if (inks.empty()) return 0.0;
    auto low = [&](const phone::Rect& r) { return sideways ? r.minX() : r.minY(); };
    auto high = [&](const phone::Rect& r) { return sideways ? r.maxX() : r.maxY(); };
    // The span of all texts together, so the limits hold for the group as a whole. The empty case
    // has returned above, which front() needs.
    double from = low(inks.front()), to = high(inks.front());
    for (const auto& r : inks) {
        from = std::min(from, low(r));
        to = std::max(to, high(r));
    }
    // Each text is tested by itself, so ink may lie between two texts of a group. The 2 point gap
    // applies to ink only; the texts may touch lo and hi.
    auto clearAt = [&](double d) {
        if (from + d < lo || to + d > hi) return false;
        for (const auto& r : inks)
            if (ink.meets(r.offset(sideways ? d : 0, sideways ? 0 : d).inset(-kGap, -kGap))) return false;
        return true;
    };
    if (clearAt(0)) return 0.0;
    // Equal distances go to the left or upper side. For a text from x = 100 to 120 and a box of
    // the same height from 115.2 to 140, a move of -6.5 still breaks the gap and -7 clears it, so
    // -7 is returned if it stays within lo.
    for (double d = 0.5; d <= hi - lo; d += 0.5) {
        if (clearAt(-d)) return -d;
        if (clearAt(d)) return d;
    }
    return std::nullopt;
}

}  // namespace

// Gives 0 both when the texts are clear and when nothing fits, so in a crowded chart they stay at
// home and may overlap.
double ZRChartParts::clearShift(const std::vector<phone::Rect>& inks, const Ink& ink, double top, double bottom) {
    return chartTextClearMove(inks, ink, false, top, bottom).value_or(0);
}

// Passes the empty result on, so the caller can tell "no room" from "no move needed" and try again
// with less ink.
std::optional<double> ZRChartParts::clearSlide(const std::vector<phone::Rect>& inks, const Ink& ink, double left,
                                               double right) {
    return chartTextClearMove(inks, ink, true, left, right);
}

void ZRChartParts::removeSubviewsWithTag(phone::View& chart, int tag) {
    // Works on a copy of the list, because removing a view changes the chart's own list during the
    // loop. Every view with the tag goes, not just the first.
    auto subviews = chart.subviews();
    for (auto& v : subviews)
        if (v->tag() == tag) v->removeFromSuperview();
}
