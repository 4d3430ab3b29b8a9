#pragma once
#include <string>

#include "quillon/base/QLMap.h"
#include "quillon/editor-support/quillwork/QLBoneData.h"

namespace quillwork {

class ArmatureData : public quillon::Ref {
public:
    static ArmatureData* create();
    bool init() { return true; }

    // Replaces (and releases) a bone stored under the same name.
    void addBoneData(BoneData* boneData) { boneDataDic.insert(boneData->name, boneData); }
    BoneData* getBoneData(const std::string& boneName) { return boneDataDic.at(boneName); }

    std::string name;
    quillon::Map<std::string, BoneData*> boneDataDic;
    float dataVersion = 0.1f;
};

}  // namespace quillwork
