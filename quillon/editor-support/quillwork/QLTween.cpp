/*
 * Plays a bone's movement by interpolating between key frames into a record obtained from the
 * bone. play sets up a blend from the current pose, updateHandler carries the playback from that
 * blend into the body of the movement, and seekKeyFrames finds the keys around the played time.
 * setSegment stores a start pose and a difference, from which applyPose computes start plus
 * percent times difference. Entering a key also switches the bone's display, order, blending and
 * child movement. init must come before play.
 */
#include "quillon/editor-support/quillwork/QLTween.h"

#include <cmath>

#include "quillon/2d/QLTweenFunction.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"
#include "quillon/editor-support/quillwork/QLBone.h"
#include "quillon/editor-support/quillwork/QLDisplayManager.h"
#include "quillon/editor-support/quillwork/QLTransformUtils.h"

namespace quillwork {

namespace {
constexpr double kTweenHalfPi = 1.5707963267948966;
// While a segment has this easing, updateHandler skips applyPose, so the pose set on entering the
// key stands.
constexpr int kTweenHoldEasing = 10000;
}  // namespace

Tween* Tween::create(Bone* bone) {
    auto* tween = new Tween();
    if (!tween->init(bone)) {
        delete tween;
        return nullptr;
    }
    tween->autorelease();
    return tween;
}

Tween::~Tween() {
    // Just these two frames belong to the tween; _tweenData comes from the bone and is not deleted
    // here.
    delete _fromFrame;
    _fromFrame = nullptr;
    delete _deltaFrame;
    _deltaFrame = nullptr;
}

bool Tween::init(Bone* bone) {
    delete _fromFrame;
    delete _deltaFrame;
    _fromFrame = new FrameData();
    _deltaFrame = new FrameData();
    _bone = bone;
    _tweenData = _bone->getTweenData();
    // A negative index means no display: setSegment does not take such a frame's pose when the
    // other end has a display.
    _tweenData->displayIndex = -1;
    // Stays null for a bone outside an armature, so seekKeyFrames tests it before queueing events.
    _animation = _bone->getArmature() != nullptr ? _bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    _loopType = loop ? LOOP_BLEND_IN : ONCE_BLEND_IN;
    // A segment of length 0 contains no time, so the next seekKeyFrames is forced to search again
    // from the first key.
    _segmentStart = _segmentLength = _toKeyIndex = _fromKeyIndex = 0;

    // Compared before the next call replaces the stored movement.
    const bool changed = _movementBoneData != movementBoneData;
    setMovementBoneData(movementBoneData);
    _rawDuration = static_cast<int>(_movementBoneData->duration);

    FrameData* first = _movementBoneData->getFrameData(0);
    // The blends below start from _tweenData, and setSegment enters its start frame, so this index
    // makes the new movement's first display appear at once. The movement needs at least one key
    // frame.
    _tweenData->displayIndex = first->displayIndex;

    Armature* armature = _bone->getArmature();
    if (armature != nullptr && armature->getArmatureData() != nullptr &&
        armature->getArmatureData()->dataVersion >= 0.3f) {
        // For these data versions the pose is kept relative to the bone's own data. Subtracting
        // also takes the scales apart, so 1 is added back: a scale of 1.5 on a bone of 1.2 becomes
        // 0.3, then 1.3.
        TransformUtils::subtractTransform(*_tweenData, *_bone->getBoneData());
        _tweenData->scaleX += 1;
        _tweenData->scaleY += 1;
    }

    if (_rawDuration == 0) {
        _loopType = SINGLE_FRAME_MOVEMENT;
        // With no blend time the pose jumps to the single frame; otherwise it moves there from the
        // current pose.
        if (durationTo == 0) {
            setSegment(first, first, true);
        } else {
            setSegment(_tweenData, first, true);
        }
        _segmentEasing = 0;
    } else if (_movementBoneData->frameList.size() > 1) {
        _durationTween = static_cast<int>(durationTween * _movementBoneData->scale);
        if (loop && _movementBoneData->delay != 0) {
            // A delay of 0.25 starts the loop at 0.75 of the movement. The seek fills _fromFrame
            // and _deltaFrame for that time, applyPose overwrites _deltaFrame with the finished
            // pose, and setSegment makes that pose the end of the blend. The seek therefore has to
            // come first.
            const float p = seekKeyFrames(1.0f - _movementBoneData->delay);
            setSegment(_tweenData, applyPose(p, _deltaFrame), true);
        } else if (changed && durationTo != 0) {
            setSegment(_tweenData, first, true);
        } else {
            setSegment(first, first, true);
        }
    }
    // Shows the start pose at once instead of waiting for the first update.
    applyPose(0, nullptr);
}

void Tween::gotoAndPlay(int frameIndex) {
    ProcessBase::gotoFrame(frameIndex);
    _segmentStart = _segmentLength = _toKeyIndex = _fromKeyIndex = 0;
    _isPlaying = true;
    _isPause = false;
    _isComplete = false;
    _currentPercent = jumpPercent(_currentFrameIndex, _rawDuration);
    _currentFrame = _phaseLength * _currentPercent;
}

void Tween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Must come last, because gotoAndPlay clears the pause flag.
    pause();
}

