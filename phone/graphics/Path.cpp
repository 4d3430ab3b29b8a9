/*
 * Builds outlines as a list of move, line, curve and close elements, and answers geometric
 * questions about them by replaying them into cairo. The building methods only append elements and
 * keep the subpath's start and an open flag, so a path that isn't empty begins with a move.
 * Bounds, hit tests and lengths go through appendPath into one scratch context per thread; its
 * current path is shared, so a query clears it before use and again afterwards. Length and
 * trimming work on flattened polylines instead of curves, so a trimmed path holds straight lines
 * only.
 */
#include "phone/graphics/Path.h"

#include <algorithm>
#include <cmath>

#include "phone/graphics/internal/CairoPath.h"

namespace phone {

namespace {
constexpr double kKappa = 0.5522847498307936;  // cubic approximation of a quarter circle

// One subpath after flattening: each pair of neighbouring points is a straight segment. `closed`
// lets trimmed tell a real closed outline from one that merely ends where it began.
struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

// Flattens into polylines; closed subpaths repeat their first point at the end.
std::vector<Polyline> flatten(const Path& path) {
    std::vector<Polyline> out;
    cairo_t* cr = scratchContext();
    cairo_new_path(cr);
    appendPath(cr, path);
    cairo_save(cr);
    // A finer tolerance than cairo's default keeps measured lengths close to the true curve. The
    // save and restore around it keep the setting from leaking into later queries on the shared
    // context.
    cairo_set_tolerance(cr, 0.01);
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // header.length counts the header and the points after it, so it steps to the next element,
    // and the points start at d[1].
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* d = &flat->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                out.push_back({{Point(d[1].point.x, d[1].point.y)}, false});
                break;
            case CAIRO_PATH_LINE_TO:
                if (out.empty()) out.push_back({});
                out.back().points.emplace_back(d[1].point.x, d[1].point.y);
                break;
            case CAIRO_PATH_CLOSE_PATH:
                if (!out.empty() && !out.back().points.empty()) {
                    out.back().points.push_back(out.back().points.front());
                    out.back().closed = true;
                    // cairo starts the next subpath at the closed one's start.
                    out.push_back({{out.back().points.front()}, false});
                }
                break;
            case CAIRO_PATH_CURVE_TO: break;  // none after flattening
        }
    }
    cairo_path_destroy(flat);
    // Drops pieces without a segment: lone moves, and the one-point polyline opened after each
    // close when nothing was drawn from there.
    out.erase(std::remove_if(out.begin(), out.end(), [](const Polyline& p) { return p.points.size() < 2; }),
              out.end());
    return out;
}
}  // namespace

// The context is created on a thread's first call and stays owned by the thread-local, so callers
// must not destroy it. The tiny surface doesn't limit results, since path extents and fill tests
// in cairo ignore surface size.
cairo_t* scratchContext() {
    struct Scratch {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        ~Scratch() {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    };
    thread_local Scratch s;
    return s.cr;
}

void appendPath(cairo_t* cr, const Path& path) {
    for (const Path::Element& e : path.elements()) {
        const Point* p = e.points;
        switch (e.type) {
            case Path::ElementType::MoveTo: cairo_move_to(cr, p[0].x, p[0].y); break;
            case Path::ElementType::LineTo: cairo_line_to(cr, p[0].x, p[0].y); break;
            case Path::ElementType::QuadCurveTo: {
                // cairo has only cubic curves, so the quadratic is raised to the same curve in
                // cubic form: each control point lies two thirds of the way from an end to the
                // quadratic control. From (0, 0) with control (3, 3) and end (6, 0), they are (2,
                // 2) and (4, 2). Asking cairo for the start also covers a curve that follows a
                // close.
                double x0, y0;
                cairo_get_current_point(cr, &x0, &y0);
                cairo_curve_to(cr, x0 + 2.0 / 3 * (p[0].x - x0), y0 + 2.0 / 3 * (p[0].y - y0),
                               p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y), p[1].x,
                               p[1].y);
                break;
            }
            case Path::ElementType::CurveTo:
                cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case Path::ElementType::Close: cairo_close_path(cr); break;
        }
    }
}

