#include "quillon/editor-support/quillwork/QLMovementData.h"

namespace quillwork {

MovementData* MovementData::create() {
    auto* d = new MovementData();
    d->autorelease();
    return d;
}

}  // namespace quillwork
