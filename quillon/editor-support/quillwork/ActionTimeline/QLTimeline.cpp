/*
 * Finds the pair of key frames around a frame index, enters the earlier one when it changes, and
 * then applies the fraction of the way to the later one. Jumps search the list afresh, while steps
 * walk on from _toIndex, so both leave the same position fields ready for the next call. Outside
 * the range of the list, the nearest end frame serves as both halves of the pair, which gives
 * tweening frames no difference to move by.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLTimeline.h"

#include "quillon/base/QLCreate.h"

namespace quillwork::timeline {

Timeline* Timeline::create() {
    return quillon::createAutoreleased<Timeline>();
}

void Timeline::gotoFrame(unsigned int frameIndex) {
    if (_frames.empty()) return;
    binarySearchKeyFrame(frameIndex);
    apply(frameIndex);
}

void Timeline::stepToFrame(unsigned int frameIndex) {
    if (_frames.empty()) return;
    updateCurrentKeyFrame(frameIndex);
    apply(frameIndex);
}

void Timeline::addFrame(Frame* frame) {
    if (!frame) return;
    _frames.pushBack(frame);
    frame->setTimeline(this);
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame || index < 0 || index > _frames.size()) return;
    _frames.insert(index, frame);
    frame->setTimeline(this);
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame) return;
    frame->setTimeline(nullptr);
    if (frame == _currentKeyFrame) _currentKeyFrame = nullptr;
    const ssize_t position = _frames.getIndex(frame);
    if (position < 0) return;
    _frames.erase(position);
    // The walk goes on from the remembered positions: keep them on the frames they named, and
    // inside the shorter list.
    const auto removed = static_cast<unsigned int>(position);
    const auto n = static_cast<unsigned int>(_frames.size());
    // Removing position 1 while the walk is at 2 and 3 moves it to 1 and 2. An index equal to the
    // removed position stays, and so names the frame that followed.
    if (_fromIndex > removed) --_fromIndex;
    if (_toIndex > removed) --_toIndex;
    if (_fromIndex >= n) _fromIndex = 0;
    if (_toIndex >= n) _toIndex = 0;
}

void Timeline::setNode(quillon::Node* node) {
    for (Frame* frame : _frames) frame->setNode(node);
    _node = node;
}

// Copies the action tag and the frames. The node, the owning action and the playback position are
// not carried over.
Timeline* Timeline::clone() {
    Timeline* timeline = Timeline::create();
    if (!timeline) return nullptr;
    timeline->_actionTag = _actionTag;
    for (Frame* frame : _frames) {
        if (Frame* copy = frame->clone()) timeline->addFrame(copy);
    }
    return timeline;
}

void Timeline::apply(unsigned int frameIndex) {
    if (!_currentKeyFrame) return;
    // At frame 15, with the key frame at 10 and a duration of 20, this gives 5 / 20 = 0.25. A zero
    // duration means holding the frame, and is caught before the division.
    const float percent = _betweenDuration == 0
        ? 0.0f
        : static_cast<float>(frameIndex - _currentKeyFrameIndex) / static_cast<float>(_betweenDuration);
    _currentKeyFrame->apply(percent);
}

void Timeline::enter(Frame* from, Frame* to, unsigned int frameIndex) {
    _currentKeyFrame = from;
    from->onEnter(to, static_cast<int>(frameIndex));
}

void Timeline::binarySearchKeyFrame(unsigned int frameIndex) {
    const auto n = static_cast<unsigned int>(_frames.size());
    Frame* first = _frames.at(0);
    Frame* last = _frames.at(n - 1);
    Frame* from = nullptr;
    Frame* to = nullptr;
    bool needEnter = false;

    if (frameIndex < first->getFrameIndex()) {
        // The first frame may already be current but entered towards its successor. Entering it
        // again with itself as target clears that difference.
        needEnter = _currentKeyFrameIndex >= first->getFrameIndex();
        _fromIndex = _toIndex = 0;
        from = to = first;
        _currentKeyFrameIndex = 0;
        _betweenDuration = first->getFrameIndex();
    } else if (frameIndex >= last->getFrameIndex()) {
        _fromIndex = n - 1;
        // The next step starts its walk at _toIndex, so playback after the last frame resumes at
        // the first.
        _toIndex = 0;
        from = to = last;
        _currentKeyFrameIndex = last->getFrameIndex();
        _betweenDuration = 0;
    } else {
        long low = 0;
        long high = static_cast<long>(n) - 1;
        long target = -1;
        while (low <= high) {
            const long mid = (low + high) / 2;
            const unsigned int midIndex = _frames.at(mid)->getFrameIndex();
            // Reading mid + 1 stays in range: frameIndex is below the last frame's index here, so
            // the first test already fails when mid is the last position. With frames at 0, 10, 20
            // and 30, index 12 is matched at mid = 1.
            if (frameIndex >= midIndex && frameIndex < _frames.at(mid + 1)->getFrameIndex()) {
                target = mid;
                break;
            }
            if (midIndex > frameIndex) {
                high = mid - 1;
            } else {
                low = mid + 1;
            }
        }
        // Only frames out of order leave no bracketing pair; hold the first key frame then.
        if (target < 0) target = 0;
        _fromIndex = static_cast<unsigned int>(target);
        _toIndex = n > 1 ? _fromIndex + 1 : _fromIndex;
        from = _frames.at(_fromIndex);
        to = _frames.at(_toIndex);
        // The reverse case: the first frame was held before its start with itself as target, and
        // now needs its real successor.
        needEnter = target == 0 && _currentKeyFrameIndex < from->getFrameIndex();
        _currentKeyFrameIndex = from->getFrameIndex();
        _betweenDuration = to->getFrameIndex() - from->getFrameIndex();
    }

    if (needEnter || from != _currentKeyFrame) enter(from, to, frameIndex);
}

void Timeline::updateCurrentKeyFrame(unsigned int frameIndex) {
    // Still inside the current span, so nothing is entered again; a key frame at 10 with duration
    // 20 covers 10 to 29.
    if (frameIndex >= _currentKeyFrameIndex && frameIndex < _currentKeyFrameIndex + _betweenDuration) return;

    const auto n = static_cast<unsigned int>(_frames.size());
    Frame* first = _frames.at(0);
    Frame* last = _frames.at(n - 1);
    Frame* from = nullptr;
    Frame* to = nullptr;

    if (frameIndex < first->getFrameIndex()) {
        from = to = first;
        _currentKeyFrameIndex = 0;
        _betweenDuration = first->getFrameIndex();
    } else {
        if (frameIndex >= last->getFrameIndex()) {
            if (_currentKeyFrameIndex >= last->getFrameIndex()) return;
            // Past the end, the walk aims at the last key frame itself, so the equality test below
            // can stop it there.
            frameIndex = last->getFrameIndex();
        }
        // Frames in order stop within one round of the list; the bound keeps a list out of
        // order from walking for ever.
        for (unsigned int walked = 0; walked <= 2 * n; ++walked) {
            // With frames at 0, 10 and 20 and the span 0 to 10 current, a step to 20 passes the
            // frame at 10, entering it only if it asks for that, and stops at 20.
            _fromIndex = _toIndex;
            from = _frames.at(_fromIndex);
            _currentKeyFrameIndex = from->getFrameIndex();
            _toIndex = _fromIndex + 1 >= n ? 0 : _fromIndex + 1;
            to = _frames.at(_toIndex);
            if (frameIndex == from->getFrameIndex() ||
                (frameIndex > from->getFrameIndex() && frameIndex < to->getFrameIndex())) {
                break;
            }
            if (from->isEnterWhenPassed()) from->onEnter(to, static_cast<int>(from->getFrameIndex()));
        }
        // The successor of the last frame wraps to the first; using the last itself keeps the
        // unsigned duration at zero.
        if (_fromIndex == n - 1) to = from;
        _betweenDuration = to->getFrameIndex() - from->getFrameIndex();
    }
    enter(from, to, frameIndex);
}

}  // namespace quillwork::timeline
