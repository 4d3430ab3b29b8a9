// The map's camera: one finger drags and glides, two pinch about the point between them, every
// change is clamped so the map covers the window, and the map can scroll a point to the centre.
#include <algorithm>
#include <cmath>

#include "app/game/MapLayer.h"
#include "quillon/2d/QLTweenFunction.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLTouch.h"
#include "quillon/base/QLUtils.h"

using quillon::Vec2;

namespace {
// The most recent moves that count towards the glide speed; older ones are dropped, so the glide
// follows how the finger left and not the whole drag.
constexpr size_t kMaxSamples = 5;
}

void MapLayer::onTouchesBegan(const std::vector<quillon::Touch*>& touches, quillon::Event*) {
    if (touches.size() == 1) {
        pinchStarted_ = false;
        beginTrack(touches[0]);
    }
}

namespace {
// `clock` stands in for the engine's time when it is set; sample times and the start of a track
// must both come through here to be comparable.
int64_t nowMs(const std::function<int64_t()>& clock) {
    return clock ? clock() : quillon::utils::getTimeInMilliseconds();
}
}  // namespace

void MapLayer::beginTrack(quillon::Touch*) {
    // A new touch stops a running glide or scroll at once. The time is taken here so that the
    // first sample measures from the moment the finger came down.
    autoMoving_ = false;
    lastSampleTime_ = nowMs(clock_);
    deltaSamples_.clear();
    timeSamples_.clear();
}

void MapLayer::onTouchesMoved(const std::vector<quillon::Touch*>& touches, quillon::Event*) {
    if (touches.size() == 1) {
        const Vec2 d = touches[0]->getDelta();
        setPosition(getPosition() + d);
        pinchStarted_ = false;
        trackMove(touches[0]);
    } else if (touches.size() >= 2) {
        const Vec2 l0 = touches[0]->getLocation();
        const Vec2 l1 = touches[1]->getLocation();
        if (!pinchStarted_) {
            // From where the fingers were before this move, so that the first move zooms too: a
            // wheel notch on the desktop is a pinch of one move.
            beginPinch(touches[0]->getPreviousLocation(), touches[1]->getPreviousLocation());
            pinchStarted_ = true;
        }
        // The scale is worked out from the start of the pinch and not from the last move, so
        // rounding does not build up: fingers 200 apart that spread to 300 with a base scale of
        // 0.5 give 0.75. Fingers that started on the same point leave the scale alone.
        if (pinchStartDistance_ > 0) setScale((l0 - l1).length() / pinchStartDistance_ * baseScale_);
        // The position is where the anchor sits, and beginPinch put the anchor on the map point
        // between the fingers, so that point follows their middle.
        setPosition(l0 + (l1 - l0) * 0.5f);
    }
    clampToEdges();
}

void MapLayer::trackMove(quillon::Touch* touch) { addVelocitySample(touch->getDelta()); }

void MapLayer::beginPinch(const Vec2& l0, const Vec2& l1) {
    pinchStartDistance_ = (l0 - l1).length();
    baseScale_ = getScale();
    const Vec2 c = l0 + (l1 - l0) * 0.5f;
    // Converted while the old scale, position and anchor still hold, so this must come before any
    // of them changes. The clamp keeps the anchor inside the map, between 0 and 1 on each axis.
    Vec2 a = convertToNodeSpace(c);
    const quillon::Size size = getContentSize();
    a.x = std::clamp(a.x, 0.0f, size.width);
    a.y = std::clamp(a.y, 0.0f, size.height);
    if (size.width > 0 && size.height > 0) setAnchorPoint(Vec2(a.x / size.width, a.y / size.height));
}

void MapLayer::onTouchesEnded(const std::vector<quillon::Touch*>& touches, quillon::Event*) {
    if (touches.size() == 1) {
        endTrack(touches[0]);
    } else if (touches.size() >= 2) {
        baseScale_ = getScale();
    }
    pinchStarted_ = false;
}

void MapLayer::onTouchesCancelled(const std::vector<quillon::Touch*>& touches, quillon::Event* event) {
    onTouchesEnded(touches, event);
}

void MapLayer::endTrack(quillon::Touch* touch) {
    // The release counts as a sample too: a finger that rested before lifting adds its waiting
    // time, which lowers the speed or cancels the glide.
    addVelocitySample(touch->getDelta());
    const Vec2 v = getAverageVelocity();
    if (v == Vec2::ZERO) return;
    autoMoving_ = true;
    // The glide covers 0.7 of a second's travel and lasts the fourth root of a fifth of the speed.
    // At 80 points a second that is 56 points over 2 seconds.
    moveDelta_ = v * 0.7f;
    moveStart_ = getPosition();
    moveDuration_ = std::sqrt(std::sqrt(v.length() / 5));
    moveElapsed_ = 0;
}

