#pragma once
// What a bone can show: a sprite, a nested armature, a 2D particle system, or nothing.
#include <string>

#include "quillon/base/QLRef.h"

namespace quillwork {

enum DisplayType {
    QL_DISPLAY_SPRITE = 0,
    QL_DISPLAY_ARMATURE = 1,
    QL_DISPLAY_PARTICLE = 2,
    QL_DISPLAY_NONE = 3,
};

struct DisplayTypeNames {
    static constexpr int Sprite = QL_DISPLAY_SPRITE;
    static constexpr int Armature = QL_DISPLAY_ARMATURE;
    static constexpr int Particle = QL_DISPLAY_PARTICLE;
    static constexpr int None = QL_DISPLAY_NONE;
};

class DisplayData : public quillon::Ref {
public:
    static DisplayData* create();
    DisplayData() = default;
    ~DisplayData() override = default;

    virtual void copy(DisplayData* other);

    int displayType = QL_DISPLAY_NONE;
    // The image name of a sprite, the armature name of a nested armature, the plist of a
    // particle system.
    std::string displayName;
};

}  // namespace quillwork
