/*
 * Creates empty, autoreleased animation data, which a caller must retain to keep.
 */
#include "quillon/editor-support/quillwork/QLAnimationData.h"

namespace quillwork {

AnimationData* AnimationData::create() {
    auto* d = new AnimationData();
    d->autorelease();
    return d;
}

}  // namespace quillwork