Path Path::rect(const Rect& r) { Path p; p.addRect(r); return p; }
Path Path::ellipse(const Rect& r) { Path p; p.addEllipse(r); return p; }
Path Path::roundedRect(const Rect& r, double radius) { Path p; p.addRoundedRect(r, radius); return p; }
Path Path::roundedRect(const Rect& r, unsigned corners, Size radii) {
    Path p;
    p.addRoundedRect(r, corners, radii);
    return p;
}
Path Path::line(Point a, Point b) {
    Path p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

void Path::moveTo(Point p) {
    elements_.push_back({ElementType::MoveTo, {p}});
    start_ = p;
    open_ = true;
}

void Path::lineTo(Point p) {
    if (!open_) { moveTo(p); return; }
    elements_.push_back({ElementType::LineTo, {p}});
}

void Path::quadCurveTo(Point control, Point end) {
    // With no current point the control point doubles as the start, so the element list still
    // begins with a move.
    if (!open_) moveTo(control);
    elements_.push_back({ElementType::QuadCurveTo, {control, end}});
}

void Path::curveTo(Point c1, Point c2, Point end) {
    if (!open_) moveTo(c1);
    elements_.push_back({ElementType::CurveTo, {c1, c2, end}});
}

void Path::close() {
    if (!open_) return;
    // The current point stays at the subpath's start, as on the platform (and in cairo).
    elements_.push_back({ElementType::Close, {}});
}

void Path::addArc(Point c, double radius, double a0, double a1, bool clockwise) {
    radius = std::fabs(radius);
    if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(radius)) return;
    // Brings the sweep into the asked direction, at most one full turn. From 0 to -π/2 clockwise,
    // the sweep of -π/2 becomes 3π/2, the long way round; counterclockwise it stays -π/2. A sweep
    // already in the right direction is only capped at a full turn.
    double sweep = a1 - a0;
    const double twoPi = 2 * M_PI;
    if (clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, twoPi) + twoPi;
        if (sweep > twoPi) sweep = twoPi;
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, twoPi) - twoPi;
        if (sweep < -twoPi) sweep = -twoPi;
    }
    Point s(c.x + radius * std::cos(a0), c.y + radius * std::sin(a0));
    if (open_) lineTo(s);
    else moveTo(s);
    // One cubic per quarter turn at most, so one to four. The small subtraction keeps a quarter
    // turn with rounding error from being split in two.
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    double step = sweep / segments;
    // Handle length for a unit circle; a quarter turn gives the value of kKappa. It takes the sign
    // of `step`, so the formulas below serve both directions.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = a0;
    for (int i = 0; i < segments; ++i, a += step) {
        double b = a + step;
        double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        Point p1(c.x + radius * (ca - k * sa), c.y + radius * (sa + k * ca));
        Point p2(c.x + radius * (cb + k * sb), c.y + radius * (sb - k * cb));
        Point p3(c.x + radius * cb, c.y + radius * sb);
        elements_.push_back({ElementType::CurveTo, {p1, p2, p3}});
    }
}

void Path::addRect(const Rect& r0) {
    Rect r = r0.standardized();
    moveTo(r.origin);
    lineTo(Point(r.maxX(), r.minY()));
    lineTo(Point(r.maxX(), r.maxY()));
    lineTo(Point(r.minX(), r.maxY()));
    close();
}

void Path::addEllipse(const Rect& r0) {
    Rect r = r0.standardized();
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    double kx = rx * kKappa, ky = ry * kKappa;
    // Starts at the rightmost point and heads toward +y, which is therefore where trimmed measures
    // its fractions from.
    moveTo(Point(cx + rx, cy));
    curveTo(Point(cx + rx, cy + ky), Point(cx + kx, cy + ry), Point(cx, cy + ry));
    curveTo(Point(cx - kx, cy + ry), Point(cx - rx, cy + ky), Point(cx - rx, cy));
    curveTo(Point(cx - rx, cy - ky), Point(cx - kx, cy - ry), Point(cx, cy - ry));
    curveTo(Point(cx + kx, cy - ry), Point(cx + rx, cy - ky), Point(cx + rx, cy));
    close();
}

void Path::addRoundedRect(const Rect& r, double radius) { addRoundedRect(r, RectCornerAll, Size(radius, radius)); }

void Path::addRoundedRect(const Rect& r0, unsigned corners, Size radii) {
    Rect r = r0.standardized();
    // Each axis is clamped on its own: radii of 15 in a 100 x 20 rect become 15 wide and 10 high.
    // Negative radii become 0, and neighbouring corners can meet but not overlap.
    double rx = std::clamp(radii.width, 0.0, r.width() / 2);
    double ry = std::clamp(radii.height, 0.0, r.height() / 2);
    auto radiusOf = [&](unsigned corner) { return (corners & corner) ? Size(rx, ry) : Size(0, 0); };
    Size tl = radiusOf(RectCornerTopLeft), tr = radiusOf(RectCornerTopRight);
    Size br = radiusOf(RectCornerBottomRight), bl = radiusOf(RectCornerBottomLeft);
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    moveTo(Point(x0 + tl.width, y0));
    lineTo(Point(x1 - tr.width, y0));
    // A corner left square needs no curve, as the lines on both sides already meet at its point.
    if (tr.width > 0)
        curveTo(Point(x1 - tr.width * (1 - kKappa), y0), Point(x1, y0 + tr.height * (1 - kKappa)),
                Point(x1, y0 + tr.height));
    lineTo(Point(x1, y1 - br.height));
    if (br.width > 0)
        curveTo(Point(x1, y1 - br.height * (1 - kKappa)), Point(x1 - br.width * (1 - kKappa), y1),
                Point(x1 - br.width, y1));
    lineTo(Point(x0 + bl.width, y1));
    if (bl.width > 0)
        curveTo(Point(x0 + bl.width * (1 - kKappa), y1), Point(x0, y1 - bl.height * (1 - kKappa)),
                Point(x0, y1 - bl.height));
    lineTo(Point(x0, y0 + tl.height));
    if (tl.width > 0)
        curveTo(Point(x0, y0 + tl.height * (1 - kKappa)), Point(x0 + tl.width * (1 - kKappa), y0),
                Point(x0 + tl.width, y0));
    close();
}

