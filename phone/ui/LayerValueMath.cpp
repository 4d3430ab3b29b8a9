#include "phone/ui/LayerValueMath.h"

#include <cmath>

namespace phone {

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct MatrixParts {
    double sx, sy, rotation, tx, ty;
};

MatrixParts decomposeMatrix(const AffineTransform& m) {
    MatrixParts p{};
    p.sx = std::hypot(m.a, m.b);
    double det = m.a * m.d - m.b * m.c;
    p.rotation = std::atan2(m.b, m.a);
    p.sy = p.sx != 0 ? det / p.sx : std::hypot(m.c, m.d);
    p.tx = m.tx;
    p.ty = m.ty;
    return p;
}

AffineTransform composeMatrix(const MatrixParts& p) {
    AffineTransform r = AffineTransform::scale(p.sx, p.sy).concat(AffineTransform::rotation(p.rotation));
    r.tx = p.tx;
    r.ty = p.ty;
    return r;
}

}  // namespace

LayerValue interpolateLayerValue(const LayerValue& from, const LayerValue& to, double t) {
    if (from.index() != to.index()) return to;
    if (auto a = std::get_if<double>(&from)) return lerp(*a, std::get<double>(to), t);
    if (auto a = std::get_if<Point>(&from)) {
        const Point& b = std::get<Point>(to);
        return Point{lerp(a->x, b.x, t), lerp(a->y, b.y, t)};
    }
    if (auto a = std::get_if<Size>(&from)) {
        const Size& b = std::get<Size>(to);
        return Size{lerp(a->width, b.width, t), lerp(a->height, b.height, t)};
    }
    if (auto a = std::get_if<Rect>(&from)) {
        const Rect& b = std::get<Rect>(to);
        return Rect{lerp(a->x(), b.x(), t), lerp(a->y(), b.y(), t), lerp(a->width(), b.width(), t),
                    lerp(a->height(), b.height(), t)};
    }
    if (auto a = std::get_if<Color>(&from)) {
        const Color& b = std::get<Color>(to);
        return Color{lerp(a->red, b.red, t), lerp(a->green, b.green, t), lerp(a->blue, b.blue, t),
                     lerp(a->alpha, b.alpha, t)};
    }
    if (auto a = std::get_if<AffineTransform>(&from)) {
        MatrixParts p = decomposeMatrix(*a), q = decomposeMatrix(std::get<AffineTransform>(to));
        // Turn the short way round.
        double dr = q.rotation - p.rotation;
        while (dr > M_PI) dr -= 2 * M_PI;
        while (dr < -M_PI) dr += 2 * M_PI;
        return composeMatrix({lerp(p.sx, q.sx, t), lerp(p.sy, q.sy, t), p.rotation + dr * t, lerp(p.tx, q.tx, t),
                        lerp(p.ty, q.ty, t)});
    }
    return to;
}

LayerValue addLayerValue(const LayerValue& base, const LayerValue& by) {
    if (base.index() != by.index()) return base;
    if (auto t = std::get_if<AffineTransform>(&base)) return std::get<AffineTransform>(by).concat(*t);
    auto a = layerValueComponents(base), b = layerValueComponents(by);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) a[i] += b[i];
    return layerValueFromComponents(base, a);
}

std::vector<double> layerValueComponents(const LayerValue& v) {
    if (auto a = std::get_if<double>(&v)) return {*a};
    if (auto a = std::get_if<Point>(&v)) return {a->x, a->y};
    if (auto a = std::get_if<Size>(&v)) return {a->width, a->height};
    if (auto a = std::get_if<Rect>(&v)) return {a->x(), a->y(), a->width(), a->height()};
    if (auto a = std::get_if<Color>(&v)) return {a->red, a->green, a->blue, a->alpha};
    const auto& m = std::get<AffineTransform>(v);
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

LayerValue layerValueFromComponents(const LayerValue& like, const std::vector<double>& c) {
    auto at = [&](size_t i) { return i < c.size() ? c[i] : 0.0; };
    switch (like.index()) {
        case 0: return at(0);
        case 1: return Point{at(0), at(1)};
        case 2: return Size{at(0), at(1)};
        case 3: return Rect{at(0), at(1), at(2), at(3)};
        case 4: return AffineTransform{at(0), at(1), at(2), at(3), at(4), at(5)};
        default: return Color{at(0), at(1), at(2), at(3)};
    }
}

}  // namespace phone
