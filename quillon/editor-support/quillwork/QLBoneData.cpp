/*
 * Makes initialised bone records that are autoreleased, so keeping one takes a retain.
 */
#include "quillon/editor-support/quillwork/QLBoneData.h"

namespace quillwork {

BoneData* BoneData::create() {
    auto* d = new BoneData();
    d->init();
    d->autorelease();
    return d;
}

}  // namespace quillwork
