#pragma once
#include "quillon/editor-support/quillwork/QLBaseData.h"
#include "quillon/editor-support/quillwork/QLDisplayData.h"

namespace quillwork {

class SpriteDisplayData : public DisplayData {
public:
    static SpriteDisplayData* create();
    SpriteDisplayData() { displayType = DisplayType::Sprite; }

    void copy(DisplayData* other) override;

    // The skin's transform relative to its bone.
    BaseData skinData;
};

}  // namespace quillwork
