#pragma once
// quillwork::timeline::ActionTimeline: plays an editor animation on a node tree. Run on the tree's
// root, it binds each timeline to the node whose extension data carries the timeline's action
// tag, turns elapsed time into a frame index at 60 frames per second and moves its timelines
// there; it knows named frame ranges, loops or stops at the end frame, and calls back on frames.
#include <functional>
#include <map>
#include <string>

#include "quillon/2d/QLAction.h"
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"

namespace quillwork::timeline {

struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(const std::string& otherName, int otherStartIndex, int otherEndIndex)
        : name(otherName), startIndex(otherStartIndex), endIndex(otherEndIndex) {}

    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    std::function<void()> clipEndCallBack;
};

class ActionTimeline : public quillon::Action {
public:
    static ActionTimeline* create();

    ~ActionTimeline() override;

    ActionTimeline* clone() const override;
    quillon::Action* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void startWithTarget(quillon::Node* target) override;
    void step(float delta) override;

    virtual void play(const std::string& animationName, bool loop);
    virtual bool init() { return true; }

    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    virtual void gotoFrameAndPause(int startIndex);

    virtual void pause() { _playing = false; }
    virtual void resume() { _playing = true; }
    virtual bool isPlaying() const { return _playing; }

    virtual void setTimeSpeed(float speed) { _timeSpeed = speed; }
    virtual float getTimeSpeed() const { return _timeSpeed; }
    virtual void setDuration(int duration) { _duration = duration; }
    virtual int getDuration() const { return _duration; }
    virtual int getStartFrame() const { return _startFrame; }
    virtual int getEndFrame() const { return _endFrame; }
    virtual void setCurrentFrame(int frameIndex);
    virtual int getCurrentFrame() const { return _currentFrame; }

    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);
    virtual const quillon::Vector<Timeline*>& getTimelines() const { return _timelineList; }

    virtual void addAnimationInfo(const AnimationInfo& animationInfo);
    virtual void removeAnimationInfo(const std::string& animationName);
    virtual bool IsAnimationInfoExists(const std::string& animationName);
    virtual AnimationInfo getAnimationInfo(const std::string& animationName);
    virtual void setAnimationEndCallFunc(const std::string& animationName, std::function<void()> func);

    virtual void addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func);
    virtual void removeFrameEndCallFunc(int frameIndex, const std::string& funcKey);
    virtual void removeFrameEndCallFuncs(int frameIndex);
    virtual void clearFrameEndCallFuncs();

    // Called when playback reaches the end frame; an empty callable removes it.
    void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = std::move(listener); }
    // Called with each event frame that is emitted.
    void setFrameEventCallFunc(std::function<void(Frame*)> listener) { _frameEventListener = std::move(listener); }

    // Moves every timeline to the frame by search (without a target, nothing), by playing
    // forward to it, and runs the frame's end callbacks, in ascending key order.
    virtual void gotoFrame(int frameIndex);
    virtual void stepToFrame(int frameIndex);
    virtual void emitFrameEndCallFuncs(int frameIndex);
    virtual void emitFrameEvent(Frame* frame);

protected:
    friend struct quillon::CreateAccess;
    ActionTimeline() = default;

    // Each timeline is held twice: in its tag's entry and in the list, in the order of addition.
    std::map<int, quillon::Vector<Timeline*>> _timelineMap;
    quillon::Vector<Timeline*> _timelineList;

    int _duration = 0;
    double _time = 0;
    float _timeSpeed = 1.0f;
    float _frameInternal = 1.0f / 60.0f;
    bool _playing = false;
    int _currentFrame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    bool _loop = false;

    std::function<void(Frame*)> _frameEventListener;
    std::function<void()> _lastFrameListener;
    std::map<int, std::map<std::string, std::function<void()>>> _frameEndCallFuncs;
    std::map<std::string, AnimationInfo> _animationInfos;
};

}  // namespace quillwork::timeline