void MapLayer::addVelocitySample(const Vec2& delta) {
    // Both queues are trimmed and filled together, since the average divides the sum of one by the
    // sum of the other.
    while (deltaSamples_.size() >= kMaxSamples) {
        deltaSamples_.pop_front();
        timeSamples_.pop_front();
    }
    const int64_t now = nowMs(clock_);
    deltaSamples_.push_back(delta);
    timeSamples_.push_back(static_cast<float>(now - lastSampleTime_) / 1000.0f);
    lastSampleTime_ = now;
}

Vec2 MapLayer::getAverageVelocity() const {
    float total = 0;
    for (float t : timeSamples_) total += t;
    // No elapsed time would divide by zero, and samples that span half a second or more mean a
    // slow or paused finger, so neither starts a glide. Moves adding up to 40 points in 0.08
    // seconds give 500 a second.
    if (total == 0 || total >= 0.5f) return Vec2::ZERO;
    Vec2 sum;
    for (const Vec2& d : deltaSamples_) sum += d;
    return Vec2(sum.x / total, sum.y / total);
}

void MapLayer::update(float dt) {
    if (!autoMoving_) return;
    moveElapsed_ += dt;
    // Progress is capped at 1 so that a late frame cannot overshoot, and a duration of zero jumps
    // straight to the end.
    const float t = quillon::tweenfunc::quintEaseOut(moveDuration_ > 0 ? std::min(moveElapsed_ / moveDuration_, 1.0f) : 1.0f);
    // Worked out from the start each frame, so a correction by clampToEdges in one frame does not
    // carry over into the next.
    setPosition(moveStart_ + moveDelta_ * t);
    if (t == 1) autoMoving_ = false;
    clampToEdges();
}

void MapLayer::clampToEdges() {
    const Vec2 p = getPosition();
    const quillon::Size win = quillon::Director::getInstance()->getWinSize();
    const float s = getScale();
    // The scale is settled before the bounding box is read, because the box depends on it.
    if (s > maxScale_) setScale(maxScale_);
    if (s < minScale_) setScale(minScale_);
    const quillon::Rect b = getBoundingBox();
    Vec2 corrected = p;
    // A left edge at 30 with the map at x 400 would show a gap, so x becomes 370. Likewise a right
    // edge at 700 in a 720 wide window moves the map 20 to the right.
    if (b.getMinX() > 0) corrected.x = p.x - b.getMinX();
    if (b.getMinY() > 0) corrected.y = p.y - b.getMinY();
    if (b.getMaxX() < win.width) corrected.x = p.x + (win.width - b.getMaxX());
    if (b.getMaxY() < win.height) corrected.y = p.y + (win.height - b.getMaxY());
    if (corrected != p) setPosition(corrected);
}

// `q` is in map coordinates. With the box's left edge at -600 and a scale of 0.5, x 2000 shows at
// 400; in a 720 wide window the map then moves by -40. update does the moving and clamps each
// step, so a point near the map's rim may stop short of the centre.
void MapLayer::centerOnPoint(const Vec2& q, float duration) {
    const quillon::Rect b = getBoundingBox();
    const float s = getScale();
    const quillon::Size win = quillon::Director::getInstance()->getWinSize();
    const Vec2 onScreen(b.getMinX() + s * q.x, b.getMinY() + s * q.y);
    moveDelta_ = Vec2(win.width / 2 - onScreen.x, win.height / 2 - onScreen.y);
    moveStart_ = getPosition();
    moveDuration_ = duration;
    moveElapsed_ = 0;
    autoMoving_ = true;
}

void MapLayer::focusOnRole() {
    if (role_) centerOnPoint(role_->getPosition(), 3);
}

bool MapLayer::isPointOnScreen(const Vec2& q) const {
    const quillon::Rect b = getBoundingBox();
    const float s = getScale();
    const quillon::Size win = quillon::Director::getInstance()->getWinSize();
    const float x = b.getMinX() + s * q.x, y = b.getMinY() + s * q.y;
    // Points exactly on the window's edge count as on screen.
    return x >= 0 && x <= win.width && y >= 0 && y <= win.height;
}
