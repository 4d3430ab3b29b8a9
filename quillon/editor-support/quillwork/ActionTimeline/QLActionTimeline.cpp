#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"

#include <cmath>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"

namespace quillwork::timeline {

ActionTimeline* ActionTimeline::create() {
    return quillon::createAutoreleased<ActionTimeline>();
}

ActionTimeline::~ActionTimeline() {
    for (Timeline* timeline : _timelineList) {
        if (timeline->getActionTimeline() == this) timeline->setActionTimeline(nullptr);
    }
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = ActionTimeline::create();
    if (!copy) return nullptr;
    copy->setDuration(_duration);
    copy->setTimeSpeed(_timeSpeed);
    for (const auto& entry : _timelineMap) {
        for (Timeline* timeline : entry.second) {
            if (Timeline* timelineCopy = timeline->clone()) copy->addTimeline(timelineCopy);
        }
    }
    for (const auto& entry : _animationInfos) copy->addAnimationInfo(entry.second);
    return copy;
}

void ActionTimeline::startWithTarget(quillon::Node* target) {
    quillon::Action::startWithTarget(target);
    if (!target) return;
    setTag(target->getTag());

    // Depth first, each node before its children: with a tag on several nodes the last one wins.
    std::function<void(quillon::Node*)> bind = [&](quillon::Node* node) {
        auto* data = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::COMPONENT_NAME));
        if (data) {
            auto found = _timelineMap.find(data->getActionTag());
            if (found != _timelineMap.end()) {
                quillon::Vector<Timeline*> timelines = found->second;
                for (Timeline* timeline : timelines) timeline->setNode(node);
            }
        }
        for (quillon::Node* child : node->getChildren()) bind(child);
    };
    bind(target);
}

void ActionTimeline::step(float delta) {
    if (!_playing || _timelineMap.empty() || _duration == 0) return;

    _time += static_cast<double>(delta * _timeSpeed);
    const float currentTime = static_cast<float>(_currentFrame) * _frameInternal;
    if (static_cast<float>(std::fabs(_time - static_cast<double>(currentTime))) < _frameInternal) return;

    const auto endOffset = static_cast<float>(_time - static_cast<double>(static_cast<float>(_endFrame) * _frameInternal));
    if (endOffset < _frameInternal) {
        // The double quotient can round up to the frame after the end one while the float offset
        // still counts as on it: hold it at the end, so the end frame's callbacks run once a pass.
        auto frame = static_cast<int>(_time / static_cast<double>(_frameInternal));
        if (frame > _endFrame) frame = _endFrame;
        _currentFrame = frame;
        stepToFrame(_currentFrame);
        emitFrameEndCallFuncs(_currentFrame);
        if (endOffset >= 0 && _lastFrameListener) _lastFrameListener();
        return;
    }

    _playing = _loop;
    if (!_playing) {
        _time = static_cast<double>(static_cast<float>(_endFrame) * _frameInternal);
        if (_currentFrame != _endFrame) {
            _currentFrame = _endFrame;
            stepToFrame(_currentFrame);
            emitFrameEndCallFuncs(_currentFrame);
            if (_lastFrameListener) _lastFrameListener();
        }
    } else {
        gotoFrameAndPlay(_startFrame, _endFrame, _loop);
    }
}

