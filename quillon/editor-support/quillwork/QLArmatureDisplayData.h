/*
 * Tags a display record as an armature by setting displayType in the constructor; create returns
 * it autoreleased.
 */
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
    ArmatureDisplayData() { displayType = DisplayType::Armature; }
};

}  // namespace quillwork
