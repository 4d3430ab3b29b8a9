#pragma once
// The frame-counting playback clock of the armature animation and the bone tweens: editor
// frames from the engine's delta time, a blend-in phase, then the body, with the loop modes.
#include "quillon/base/QLRef.h"

namespace quillwork {

enum AnimationType {
    SINGLE_FRAME_MOVEMENT = -4,
    ONCE_BLEND_IN = -3,
    LOOP_BLEND_IN = -2,
    LOOP_BODY = 0,
    ANIMATION_NOT_STARTED = 1,
    ONCE_BODY = 2,
};

class ProcessBase : public quillon::Ref {
public:
    ProcessBase() = default;
    ~ProcessBase() override = default;

    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    virtual void update(float dt);
    virtual int getCurrentFrameIndex();
    virtual void setProcessScale(float processScale) { _processScale = processScale; }
    virtual float getProcessScale() const { return _processScale; }
    virtual void setIsPause(bool pause) { _isPause = pause; }
    virtual bool isPause() const { return _isPause; }
    virtual void setIsComplete(bool complete) { _isComplete = complete; }
    virtual bool isComplete() const { return _isComplete; }
    virtual void setIsPlaying(bool playing) { _isPlaying = playing; }
    virtual bool isPlaying() const { return _isPlaying; }
    virtual float getCurrentPercent() const { return _currentPercent; }
    virtual int getRawDuration() const { return _rawDuration; }
    int getLoopType() const { return _loopType; }
    float getCurrentFrame() const { return _currentFrame; }

protected:
    virtual void gotoFrame(int frameIndex);
    virtual void updateHandler() {}
    // The progress of a jump to `frameIndex`: 0 for a movement of one frame or less, which
    // has no span to divide.
    float jumpPercent(int frameIndex, int duration) const;

    float _processScale = 1.0f;
    bool _isPause = true;
    bool _isComplete = true;
    bool _isPlaying = false;
    float _currentPercent = 0.0f;
    int _rawDuration = 0;
    int _loopType = ANIMATION_NOT_STARTED;
    int _tweenEasing = 0;
    float _frameInterval = 1.0f / 60.0f;
    int _durationTween = 0;
    float _currentFrame = 0.0f;
    int _currentFrameIndex = 0;
    int _phaseLength = 0;
};

}  // namespace quillwork
