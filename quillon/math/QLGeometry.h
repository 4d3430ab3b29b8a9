/*
 * Provides a width and height pair and a rectangle made of an origin and such a size. The
 * rectangle stores no far edges: the getMax and getMid functions derive them from origin and size
 * on each call, and the point and overlap tests are built on those edges. Nothing here normalises
 * a negative extent.
 */
#pragma once
// 2D extents and axis-aligned rectangles.
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class Size {
public:
    float width;
    float height;

    constexpr Size() : width(0.0f), height(0.0f) {}
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size(const Size& other) : width(other.width), height(other.height) {}
    // A size reads as the vector (width, height).
    explicit Size(const Vec2& point) : width(point.x), height(point.y) {}

    Size& operator=(const Size& other) { setSize(other.width, other.height); return *this; }
    // Assignment from a vector is implicit although construction from one is explicit.
    Size& operator=(const Vec2& point) { setSize(point.x, point.y); return *this; }
    operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h) { width = w; height = h; }

    Size operator+(const Size& right) const { return Size(width + right.width, height + right.height); }
    Size operator-(const Size& right) const { return Size(width - right.width, height - right.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    // Contract: a divides by nothing but a non-zero number.
    Size operator/(float a) const;

    // Absolute differences below FLT_EPSILON on both axes.
    bool equals(const Size& target) const;

    static const Size ZERO;
};

class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() : origin(), size() {}
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}
    Rect(const Rect& other) : origin(), size() {
        setRect(other.origin.x, other.origin.y, other.size.width, other.size.height);
    }
    Rect& operator=(const Rect& other) {
        setRect(other.origin.x, other.origin.y, other.size.width, other.size.height);
        return *this;
    }

    // Values are stored as given. With x = 10 and w = -4 getMaxX is 6, below getMinX, and
    // containsPoint is then false for every point.
    void setRect(float x, float y, float w, float h) {
        origin.x = x;
        origin.y = y;
        size.width = w;
        size.height = h;
    }

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // Compares origin and extent, not the far edges, with the tolerances of the two equals
    // functions.
    bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }

    // All four edges belong to the rectangle.
    bool containsPoint(const Vec2& point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }

    // Touching along an edge or at a corner counts as intersecting.
    bool intersectsRect(const Rect& rect) const {
        // Negates the four ways of lying apart. (0, 0, 10, 10) and (10, 0, 5, 5) intersect because
        // 10 < 10 is false. A NaN edge also fails those comparisons and so counts as overlapping.
        return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
                 rect.getMaxY() < getMinY());
    }

    static const Rect ZERO;
};

NS_QL_END
