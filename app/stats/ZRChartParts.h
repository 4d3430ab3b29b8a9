#pragma once
// The pieces the statistics line chart and the weight chart share: the growing curve segment,
// the faint reference line, the small chart text, the ring button of a point and the value
// bubble. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/graphics/Color.h"
#include "phone/graphics/Geometry.h"
#include "phone/graphics/Path.h"
#include "phone/ui/ShapeLayer.h"
#include "phone/ui/TextLayer.h"
#include "phone/ui/View.h"

class ZRExpandButton;

struct ZRChartParts {
    static constexpr int kBubbleTag = 10001;

    // The grey "#222222" at an alpha, the charts' one ink.
    static phone::Color grey(double alpha);

    static constexpr double kSegmentWidth = 4;
    static constexpr double kRingSide = 18;

    // The path of a segment from a to b: a cubic that leaves and enters horizontally when curved.
    static phone::Path segmentPath(phone::Point a, phone::Point b, bool curved);
    // A 4-point line segment from a to b (a cubic that leaves and enters horizontally when
    // curved) whose stroke grows over |ab| / 53 * 0.13 s; `done` runs when the growth stops.
    static std::shared_ptr<phone::ShapeLayer> segment(phone::Point a, phone::Point b, bool curved,
                                                      const phone::Color& color, std::function<void(bool)> done);
    // A 1-point line from a to b in the colour.
    static std::shared_ptr<phone::ShapeLayer> flatLine(phone::Point a, phone::Point b, const phone::Color& color);
    // A centred text in the system font at 9 points, grey at 0.5.
    static std::shared_ptr<phone::TextLayer> smallText(const phone::Rect& frame, const std::string& text);

    // The 18-point ring of a point, centred one point above it, faded in after 0.1 s; the
    // white-rimmed button's centre dot in `dotColor` is added beside it to `chart`.
    static std::shared_ptr<ZRExpandButton> ring(phone::View& chart, phone::Point p, int tag, const phone::Color& background,
                                                const phone::Color& dotColor);
    // The value bubble: a white label with the text over an arrow and an orange ring that lands
    // on `ringCentre`; tagged kBubbleTag.
    static std::shared_ptr<phone::View> bubble(const std::string& text, phone::Point ringCentre, const phone::Color& dotColor);
    // Where bubble() puts its view for that text and ring centre.
    static phone::Rect bubbleFrame(const std::string& text, phone::Point ringCentre);
    // Where ring() puts the ring of point p.
    static phone::Rect ringFrame(phone::Point p);
    // The part of a smallText layer of that frame that its text covers.
    static phone::Rect smallTextInk(const phone::Rect& frame, const std::string& text);

    // What a chart draws over its ground, for the texts that must stay readable beside it: boxes
    // (rings, bubbles) and stroked paths (the line).
    struct Ink {
        std::vector<phone::Rect> boxes;
        std::vector<phone::Path> strokes;
        double strokeWidth = kSegmentWidth;
        bool meets(const phone::Rect& area) const;
    };
    // How far to move the texts `inks` up or down, the least, so that none of them meets `ink`
    // (2 points kept between) and all stay between `top` and `bottom`; 0 when they are clear
    // where they stand, or when no move clears them.
    static double clearShift(const std::vector<phone::Rect>& inks, const Ink& ink, double top, double bottom);
    // The same sideways: how far to move the texts left or right, the least, so that none of them
    // meets `ink` and all stay between `left` and `right`; none when no move clears them.
    static std::optional<double> clearSlide(const std::vector<phone::Rect>& inks, const Ink& ink, double left,
                                            double right);

    // Removes every direct subview with the tag.
    static void removeSubviewsWithTag(phone::View& chart, int tag);
    // The ring's background: the current calendar skin's colour.
    static phone::Color ringBackground();
};
