/*
 * Makes autoreleased armature records; a caller that keeps one must retain it.
 */
#include "quillon/editor-support/quillwork/QLArmatureData.h"

namespace quillwork {

ArmatureData* ArmatureData::create() {
    auto* d = new ArmatureData();
    d->init();
    d->autorelease();
    return d;
}

}  // namespace quillwork
