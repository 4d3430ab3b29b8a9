#include "quillon/editor-support/quillwork/QLProcessBase.h"

#include <cmath>

namespace quillwork {

void ProcessBase::play(int durationTo, int, int, int tweenEasing) {
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _currentFrame = 0;
    _phaseLength = durationTo;
    _tweenEasing = tweenEasing;
}

void ProcessBase::pause() {
    _isPause = true;
    _isPlaying = false;
}

void ProcessBase::resume() {
    _isPause = false;
    _isPlaying = true;
}

void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::update(float dt) {
    if (_isComplete || _isPause) return;
    if (_rawDuration <= 0 || dt > 1.0f) return;
    if (_phaseLength <= 0) {
        _currentPercent = 1.0f;
        _currentFrame = 0.0f;
    } else {
        _currentFrame += _processScale * (dt / _frameInterval);
        _currentPercent = _currentFrame / static_cast<float>(_phaseLength);
        _currentFrame = std::fmod(_currentFrame, static_cast<float>(_phaseLength));
    }
    updateHandler();
}

int ProcessBase::getCurrentFrameIndex() {
    _currentFrameIndex = static_cast<int>((_rawDuration - 1) * _currentPercent);
    return _currentFrameIndex;
}

void ProcessBase::gotoFrame(int frameIndex) {
    if (_loopType == ONCE_BLEND_IN) {
        _loopType = ONCE_BODY;
    } else if (_loopType == LOOP_BLEND_IN) {
        _loopType = LOOP_BODY;
    }
    _currentFrameIndex = frameIndex;
    _phaseLength = _durationTween;
}

float ProcessBase::jumpPercent(int frameIndex, int duration) const {
    if (duration <= 1) return 0.0f;
    return static_cast<float>(frameIndex) / static_cast<float>(duration - 1);
}

}  // namespace quillwork
