/*
 * Turns a movement name into running tweens and turns clock progress into queued events. play
 * looks the movement up in the animation data, settles the timing values, starts the object's own
 * ProcessBase clock and then starts a tween on each bone that has a track with frames. update
 * advances the clock and those tweens, then delivers what was queued; updateHandler moves the
 * clock from blend-in to body and to the end or the next loop. A finished one-shot movement calls
 * playNextInList, which is how movement lists advance. init and setAnimationData must come before
 * play.
 */
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"

#include <cmath>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLMacros.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLBone.h"
#include "quillon/editor-support/quillwork/QLDisplayManager.h"

namespace quillwork {

// Records still waiting are deleted undelivered: the queues hold plain pointers and own what they
// point to.
ArmatureAnimation::~ArmatureAnimation() {
    while (!_frameEventQueue.empty()) {
        delete _frameEventQueue.front();
        _frameEventQueue.pop();
    }
    while (!_movementEventQueue.empty()) {
        delete _movementEventQueue.front();
        _movementEventQueue.pop();
    }
    _tweenList.clear();
    QL_SAFE_RELEASE(_animationData);
    QL_SAFE_RELEASE(_userObject);
}

bool ArmatureAnimation::init(Armature* armature) {
    _armature = armature;
    _tweenList.clear();
    return true;
}

// The new data is retained before the old is released, and the same pointer returns early, so the
// counts stay balanced.
void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data == _animationData) return;
    QL_SAFE_RETAIN(data);
    QL_SAFE_RELEASE(_animationData);
    _animationData = data;
}

