/*
 * Drives a nested timeline action from a key frame of an outer one. Setters fill either an index
 * range or an animation name, depending on the mode flag, and onEnter resolves that choice to a
 * start and end. It then trims the range to the outer action's remaining frames and plays it once
 * or looped.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLInnerActionFrame.h"

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"

namespace quillwork::timeline {

const std::string InnerActionFrame::AnimationAllName = "-- ALL --";

InnerActionFrame* InnerActionFrame::create() {
    return quillon::createAutoreleased<InnerActionFrame>();
}

void InnerActionFrame::setStartFrameIndex(int frameIndex) {
    // The mode must be chosen first: in name mode the index setters log and leave the range
    // unchanged.
    if (_enterWithName) {
        quillon::log(" cannot set start when enter frame with name. setEnterWithName false firstly!");
        return;
    }
    _startFrameIndex = frameIndex;
}

void InnerActionFrame::setEndFrameIndex(int frameIndex) {
    if (_enterWithName) {
        quillon::log(" cannot set end when enter frame with name. setEnterWithName false firstly!");
        return;
    }
    _endFrameIndex = frameIndex;
}

void InnerActionFrame::setAnimationName(const std::string& animationName) {
    if (!_enterWithName) {
        quillon::log(" cannot set aniamtioname when enter frame with index. setEnterWithName true firstly!");
        return;
    }
    _animationName = animationName;
}

void InnerActionFrame::onEnter(Frame*, int) {
    if (!_node) return;
    const int tag = _node->getTag();
    if (tag == quillon::Action::INVALID_TAG) return;
    // The node's tag doubles as the action's tag; an untagged node, or an action of another type,
    // makes entering a no-op.
    auto* inner = dynamic_cast<ActionTimeline*>(_node->getActionByTag(tag));
    if (!inner) return;

    if (_innerActionType == SingleFrame) {
        inner->gotoFrameAndPause(_singleFrameIndex);
        return;
    }

    int start = _startFrameIndex;
    int end = _endFrameIndex;
    if (_enterWithName) {
        if (_animationName == AnimationAllName) {
            start = 0;
            end = inner->getDuration();
        } else if (inner->IsAnimationInfoExists(_animationName)) {
            AnimationInfo info = inner->getAnimationInfo(_animationName);
            start = info.startIndex;
            end = info.endIndex;
        } else {
            // An unknown name does not stop playback: start and end keep the stored index range.
            quillon::log("Animation %s not exists!", _animationName.c_str());
        }
    }

    // The inner range is never longer than what is left of the outer timeline after this frame.
    // A timeline outside any action has no such bound.
    ActionTimeline* outer = _timeline ? _timeline->getActionTimeline() : nullptr;
    if (outer) {
        const long long left = static_cast<long long>(outer->getDuration()) - static_cast<long long>(_frameIndex);
        // With an outer duration of 100 and this frame at 80, 20 frames are left; an inner range
        // of 10 to 50 gives 20 - 50 + 10 = -20, so end becomes 30.
        if (left - end + start < 0) end = static_cast<int>(left + start);
    }

    if (_innerActionType == Once) {
        inner->gotoFrameAndPlay(start, end, false);
    } else if (_innerActionType == Loop) {
        inner->gotoFrameAndPlay(start, end, true);
    }
}

Frame* InnerActionFrame::clone() {
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setInnerActionType(_innerActionType);
    frame->setSingleFrameIndex(_singleFrameIndex);
    if (_enterWithName) {
        // The flag goes first because setAnimationName refuses names in index mode, which a new
        // frame starts in. Only the active mode's values are copied.
        frame->setEnterWithName(true);
        frame->setAnimationName(_animationName);
    } else {
        frame->setStartFrameIndex(_startFrameIndex);
        frame->setEndFrameIndex(_endFrameIndex);
    }
    frame->cloneProperty(this);
    return frame;
}

}  // namespace quillwork::timeline
