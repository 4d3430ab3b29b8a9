#pragma once
// What a bone can show: a sprite, a nested armature, a 2D particle system, or nothing.
#include <string>

#include "quillon/base/QLRef.h"

namespace quillwork {

// The values of displayType, which stays a plain int as the data files store it. Scoped so that
// Armature, Sprite and None do not clash with the classes of those names.
struct DisplayType {
    enum : int {
        Sprite = 0,
        Armature = 1,
        Particle = 2,
        None = 3,
    };
};

class DisplayData : public quillon::Ref {
public:
    static DisplayData* create();
    DisplayData() = default;
    ~DisplayData() override = default;

    virtual void copy(DisplayData* other);

    int displayType = DisplayType::None;
    // The image name of a sprite, the armature name of a nested armature, the plist of a
    // particle system.
    std::string displayName;
};

}  // namespace quillwork