// Retaining first keeps the object alive when the same one is set again; either side may be null.
void ArmatureAnimation::setUserObject(quillon::Ref* userObject) {
    QL_SAFE_RETAIN(userObject);
    QL_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// The scale handed on is the product with the movement's own scale: speed 2 on a movement of scale
// 0.5 gives the tweens 1.0. A nested armature receives that product as its speed scale and
// multiplies its own movement's scale into it, so speeds compound with depth. An unchanged value
// returns early and touches no bone.
void ArmatureAnimation::setSpeedScale(float speedScale) {
    if (speedScale == _speedScale) return;
    _speedScale = speedScale;
    _processScale = _movementData ? _speedScale * _movementData->scale : _speedScale;
    for (const auto& entry : _armature->getBoneDic()) {
        Bone* bone = entry.second;
        bone->getTween()->setProcessScale(_processScale);
        if (bone->getChildArmature()) bone->getChildArmature()->getAnimation()->setSpeedScale(_processScale);
    }
}

// The tweens and this object's clock keep separate time, so both have to be paused to stay in
// step; resume and stop pair them in the same way.
void ArmatureAnimation::pause() {
    for (auto* tween : _tweenList) tween->pause();
    ProcessBase::pause();
}

void ArmatureAnimation::resume() {
    for (auto* tween : _tweenList) tween->resume();
    ProcessBase::resume();
}

void ArmatureAnimation::stop() {
    for (auto* tween : _tweenList) tween->stop();
    // With the list empty, a later resume restarts no bone; only a new play fills it again.
    _tweenList.clear();
    ProcessBase::stop();
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    if (animationName.empty()) {
        quillon::log("_animationData can not be null");
        return;
    }
    if (_animationData == nullptr) {
        quillon::log("AnimationData not exist! ");
        return;
    }
    // An unknown name leaves this null, and gotoAndPlay then refuses until a play succeeds.
    _movementData = _animationData->getMovement(animationName);
    if (_movementData == nullptr) {
        quillon::log("_movementData can not be null");
        return;
    }

    _rawDuration = _movementData->duration;
    _movementID = animationName;
    _processScale = _speedScale * _movementData->scale;

    // Only -1 asks for the movement's own blend time, so an explicit 0 is kept. A tween length of
    // 0 means the raw duration: duration 30 with durationTween 0 gives 30. A negative loop takes
    // the movement's loop flag, while 0 forces a single run.
    durationTo = durationTo == -1 ? _movementData->durationTo : durationTo;
    const int durationTween = _movementData->durationTween == 0 ? _rawDuration : _movementData->durationTween;
    const int tweenEasing = _movementData->tweenEasing;
    loop = loop < 0 ? (_movementData->loop ? 1 : 0) : loop;

    // A direct play ends a running list. playNextInList sets the flag again after its own call
    // here.
    _onMovementList = false;
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);

    // The loop type is chosen after the base play so that it has the last word. The body length is
    // kept in _durationTween because the clock runs the blend-in first and updateHandler switches
    // to the body later.
    if (_rawDuration == 0) {
        _loopType = SINGLE_FRAME_MOVEMENT;
    } else {
        _loopType = loop ? LOOP_BLEND_IN : ONCE_BLEND_IN;
        _durationTween = durationTween;
    }

    _tweenList.clear();
    for (const auto& entry : _armature->getBoneDic()) {
        Bone* bone = entry.second;
        MovementBoneData* track = _movementData->getMovementBoneData(bone->getName());
        Tween* tween = bone->getTween();
        if (track != nullptr && !track->frameList.empty()) {
            _tweenList.pushBack(tween);
            track->duration = static_cast<float>(_movementData->duration);
            tween->play(track, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(_processScale);
            if (bone->getChildArmature()) bone->getChildArmature()->getAnimation()->setSpeedScale(_processScale);
        } else if (!bone->isIgnoreMovementBoneData()) {
            // A bone without frames in this movement is switched to display index -1 and its tween
            // stopped. A bone that ignores movement data keeps its display, but its tween has left
            // the list, so update no longer advances it.
            bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
            tween->stop();
        }
    }
    // An update with no time passed applies the new movement within this call instead of at the
    // next frame.
    _armature->update(0);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (_animationData == nullptr) {
        quillon::log("AnimationData not exist! ");
        return;
    }
    const std::vector<std::string>& names = _animationData->movementNames;
    const bool inRange = animationIndex > -1 && static_cast<size_t>(animationIndex) < names.size();
    QLREPORT(inRange, "(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())");
    if (!inRange) return;
    play(names[static_cast<size_t>(animationIndex)], durationTo, loop);
}

// An empty list starts nothing: playNextInList clears the list flag and the current movement runs
// on.
void ArmatureAnimation::playMovementList(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    _movementList.clear();
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _onMovementList = true;
    _movementIndex = 0;
    _movementList = movementNames;
    playNextInList();
}

// All indexes are checked before any list state changes, so a refused call leaves a running list
// as it was. Without animation data the count is 0, so each index is refused and the null pointer
// is not reached below.
void ArmatureAnimation::playMovementListByIndex(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    // An index outside the movement names refuses the whole list, as playWithIndex does.
    const size_t count = _animationData ? _animationData->movementNames.size() : 0;
    for (int index : movementIndexes) {
        const bool inRange = index > -1 && static_cast<size_t>(index) < count;
        QLREPORT(inRange, "(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())");
        if (!inRange) return;
    }
    _movementList.clear();
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _onMovementList = true;
    _movementIndex = 0;
    for (int index : movementIndexes) _movementList.push_back(_animationData->movementNames[static_cast<size_t>(index)]);
    playNextInList();
}

// Each entry is played with loop 0, since only a one-shot movement reaches the completed case that
// calls back here. A looping list of three plays 0, 1, 2, 0; a list that does not loop clears its
// flag on the call after the last entry.
void ArmatureAnimation::playNextInList() {
    if (!_onMovementList) return;
    if (_movementList.empty()) {
        _onMovementList = false;
        return;
    }
    if (_movementListLoop) {
        play(_movementList[_movementIndex], _movementListDurationTo, 0);
        _movementIndex++;
        if (_movementIndex >= _movementList.size()) _movementIndex = 0;
    } else {
        if (_movementIndex < _movementList.size()) {
            play(_movementList[_movementIndex], _movementListDurationTo, 0);
            _movementIndex++;
        } else {
            _onMovementList = false;
            return;
        }
    }
    _onMovementList = true;
}

// Valid frames run from 0 to duration - 1, so a movement of 30 frames accepts 29 and refuses 30.
void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (_movementData == nullptr || frameIndex < 0 || frameIndex >= _movementData->duration) {
        quillon::log("Please ensure you have played a movement, and the frameIndex is in the range.");
        return;
    }
    // The former value is put back at the end, because a jump made inside a frame event callback
    // finds the flag already on and must leave it on.
    const bool suppressed = _suppressFrameEvents;
    _suppressFrameEvents = true;
    _isPlaying = true;
    _isPause = false;
    _isComplete = false;
    ProcessBase::gotoFrame(frameIndex);
    _currentPercent = jumpPercent(_currentFrameIndex, _movementData->duration);
    // The clock position follows from the percentage: a phase of 20 frames at 0.25 stands at frame
    // 5.
    _currentFrame = _phaseLength * _currentPercent;
    for (auto* tween : _tweenList) tween->gotoAndPlay(frameIndex);
    _armature->update(0);
    _suppressFrameEvents = suppressed;
}

// The jump comes first because it clears _isPause. A refused frame index still pauses the
// animation.
void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

