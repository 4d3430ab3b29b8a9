#pragma once
// One key frame of one bone: the pose (base part), when it starts and how long it lasts, its
// easing, display, blending and the names of what it triggers.
#include <string>
#include <vector>

#include "quillon/editor-support/quillwork/QLBaseData.h"

namespace quillwork {

class FrameData : public BaseData {
public:
    static FrameData* create();
    FrameData() = default;
    ~FrameData() override;

    // The base copy; from another frame also its timing, easing, display, blending and tween flag
    // (never frameID or the event, movement and sound names).
    void copy(const BaseData* other) override;
    // Replaces the easing parameters with a copy of `count` values (none for 0).
    void setEasingParams(const float* params, int count);

    int frameID = 0;
    int duration = 1;
    int tweenEasing = 0;
    int easingParamNumber = 0;
    float* easingParams = nullptr;
    bool isTween = true;
    int displayIndex = 0;
    quillon::BlendFunc blendFunc = quillon::BlendFunc::ALPHA_PREMULTIPLIED;
    std::string event;
    std::string movement;
    std::string sound;
    std::string soundEffect;

private:
    FrameData(const FrameData&) = delete;
    FrameData& operator=(const FrameData&) = delete;
};

}  // namespace quillwork