void Tween::updateHandler() {
    if (_currentPercent >= 1.0f) {
        switch (_loopType) {
            case ONCE_BODY:
                _currentPercent = 1;
                _isComplete = true;
                _isPlaying = false;
                break;
            case ONCE_BLEND_IN:
                _loopType = ONCE_BODY;
                // The time by which the blend overran is carried into the body: at 1.25 of an
                // 8-frame blend, 2 frames are left over, which is 0.125 of a 16-frame body. If
                // that already reaches 1, or the body has no length, playback completes here.
                _currentPercent = _durationTween <= 0
                                      ? 1.0f
                                      : (_currentPercent - 1) * _phaseLength / static_cast<float>(_durationTween);
                if (_currentPercent >= 1.0f) {
                    _currentPercent = 1.0f;
                    _isComplete = true;
                    _isPlaying = false;
                } else {
                    _phaseLength = _durationTween;
                    _currentFrame = _currentPercent * _phaseLength;
                    _segmentStart = _segmentLength = _toKeyIndex = _fromKeyIndex = 0;
                }
                break;
            case LOOP_BLEND_IN:
                _loopType = LOOP_BODY;
                // At least 1, since the next lines and the wrap below divide by it. Unlike the
                // single run above, a loop drops the overrun and starts at its beginning, or with
                // a delay of 0.25 and 20 frames at frame 15.
                _phaseLength = _durationTween > 0 ? _durationTween : 1;
                if (_movementBoneData->delay != 0) {
                    _currentFrame = (1 - _movementBoneData->delay) * static_cast<float>(_phaseLength);
                    _currentPercent = _currentFrame / static_cast<float>(_phaseLength);
                } else {
                    _currentPercent = 0;
                    _currentFrame = 0;
                }
                _segmentStart = _segmentLength = _toKeyIndex = _fromKeyIndex = 0;
                break;
            default:
                // Wraps the frame counter, so 23 of 20 continues at 3. _currentPercent keeps its
                // value of 1 or more for the rest of this call, and seekKeyFrames handles it.
                _currentFrame = std::fmod(_currentFrame, static_cast<float>(_phaseLength));
                break;
        }
    }

    // Relies on the order of the loop type constants. Types below LOOP_BODY start fast and slow
    // down: 0.5 becomes about 0.71.
    if (_currentPercent < 1.0f && _loopType < LOOP_BODY) {
        _currentPercent = static_cast<float>(std::sin(_currentPercent * kTweenHalfPi));
    }

    float percent = _currentPercent;
    if (_loopType >= LOOP_BODY) percent = seekKeyFrames(_currentPercent);
    if (_segmentEasing != kTweenHoldEasing) applyPose(percent, nullptr);
}

