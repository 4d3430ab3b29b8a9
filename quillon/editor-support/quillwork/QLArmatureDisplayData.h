#pragma once
#include "quillon/editor-support/quillwork/QLDisplayData.h"

namespace quillwork {

class ArmatureDisplayData : public DisplayData {
public:
    static ArmatureDisplayData* create() {
        auto* d = new ArmatureDisplayData();
        d->autorelease();
        return d;
    }
    ArmatureDisplayData() { displayType = QL_DISPLAY_ARMATURE; }
};

}  // namespace quillwork
