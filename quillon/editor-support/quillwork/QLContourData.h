#pragma once
// A closed collision polygon in the texture's coordinates.
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLVec2.h"

namespace quillwork {

class ContourData : public quillon::Ref {
public:
    static ContourData* create();
    virtual bool init() { return true; }
    virtual void addVertex(const quillon::Vec2& vertex) { vertexList.push_back(vertex); }

    std::vector<quillon::Vec2> vertexList;
};

}  // namespace quillwork
