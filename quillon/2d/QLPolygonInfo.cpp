/*
 * Switches a triangle list between borrowed arrays and deep copies. Both setters and the
 * assignment first release what the object owns, then set ownsArrays to match the new pointers, so
 * that flag alone decides whether the arrays are deleted. Borrowed arrays must outlive their use
 * here.
 */
#include "quillon/2d/QLPolygonInfo.h"

#include <cstring>

NS_QL_BEGIN

namespace {
// Two triangles, 0-1-2 and 3-2-1, share the edge 1-2. A write through one borrower's index pointer
// would change the quads of all.
unsigned short quadIndices[] = {0, 1, 2, 3, 2, 1};
}  // namespace

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other) {
    // Without this check, self-assignment would free the arrays it is about to copy.
    if (this == &other) return *this;
    releaseOwnedArrays();
    filename = other.filename;
    ownsArrays = true;
    rect = other.rect;
    triangles.vertices = new ColoredTexturedVertex[static_cast<size_t>(other.triangles.vertexCount)];
    triangles.indices = new unsigned short[static_cast<size_t>(other.triangles.indexCount)];
    triangles.vertexCount = other.triangles.vertexCount;
    triangles.indexCount = other.triangles.indexCount;
    if (other.triangles.vertexCount > 0) {
        memcpy(static_cast<void*>(triangles.vertices), other.triangles.vertices,
               static_cast<size_t>(other.triangles.vertexCount) * sizeof(ColoredTexturedVertex));
    }
    if (other.triangles.indexCount > 0) {
        memcpy(triangles.indices, other.triangles.indices,
               static_cast<size_t>(other.triangles.indexCount) * sizeof(unsigned short));
    }
    return *this;
}

PolygonInfo::~PolygonInfo() { releaseOwnedArrays(); }

void PolygonInfo::setQuad(ColoredTexturedQuad* quad) {
    releaseOwnedArrays();
    ownsArrays = false;
    triangles.indices = quadIndices;
    triangles.vertexCount = 4;
    triangles.indexCount = 6;
    triangles.vertices = reinterpret_cast<ColoredTexturedVertex*>(quad);
}

void PolygonInfo::setTriangles(const TrianglesCommand::TriangleList& other) {
    releaseOwnedArrays();
    ownsArrays = false;
    triangles = other;
}

void PolygonInfo::releaseOwnedArrays() {
    if (!ownsArrays) return;
    delete[] triangles.vertices;
    // ownsArrays stays true, so the null pointers are what make a second release harmless.
    triangles.vertices = nullptr;
    delete[] triangles.indices;
    triangles.indices = nullptr;
}

NS_QL_END
