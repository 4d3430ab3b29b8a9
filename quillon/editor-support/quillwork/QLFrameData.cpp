/*
 * Manages frame records that each own a heap array of easing parameters, freed with the frame.
 */
#include "quillon/editor-support/quillwork/QLFrameData.h"

#include <algorithm>

namespace quillwork {

FrameData* FrameData::create() {
    auto* d = new FrameData();
    d->autorelease();
    return d;
}

FrameData::~FrameData() { delete[] easingParams; }

void FrameData::setEasingParams(const float* params, int count) {
    delete[] easingParams;
    easingParams = nullptr;
    // A negative count is stored as 0 and leaves no array.
    easingParamNumber = count > 0 ? count : 0;
    if (easingParamNumber > 0) {
        easingParams = new float[easingParamNumber];
        std::copy(params, params + easingParamNumber, easingParams);
    }
}

void FrameData::copy(const BaseData* other) {
    BaseData::copy(other);
    const auto* frame = dynamic_cast<const FrameData*>(other);
    // A source that is only a BaseData gives just the base fields. Copying onto itself stops here,
    // because setEasingParams frees the old array before reading the source.
    if (frame == nullptr || frame == this) return;
    duration = frame->duration;
    displayIndex = frame->displayIndex;
    tweenEasing = frame->tweenEasing;
    setEasingParams(frame->easingParams, frame->easingParams ? frame->easingParamNumber : 0);
    blendFunc = frame->blendFunc;
    isTween = frame->isTween;
}

}  // namespace quillwork
