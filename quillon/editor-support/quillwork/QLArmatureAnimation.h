/*
 * Declares the player and the event records it hands out. Callers use play or a movement list to
 * choose a movement; the chosen MovementData and the list of active tweens are then shared by
 * seeking, pausing and speed changes. Events are not sent where they arise: the queue methods
 * store a record, and update passes it to a member-function target, a std::function listener, or
 * both.
 */
#pragma once
// Plays the named movements of one armature: one tween per bone with a track, its own clock
// for movement events, lists of movements, and movement and frame events delivered at the end
// of each update (frame events first).
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLAnimationData.h"
#include "quillon/editor-support/quillwork/QLProcessBase.h"
#include "quillon/editor-support/quillwork/QLTween.h"

namespace quillwork {

class Armature;
class Bone;

// START is sent when the blend-in gives way to the body, COMPLETE when a one-shot body ends, and
// LOOP_COMPLETE at each wrap. Callbacks receive the value as a plain int.
enum MovementEventType {
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};
constexpr int MOVEMENT_BODY_STARTED = START;
constexpr int MOVEMENT_COMPLETED = COMPLETE;
constexpr int MOVEMENT_LOOPED = LOOP_COMPLETE;

using SEL_MovementEventCallFunc = void (quillon::Ref::*)(Armature*, int, const std::string&);
using SEL_FrameEventCallFunc = void (quillon::Ref::*)(Bone*, const std::string&, int, int);

// The bone is a plain pointer without a retain, so it has to live until the record is delivered.
struct FrameEventRecord {
    Bone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

// The movement name is a copy, so it stays right when another play changes the current name before
// delivery.
struct MovementEventRecord {
    Armature* armature;
    int movementType;
    std::string movementID;
};

class ArmatureAnimation : public ProcessBase {
public:
    using MovementEventListener = std::function<void(Armature*, int, const std::string&)>;
    using FrameEventListener = std::function<void(Bone*, const std::string&, int, int)>;

    ArmatureAnimation() = default;
    ~ArmatureAnimation() override;

    // Must run before any play, since play walks this armature's bones.
    virtual bool init(Armature* armature);

    virtual void setPlaybackScale(float scale) { setSpeedScale(scale); }
    virtual float getPlaybackScale() const { return getSpeedScale(); }
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return _speedScale; }
    // Accepts the value and ignores it.
    virtual void setReservedValue(float) {}

    using ProcessBase::play;
    // Here -1 stands for the movement's own setting, for both the blend time and the loop.
    // Failures are logged and start nothing.
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    virtual void playAtIndex(int animationIndex, int durationTo = -1, int loop = -1) {
        playWithIndex(animationIndex, durationTo, loop);
    }
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    // Replaces any list in progress and starts the first entry at once; durationTo applies to each
    // entry.
    virtual void playMovementList(const std::vector<std::string>& movementNames, int durationTo = -1,
                                  bool loop = true);
    virtual void playMovementListByIndex(const std::vector<int>& movementIndexes, int durationTo = -1,
                                         bool loop = true);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;

    virtual void setAnimationData(AnimationData* data);
    virtual AnimationData* getAnimationData() const { return _animationData; }
    virtual quillon::Ref* getUserObject() { return _userObject; }
    virtual const quillon::Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(quillon::Ref* userObject);

    ssize_t getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }
    const std::string& getCurrentMovementID() const { return _movementID; }
    // Null until a play has found its movement.
    MovementData* getMovementData() const { return _movementData; }
    const quillon::Vector<Tween*>& getTweenList() const { return _tweenList; }

    // The target is stored without a retain and must outlive its registration. A null target or
    // function switches this route off and leaves the listener below in place.
    void setMovementEventCallFunc(quillon::Ref* target, SEL_MovementEventCallFunc callFunc) {
        _movementEventTarget = target;
        _movementEventCallFunc = callFunc;
    }
    void setFrameEventCallFunc(quillon::Ref* target, SEL_FrameEventCallFunc callFunc) {
        _frameEventTarget = target;
        _frameEventCallFunc = callFunc;
    }
    void setMovementEventCallFunc(MovementEventListener listener) { _movementEventListener = std::move(listener); }
    void setFrameEventCallFunc(FrameEventListener listener) { _frameEventListener = std::move(listener); }

    // True while frame event callbacks run and during gotoAndPlay.
    bool isFrameEventSuppressed() const { return _suppressFrameEvents; }
    void queueFrameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex);
    void queueMovementEvent(Armature* armature, int movementType, const std::string& movementID);

protected:
    void updateHandler() override;
    void playNextInList();

    AnimationData* _animationData = nullptr;
    float _speedScale = 1.0f;
    // Points into the animation data and is not retained; play sets it anew.
    MovementData* _movementData = nullptr;
    // Not retained: the armature owns this animation, so a retain would form a cycle and keep both
    // alive.
    Armature* _armature = nullptr;
    std::string _movementID;
    // Tweens of the bones that have frames in the current movement; update, pause, resume, stop
    // and gotoAndPlay reach only these.
    quillon::Vector<Tween*> _tweenList;
    bool _suppressFrameEvents = false;
    std::queue<FrameEventRecord*> _frameEventQueue;
    std::queue<MovementEventRecord*> _movementEventQueue;
    std::vector<std::string> _movementList;
    bool _onMovementList = false;
    bool _movementListLoop = false;
    // The entry to play next, not the one now playing, as it is advanced right after each start.
    unsigned int _movementIndex = 0;
    int _movementListDurationTo = -1;
    quillon::Ref* _userObject = nullptr;
    SEL_MovementEventCallFunc _movementEventCallFunc = nullptr;
    SEL_FrameEventCallFunc _frameEventCallFunc = nullptr;
    quillon::Ref* _movementEventTarget = nullptr;
    quillon::Ref* _frameEventTarget = nullptr;
    MovementEventListener _movementEventListener;
    FrameEventListener _frameEventListener;
};

}  // namespace quillwork