void ArmatureAnimation::update(float dt) {
    ProcessBase::update(dt);
    for (auto* tween : _tweenList) tween->update(dt);

    if (!_frameEventQueue.empty() || !_movementEventQueue.empty()) {
        // Keeps the armature alive through callbacks that take it out of the scene.
        _armature->retain();
        _armature->autorelease();
    }
    while (!_frameEventQueue.empty()) {
        // The record leaves the queue before the callbacks run, so an update caused by a callback
        // cannot deliver it again.
        FrameEventRecord* record = _frameEventQueue.front();
        _frameEventQueue.pop();
        _suppressFrameEvents = true;
        // A target set with no member function (the listener queued the event) gets no call.
        if (_frameEventTarget && _frameEventCallFunc) {
            (_frameEventTarget->*_frameEventCallFunc)(record->bone, record->frameEventName, record->originFrameIndex,
                                                      record->currentFrameIndex);
        }
        if (_frameEventListener) {
            _frameEventListener(record->bone, record->frameEventName, record->originFrameIndex,
                                record->currentFrameIndex);
        }
        _suppressFrameEvents = false;
        delete record;
    }
    // Movement events added by these callbacks are delivered in this same loop; frame events added
    // here wait for the next update, as their loop is already over.
    while (!_movementEventQueue.empty()) {
        MovementEventRecord* record = _movementEventQueue.front();
        _movementEventQueue.pop();
        if (_movementEventTarget && _movementEventCallFunc) {
            (_movementEventTarget->*_movementEventCallFunc)(record->armature, record->movementType, record->movementID);
        }
        if (_movementEventListener) _movementEventListener(record->armature, record->movementType, record->movementID);
        delete record;
    }
}

// Acts only once the current phase is full, that is at 1.0 or more.
void ArmatureAnimation::updateHandler() {
    if (_currentPercent < 1.0f) return;
    switch (_loopType) {
        case ONCE_BODY:
            // The percentage is pinned to 1 so that an overshoot does not run past the last pose.
            // The event is queued before the next list entry starts, while _movementID still names
            // the finished movement.
            _currentPercent = 1;
            _isComplete = true;
            _isPlaying = false;
            queueMovementEvent(_armature, MOVEMENT_COMPLETED, _movementID);
            playNextInList();
            break;
        case ONCE_BLEND_IN:
            _loopType = ONCE_BODY;
            // Time beyond the blend-in is carried into the body: a 10-frame blend at 1.2 leaves 2
            // frames, which is 0.1 of a 20-frame body. Without a body length the percentage
            // becomes 1 at once.
            _currentFrame = (_currentPercent - 1) * _phaseLength;
            _currentPercent = _durationTween > 0 ? _currentFrame / _durationTween : 1.0f;
            if (_currentPercent < 1.0f) {
                _phaseLength = _durationTween;
                queueMovementEvent(_armature, MOVEMENT_BODY_STARTED, _movementID);
            }
            break;
        case LOOP_BLEND_IN:
            _loopType = LOOP_BODY;
            // Whole passes are dropped: 1.2 becomes 0.2, and frame 12 of a 10-frame blend becomes
            // 2. The zero test avoids fmod by zero, which gives NaN, and the body is at least one
            // frame long.
            _currentPercent = std::fmod(_currentPercent, 1.0f);
            _currentFrame = _phaseLength == 0 ? 0 : std::fmod(_currentFrame, static_cast<float>(_phaseLength));
            _phaseLength = _durationTween > 0 ? _durationTween : 1;
            queueMovementEvent(_armature, MOVEMENT_BODY_STARTED, _movementID);
            break;
        default:
            // The overrun is kept across the wrap: frame 21.5 of a 20-frame body continues at 1.5.
            _currentFrame = std::fmod(_currentFrame, static_cast<float>(_phaseLength));
            queueMovementEvent(_armature, MOVEMENT_LOOPED, _movementID);
            break;
    }
}

// A record is allocated only when somebody can receive it. A target without a member function does
// not count.
void ArmatureAnimation::queueMovementEvent(Armature* armature, int movementType, const std::string& movementID) {
    if ((_movementEventTarget && _movementEventCallFunc) || _movementEventListener) {
        _movementEventQueue.push(new MovementEventRecord{armature, movementType, movementID});
    }
}

void ArmatureAnimation::queueFrameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex,
                                        int currentFrameIndex) {
    if ((_frameEventTarget && _frameEventCallFunc) || _frameEventListener) {
        _frameEventQueue.push(new FrameEventRecord{bone, frameEventName, originFrameIndex, currentFrameIndex});
    }
}

}  // namespace quillwork