void ActionTimeline::play(const std::string& name, bool loop) {
    auto found = _animationInfos.find(name);
    if (found == _animationInfos.end()) {
        quillon::log("Can't find animation info for %s", name.c_str());
        return;
    }
    gotoFrameAndPlay(found->second.startIndex, found->second.endIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPlay(startIndex, true);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, _duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    _startFrame = startIndex;
    _endFrame = endIndex;
    _currentFrame = currentFrameIndex;
    _loop = loop;
    _time = static_cast<double>(static_cast<float>(_currentFrame) * _frameInternal);
    resume();
    gotoFrame(_currentFrame);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _startFrame = _currentFrame = startIndex;
    _time = static_cast<double>(static_cast<float>(_currentFrame) * _frameInternal);
    pause();
    gotoFrame(_currentFrame);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < _startFrame || frameIndex > _endFrame) {
        quillon::log("frame index is not between start frame and end frame");
        return;
    }
    _currentFrame = frameIndex;
    _time = static_cast<double>(static_cast<float>(_currentFrame) * _frameInternal);
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline) return;
    quillon::Vector<Timeline*>& entry = _timelineMap[timeline->getActionTag()];
    if (entry.contains(timeline)) return;
    _timelineList.pushBack(timeline);
    entry.pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline) return;
    auto found = _timelineMap.find(timeline->getActionTag());
    if (found == _timelineMap.end() || !found->second.contains(timeline)) return;
    timeline->retain();
    timeline->setActionTimeline(nullptr);
    found->second.eraseObject(timeline);
    _timelineList.eraseObject(timeline);
    timeline->release();
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& animationInfo) {
    if (_animationInfos.count(animationInfo.name)) {
        quillon::log("Animation (%s) already exists.", animationInfo.name.c_str());
        return;
    }
    _animationInfos[animationInfo.name] = animationInfo;
    addFrameEndCallFunc(animationInfo.endIndex, animationInfo.name, animationInfo.clipEndCallBack);
}

void ActionTimeline::removeAnimationInfo(const std::string& animationName) {
    auto found = _animationInfos.find(animationName);
    if (found == _animationInfos.end()) {
        quillon::log("AnimationInfo (%s) not exists.", animationName.c_str());
        return;
    }
    removeFrameEndCallFunc(found->second.endIndex, animationName);
    _animationInfos.erase(found);
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) {
    return _animationInfos.count(animationName) != 0;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& animationName) {
    auto found = _animationInfos.find(animationName);
    return found == _animationInfos.end() ? AnimationInfo() : found->second;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string& animationName, std::function<void()> func) {
    auto found = _animationInfos.find(animationName);
    if (found == _animationInfos.end()) {
        quillon::log("AnimationInfo (%s) not exists.", animationName.c_str());
        return;
    }
    found->second.clipEndCallBack = func;
    if (func) {
        addFrameEndCallFunc(found->second.endIndex, animationName, std::move(func));
    } else {
        // Clearing the range's callback must also silence the one it registered on its end frame.
        removeFrameEndCallFunc(found->second.endIndex, animationName);
    }
}

void ActionTimeline::addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func) {
    if (!func) return;
    _frameEndCallFuncs[frameIndex][funcKey] = std::move(func);
}

void ActionTimeline::removeFrameEndCallFunc(int frameIndex, const std::string& funcKey) {
    auto found = _frameEndCallFuncs.find(frameIndex);
    if (found == _frameEndCallFuncs.end()) return;
    found->second.erase(funcKey);
    if (found->second.empty()) _frameEndCallFuncs.erase(found);
}

void ActionTimeline::removeFrameEndCallFuncs(int frameIndex) {
    _frameEndCallFuncs.erase(frameIndex);
}

void ActionTimeline::clearFrameEndCallFuncs() {
    _frameEndCallFuncs.clear();
}

void ActionTimeline::gotoFrame(int frameIndex) {
    if (!_target) return;
    for (Timeline* timeline : _timelineList) timeline->gotoFrame(static_cast<unsigned int>(frameIndex));
}

void ActionTimeline::stepToFrame(int frameIndex) {
    for (Timeline* timeline : _timelineList) timeline->stepToFrame(static_cast<unsigned int>(frameIndex));
}

void ActionTimeline::emitFrameEndCallFuncs(int frameIndex) {
    auto found = _frameEndCallFuncs.find(frameIndex);
    if (found == _frameEndCallFuncs.end()) return;
    // A copy, so that callbacks may add or remove callbacks without disturbing this pass.
    const auto callbacks = found->second;
    for (const auto& entry : callbacks) entry.second();
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (_frameEventListener) _frameEventListener(frame);
}

}  // namespace quillwork::timeline
