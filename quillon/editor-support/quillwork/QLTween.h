#pragma once
// One bone's player of one movement track: finds the key frames around the play position,
// eases between them and writes the pose into the bone's tween data; entering a key frame
// switches the bone's display, z order and blending and queues the frame's event.
#include "quillon/editor-support/quillwork/QLFrameData.h"
#include "quillon/editor-support/quillwork/QLMovementBoneData.h"
#include "quillon/editor-support/quillwork/QLProcessBase.h"

namespace quillwork {

class Bone;
class ArmatureAnimation;

class Tween : public ProcessBase {
public:
    static Tween* create(Bone* bone);
    Tween() = default;
    ~Tween() override;

    virtual bool init(Bone* bone);
    using ProcessBase::play;
    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    virtual void setMovementBoneData(MovementBoneData* data) { _movementBoneData = data; }
    virtual MovementBoneData* getMovementBoneData() const { return _movementBoneData; }

    void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    ArmatureAnimation* getAnimation() const { return _animation; }

protected:
    void updateHandler() override;
    virtual float seekKeyFrames(float percent);
    virtual void setSegment(FrameData* from, FrameData* to, bool limit);
    virtual FrameData* applyPose(float percent, FrameData* node);
    virtual void applyColor(float percent, FrameData* node);
    virtual void enterKeyFrame(FrameData* keyFrame);

    MovementBoneData* _movementBoneData = nullptr;
    FrameData* _tweenData = nullptr;
    FrameData* _fromFrame = nullptr;
    FrameData* _deltaFrame = nullptr;
    Bone* _bone = nullptr;
    int _segmentEasing = 0;
    int _segmentLength = 0;
    int _segmentStart = 0;
    int _fromKeyIndex = 0;
    int _toKeyIndex = 0;
    ArmatureAnimation* _animation = nullptr;
    bool _pastLastKey = false;
};

}  // namespace quillwork
