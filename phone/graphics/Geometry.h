#pragma once
// Geometry value types in points: Point, Size, Rect, EdgeInsets, AffineTransform.
//
// Coordinates grow right and down (origin at the top left), as the views and the drawing
// context use them. Everything is double and header-only; nothing here allocates.
#include <cmath>

namespace phone {

namespace geometry_detail {
// Local min/max keep <algorithm> out of this widely included header.
constexpr double lesser(double a, double b) { return b < a ? b : a; }
constexpr double greater(double a, double b) { return a < b ? b : a; }
}  // namespace geometry_detail

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}

    static constexpr Point zero() { return {}; }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double s) const { return {x * s, y * s}; }
    // Distance to another point.
    double distanceTo(const Point& o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}

    static constexpr Size zero() { return {}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(double s) const { return {width * s, height * s}; }
    // True when either side is zero or negative.
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    // Both sides rounded up to whole units (what text measuring reports).
    Size ceiled() const { return {std::ceil(width), std::ceil(height)}; }
};

// Insets from each edge of a rect; positive values shrink it.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}

    static constexpr EdgeInsets zero() { return {}; }
    static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
    constexpr bool operator==(const EdgeInsets& o) const {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
    constexpr bool operator!=(const EdgeInsets& o) const { return !(*this == o); }
    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}

    static constexpr Rect zero() { return {}; }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }

    // Edges work on negative sizes too, as if the rect were standardized.
    constexpr double minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
    constexpr double maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
    constexpr double minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
    constexpr double maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
    constexpr double midX() const { return (minX() + maxX()) / 2; }
    constexpr double midY() const { return (minY() + maxY()) / 2; }
    constexpr Point center() const { return {midX(), midY()}; }

    // The same rect with non-negative width and height.
    constexpr Rect standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }
    // True when the rect covers no area.
    constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open: the min edges are inside, the max edges are not.
    constexpr bool contains(const Point& p) const {
        return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // True when r lies wholly inside this rect (an empty r never does).
    constexpr bool contains(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() &&
               r.minY() >= minY() && r.maxY() <= maxY();
    }
    // True when the two rects share some area; touching edges do not count.
    constexpr bool intersects(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && minX() < r.maxX() && r.minX() < maxX() &&
               minY() < r.maxY() && r.minY() < maxY();
    }
    // The shared area; Rect::zero() when there is none.
    constexpr Rect intersection(const Rect& r) const {
        if (!intersects(r)) return {};
        double x0 = geometry_detail::greater(minX(), r.minX()), y0 = geometry_detail::greater(minY(), r.minY());
        double x1 = geometry_detail::lesser(maxX(), r.maxX()), y1 = geometry_detail::lesser(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rect holding both; an empty rect is ignored, so a union can be
    // accumulated starting from Rect::zero().
    constexpr Rect unionWith(const Rect& r) const {
        if (isEmpty()) return r.standardized();
        if (r.isEmpty()) return standardized();
        double x0 = geometry_detail::lesser(minX(), r.minX()), y0 = geometry_detail::lesser(minY(), r.minY());
        double x1 = geometry_detail::greater(maxX(), r.maxX()), y1 = geometry_detail::greater(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Shrinks by dx on the left and right and dy on the top and bottom (negative grows).
    constexpr Rect inset(double dx, double dy) const {
        Rect s = standardized();
        return {s.origin.x + dx, s.origin.y + dy, geometry_detail::greater(0.0, s.size.width - 2 * dx),
                geometry_detail::greater(0.0, s.size.height - 2 * dy)};
    }
    constexpr Rect inset(const EdgeInsets& e) const {
        Rect s = standardized();
        return {s.origin.x + e.left, s.origin.y + e.top, geometry_detail::greater(0.0, s.size.width - e.horizontal()),
                geometry_detail::greater(0.0, s.size.height - e.vertical())};
    }
    constexpr Rect offset(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // The smallest rect with whole-number edges that holds this one.
    Rect integral() const {
        if (isEmpty()) return {std::floor(origin.x), std::floor(origin.y), 0, 0};
        double x0 = std::floor(minX()), y0 = std::floor(minY());
        double x1 = std::ceil(maxX()), y1 = std::ceil(maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `radians`; with y growing down a positive angle turns clockwise on screen.
    static AffineTransform rotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    constexpr bool operator!=(const AffineTransform& o) const { return !(*this == o); }
    constexpr bool isIdentity() const { return *this == AffineTransform(); }

    // This transform followed by `t`.
    constexpr AffineTransform concat(const AffineTransform& t) const {
        return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
                c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    // A translation, scale or rotation applied before this transform (to the coordinates it maps).
    constexpr AffineTransform translatedBy(double x, double y) const { return translation(x, y).concat(*this); }
    constexpr AffineTransform scaledBy(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform rotatedBy(double radians) const { return rotation(radians).concat(*this); }

    constexpr double determinant() const { return a * d - b * c; }
    constexpr bool isInvertible() const { return determinant() != 0; }
    // The inverse; a transform that cannot be inverted is returned unchanged.
    constexpr AffineTransform inverted() const {
        double det = determinant();
        if (det == 0) return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    constexpr Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Sizes are vectors: no translation.
    constexpr Size apply(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // The bounding box of the transformed corners.
    constexpr Rect apply(const Rect& r) const {
        Point p[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                      apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point& q : p) {
            x0 = geometry_detail::lesser(x0, q.x); x1 = geometry_detail::greater(x1, q.x);
            y0 = geometry_detail::lesser(y0, q.y); y1 = geometry_detail::greater(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace phone
