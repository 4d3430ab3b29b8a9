#pragma once
// One image of the armature's sprite sheets: size, pivot (a fraction of the size) and contours.
#include <string>

#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLContourData.h"

namespace quillwork {

class TextureData : public quillon::Ref {
public:
    static TextureData* create();
    virtual bool init() { return true; }
    void addContourData(ContourData* contourData) { contourDataList.pushBack(contourData); }
    ContourData* getContourData(int index) { return contourDataList.at(index); }

    float height = 0.0f;
    float width = 0.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    quillon::Vector<ContourData*> contourDataList;
};

}  // namespace quillwork