// Makes the segment around the played time current and returns the progress inside it. With a raw
// duration of 11, percent 0.5 is time 5; between keys at 4 and 8 that is 0.25 before easing.
float Tween::seekKeyFrames(float percent) {
    if (percent > 1.0f && _movementBoneData->delay != 0) percent = std::fmod(percent, 1.0f);
    const float playedTime = static_cast<float>(_rawDuration - 1) * percent;

    // While the time stays inside the current segment the search is skipped, so a key is not
    // entered again on each update.
    if (playedTime < _segmentStart || playedTime >= _segmentStart + _segmentLength) {
        const auto& frames = _movementBoneData->frameList;
        const int length = static_cast<int>(frames.size());
        if (playedTime < frames.at(0)->frameID) {
            setSegment(frames.at(0), frames.at(0), true);
            return _currentPercent;
        }
        if (playedTime >= frames.at(length - 1)->frameID) {
            // The first time past the last key falls through to the search, so that this key is
            // entered and its event queued; later calls hold the key and return early.
            if (_pastLastKey) {
                setSegment(frames.at(length - 1), frames.at(length - 1), true);
                return _currentPercent;
            }
            _pastLastKey = true;
        } else {
            _pastLastKey = false;
        }

        FrameData* from = nullptr;
        FrameData* to = nullptr;
        // Steps key by key from the previous end, wrapping at the last, so that events of skipped
        // keys are queued too. With keys at 0, 5 and 10 and a fresh segment, time 7 passes key 0
        // and stops at key 5, queueing both events.
        do {
            _fromKeyIndex = _toKeyIndex;
            from = frames.at(_fromKeyIndex);
            _segmentStart = from->frameID;
            _toKeyIndex = _fromKeyIndex + 1;
            if (_toKeyIndex >= length) _toKeyIndex = 0;
            to = frames.at(_toKeyIndex);

            if (!from->event.empty() && _animation != nullptr && !_animation->isFrameEventSuppressed()) {
                _animation->queueFrameEvent(_bone, from->event, from->frameID, static_cast<int>(playedTime));
            }
            // Past the last key the next key is the first one again, whose earlier time would keep
            // the loop condition true, so the walk has to end here.
            if (playedTime == from->frameID || (_pastLastKey && _fromKeyIndex == length - 1)) break;
        } while (playedTime < from->frameID || playedTime >= to->frameID);

        _segmentLength = to->frameID - from->frameID;
        _segmentEasing = from->tweenEasing;
        setSegment(from, to, false);
    }

    float progress = _segmentLength == 0 ? 0.0f : (playedTime - _segmentStart) / static_cast<float>(_segmentLength);
    // The key's own easing wins, and 0 falls back to the movement's. If that is 0 as well,
    // progress stays linear.
    const int type = _segmentEasing != 0 ? _segmentEasing : _tweenEasing;
    if (type != kTweenHoldEasing && type != 0 && !_pastLastKey) {
        progress = quillon::tweenfunc::tweenTo(progress, type, _fromFrame->easingParams, _fromFrame->easingParamNumber);
    }
    return progress;
}

void Tween::setSegment(FrameData* from, FrameData* to, bool limit) {
    // If one end has no display, both ends take the pose of the end that has one, so the bone
    // appears or vanishes in place instead of sliding.
    if (from->displayIndex < 0 && to->displayIndex >= 0) {
        _fromFrame->copy(to);
        _deltaFrame->subtract(to, to, limit);
    } else if (to->displayIndex < 0 && from->displayIndex >= 0) {
        _fromFrame->copy(from);
        _deltaFrame->subtract(to, to, limit);
    } else {
        _fromFrame->copy(from);
        _deltaFrame->subtract(from, to, limit);
    }
    // An untweened key is copied whole. The flag is set back because _tweenData can be the start
    // of the next blend, and applyPose would freeze a start frame that is not tweened.
    if (!from->isTween) {
        _tweenData->copy(from);
        _tweenData->isTween = true;
    }
    enterKeyFrame(from);
}

FrameData* Tween::applyPose(float percent, FrameData* node) {
    if (node == nullptr) node = _tweenData;
    // An untweened start frame holds its pose until the next key, whatever the progress.
    if (!_fromFrame->isTween) percent = 0;
    node->x = _fromFrame->x + percent * _deltaFrame->x;
    node->y = _fromFrame->y + percent * _deltaFrame->y;
    node->scaleX = _fromFrame->scaleX + percent * _deltaFrame->scaleX;
    node->scaleY = _fromFrame->scaleY + percent * _deltaFrame->scaleY;
    node->skewX = _fromFrame->skewX + percent * _deltaFrame->skewX;
    node->skewY = _fromFrame->skewY + percent * _deltaFrame->skewY;
    _bone->setTransformDirty(true);
    if (_deltaFrame->useColorInfo) applyColor(percent, node);
    return node;
}

void Tween::applyColor(float percent, FrameData* node) {
    // The cast drops the fraction: 10 plus 0.25 of 5 is 11.25 and is stored as 11.
    node->a = static_cast<int>(_fromFrame->a + percent * _deltaFrame->a);
    node->r = static_cast<int>(_fromFrame->r + percent * _deltaFrame->r);
    node->g = static_cast<int>(_fromFrame->g + percent * _deltaFrame->g);
    node->b = static_cast<int>(_fromFrame->b + percent * _deltaFrame->b);
    _bone->updateColor();
}

void Tween::enterKeyFrame(FrameData* keyFrame) {
    if (keyFrame == nullptr) return;
    DisplayManager* displayManager = _bone->getDisplayManager();
    // A display forced on the bone stays; order, blending and child movement still follow the key.
    if (!displayManager->isForceChangeDisplay()) displayManager->changeDisplayWithIndex(keyFrame->displayIndex, false);
    _tweenData->zOrder = keyFrame->zOrder;
    _bone->updateZOrder();
    _bone->setBlendFunc(keyFrame->blendFunc);
    Armature* child = _bone->getChildArmature();
    if (child != nullptr && !keyFrame->movement.empty()) child->getAnimation()->play(keyFrame->movement, -1, -1);
}

}  // namespace quillwork
