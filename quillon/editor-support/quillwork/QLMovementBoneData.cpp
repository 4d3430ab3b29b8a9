#include "quillon/editor-support/quillwork/QLMovementBoneData.h"

namespace quillwork {

MovementBoneData* MovementBoneData::create() {
    auto* d = new MovementBoneData();
    d->init();
    d->autorelease();
    return d;
}

}  // namespace quillwork
