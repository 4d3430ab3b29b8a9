/*
 * Creates autoreleased sprite display records and copies them, taking the skin's placement just
 * when the source is a sprite record too.
 */
#include "quillon/editor-support/quillwork/QLSpriteDisplayData.h"

namespace quillwork {

SpriteDisplayData* SpriteDisplayData::create() {
    auto* d = new SpriteDisplayData();
    d->autorelease();
    return d;
}

void SpriteDisplayData::copy(DisplayData* other) {
    DisplayData::copy(other);
    if (auto* sprite = dynamic_cast<SpriteDisplayData*>(other)) skinData.copy(&sprite->skinData);
}

}  // namespace quillwork
