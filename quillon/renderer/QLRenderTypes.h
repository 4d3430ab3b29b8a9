#pragma once
// The vertex and quad records of the batched 2D path.
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

struct Tex2F {
    float u = 0.f;
    float v = 0.f;
};

// 24 bytes: position, colour, texture coordinates.
struct ColoredTexturedVertex {
    Vec3 position;
    Color4B color;
    Tex2F uv;
};
static_assert(sizeof(ColoredTexturedVertex) == 24, "the batched vertex layout is 24 bytes");

// 20 bytes, the layout the 2D nodes that draw themselves hand to GL: position, colour, texture
// coordinates (an edge normal on a draw node's borders).
struct ColoredTexturedVertex2D {
    Vec2 position;
    Color4B color;
    float u, v;
};
static_assert(sizeof(ColoredTexturedVertex2D) == 20, "the 2D vertex layout is 20 bytes");

// Three 2D vertices: a draw node writes its triangles whole.
struct ColoredTexturedTriangle2D {
    ColoredTexturedVertex2D a, b, c;
};
static_assert(sizeof(ColoredTexturedTriangle2D) == 60, "a 2D triangle is three vertices");

// Corners in the order top-left, bottom-left, top-right, bottom-right; quad k uses the indices
// 4k, 4k+1, 4k+2, 4k+3, 4k+2, 4k+1.
struct ColoredTexturedQuad {
    ColoredTexturedVertex topLeft;
    ColoredTexturedVertex bottomLeft;
    ColoredTexturedVertex topRight;
    ColoredTexturedVertex bottomRight;
};
static_assert(sizeof(ColoredTexturedQuad) == 96, "a quad is four vertices");

NS_QL_END
