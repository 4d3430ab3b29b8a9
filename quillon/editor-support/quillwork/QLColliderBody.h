#pragma once
// One collision contour of a display and its vertices under the display's last transform.
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/editor-support/quillwork/QLContourData.h"

namespace quillwork {

class ColliderBody : public quillon::Ref {
public:
    explicit ColliderBody(ContourData* contourData);
    ~ColliderBody() override;

    ContourData* getContourData() { return _contourData; }
    virtual std::vector<quillon::Vec2>& getCalculatedVertexList() { return _calculatedVertexList; }

private:
    std::vector<quillon::Vec2> _calculatedVertexList;
    ContourData* _contourData;
};

}  // namespace quillwork