void Path::addPath(const Path& other) {
    for (const Element& e : other.elements_) {
        elements_.push_back(e);
        // Follows the copied moves, so that currentPoint is right after a copied close.
        if (e.type == ElementType::MoveTo) start_ = e.points[0];
    }
    if (!other.elements_.empty()) open_ = true;
}

Point Path::currentPoint() const {
    if (elements_.empty()) return {};
    const Element& e = elements_.back();
    switch (e.type) {
        case ElementType::MoveTo:
        case ElementType::LineTo: return e.points[0];
        case ElementType::QuadCurveTo: return e.points[1];
        case ElementType::CurveTo: return e.points[2];
        case ElementType::Close: return start_;
    }
    return {};
}

Rect Path::bounds() const {
    if (elements_.empty()) return {};
    cairo_t* cr = scratchContext();
    cairo_new_path(cr);
    appendPath(cr, *this);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    // Both axes must be empty: a line from (0, 5) to (10, 5) keeps its 10 x 0 box.
    if (x0 == x1 && y0 == y1) {
        // Only move-tos: cairo reports nothing; use the points themselves.
        Point p = elements_.front().points[0];
        return {p.x, p.y, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Path Path::transformed(const AffineTransform& t) const {
    Path out = *this;
    for (Element& e : out.elements_)
        for (Point& p : e.points) p = t.apply(p);
    // The start must move with the elements, or currentPoint after a close would give the old
    // position.
    out.start_ = t.apply(start_);
    return out;
}

bool Path::contains(Point p, FillRule rule) const {
    if (elements_.empty()) return false;
    cairo_t* cr = scratchContext();
    cairo_new_path(cr);
    appendPath(cr, *this);
    // Set on each call because the rule stays on the shared context from the previous test.
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool in = cairo_in_fill(cr, p.x, p.y);
    cairo_new_path(cr);
    return in;
}

double Path::length() const {
    double total = 0;
    // The closing edge counts too, since flatten repeats the first point: a 10 x 20 rect measures
    // 60.
    for (const Polyline& pl : flatten(*this))
        for (size_t i = 1; i < pl.points.size(); ++i) total += pl.points[i].distanceTo(pl.points[i - 1]);
    return total;
}

Path Path::trimmed(double from, double to) const {
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    Path out;
    if (to <= from) return out;
    std::vector<Polyline> lines = flatten(*this);
    double total = 0;
    for (const Polyline& pl : lines)
        for (size_t i = 1; i < pl.points.size(); ++i) total += pl.points[i].distanceTo(pl.points[i - 1]);
    if (total <= 0) return out;
    double a = from * total, b = to * total, pos = 0;
    for (const Polyline& pl : lines) {
        bool started = false;
        for (size_t i = 1; i < pl.points.size(); ++i) {
            Point p = pl.points[i - 1], q = pl.points[i];
            double len = p.distanceTo(q);
            double s0 = pos, s1 = pos + len;
            pos = s1;
            // Skipping zero-length segments also keeps the divisions below from dividing by zero.
            if (s1 < a || s0 > b || len == 0) continue;
            double t0 = std::max(0.0, (a - s0) / len), t1 = std::min(1.0, (b - s0) / len);
            Point p0 = p + (q - p) * t0, p1 = p + (q - p) * t1;
            // One move per polyline: its later pieces join on, while the gap to the next subpath
            // stays undrawn.
            if (!started) {
                out.moveTo(p0);
                started = true;
            }
            out.lineTo(p1);
        }
        // Only an untrimmed subpath is closed again, so that its ends join instead of being
        // capped; closing a partial one would draw a line across the part cut away.
        bool whole = started && from <= 0 && to >= 1;
        if (whole && pl.closed) out.close();
    }
    return out;
}

}  // namespace phone
