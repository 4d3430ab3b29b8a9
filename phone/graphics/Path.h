#pragma once
// A 2D path in points: subpaths of lines and quadratic and cubic curves. A value type; arcs,
// ellipses and rounded corners are stored as cubic curves, so a path transforms exactly.
#include <vector>

#include "phone/graphics/Geometry.h"

namespace phone {

enum class FillRule { NonZero, EvenOdd };

// How strokes end and meet (GraphicsContext::setLineCap / setLineJoin).
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// Corners of a rect, combinable with |.
enum RectCorner : unsigned {
    RectCornerTopLeft = 1,
    RectCornerTopRight = 2,
    RectCornerBottomLeft = 4,
    RectCornerBottomRight = 8,
    RectCornerAll = 15,
};

class Path {
public:
    enum class ElementType { MoveTo, LineTo, QuadCurveTo, CurveTo, Close };
    struct Element {
        ElementType type;
        Point points[3];  // MoveTo/LineTo: [0]; QuadCurveTo: control, end; CurveTo: c1, c2, end
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path ellipse(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    static Path roundedRect(const Rect& r, unsigned corners, Size radii);
    static Path line(Point a, Point b);

    void moveTo(Point p);
    // Each drawing call without a current point starts a subpath at its first point.
    void lineTo(Point p);
    void quadCurveTo(Point control, Point end);
    void curveTo(Point control1, Point control2, Point end);
    // An arc of `center` and `radius` from `startAngle` to `endAngle` (radians from +x toward
    // +y). `clockwise` as seen on a y-down screen, i.e. with growing angles. A line joins the
    // current point to the arc's start.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    // Closed subpaths, drawn clockwise on screen from the top-left corner.
    void addRect(const Rect& r);
    void addEllipse(const Rect& r);
    // Radius clamped to half the shorter side.
    void addRoundedRect(const Rect& r, double radius);
    void addRoundedRect(const Rect& r, unsigned corners, Size radii);
    void addPath(const Path& other);
    void close();

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // The last point added; (0, 0) for an empty path.
    Point currentPoint() const;
    // The smallest rect holding the path's curves (not its control points). Zero when empty.
    Rect bounds() const;
    Path transformed(const AffineTransform& t) const;
    // Whether filling the path would cover the point.
    bool contains(Point p, FillRule rule = FillRule::NonZero) const;
    // Length of the drawn outline (curves flattened finely).
    double length() const;
    // The part of the outline between the fractions `from` and `to` (0..1) of its length,
    // as a shape layer's stroke start and stroke end select it.
    Path trimmed(double from, double to) const;

private:
    std::vector<Element> elements_;
    Point start_;         // start of the current subpath
    bool open_ = false;   // a subpath is in progress (there is a current point)
};

}  // namespace phone
