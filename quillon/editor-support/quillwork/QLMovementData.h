#pragma once
#include <string>

#include "quillon/base/QLMap.h"
#include "quillon/editor-support/quillwork/QLMovementBoneData.h"

namespace quillwork {

class MovementData : public quillon::Ref {
public:
    static MovementData* create();
    void addMovementBoneData(MovementBoneData* track) { movementBoneDataDic.insert(track->name, track); }
    MovementBoneData* getMovementBoneData(const std::string& boneName) {
        return movementBoneDataDic.at(boneName);
    }

    std::string name;
    int duration = 0;
    float scale = 1.0f;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    quillon::Map<std::string, MovementBoneData*> movementBoneDataDic;
};

}  // namespace quillwork
