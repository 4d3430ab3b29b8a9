#pragma once
// quillon::PolygonInfo: the mesh a sprite is drawn with, either borrowed (a sprite's own quad
// and the shared quad indices) or owned (deep copies made on assignment).
#include <string>

#include "quillon/math/QLGeometry.h"
#include "quillon/renderer/QLRenderTypes.h"
#include "quillon/renderer/QLTrianglesCommand.h"

NS_QL_BEGIN

class PolygonInfo {
public:
    PolygonInfo() = default;
    // Copies by assignment onto a default-constructed object only.
    PolygonInfo(const PolygonInfo&) = delete;
    PolygonInfo& operator=(const PolygonInfo& other);
    ~PolygonInfo();

    // Borrows the quad and the shared indices 0, 1, 2, 3, 2, 1; nothing is copied.
    void setQuad(ColoredTexturedQuad* quad);
    // Borrows the list; nothing is copied.
    void setTriangles(const TrianglesCommand::TriangleList& triangles);
    void releaseOwnedArrays();

    // The triangles first: a sprite's draw reads them (and nothing else here) every frame.
    TrianglesCommand::TriangleList triangles;
    bool ownsArrays = true;
    Rect rect;
    std::string filename;
};

NS_QL_END
