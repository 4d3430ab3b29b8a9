#pragma once
// One bone's track in one movement: key frames in time order.
#include <string>

#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLFrameData.h"

namespace quillwork {

class MovementBoneData : public quillon::Ref {
public:
    static MovementBoneData* create();
    virtual bool init() { return true; }
    void addFrameData(FrameData* frameData) { frameList.pushBack(frameData); }
    FrameData* getFrameData(int index) { return frameList.at(index); }

    float delay = 0.0f;
    float scale = 1.0f;
    float duration = 0.0f;
    std::string name;
    quillon::Vector<FrameData*> frameList;
};

}  // namespace quillwork
