/*
 * Plays actions over time. step adds up the frame time, converts it to progress from 0 to 1 and
 * passes it to update, which either sets node properties or drives child actions. startWithTarget
 * has to run first, because it resets the clock and records the values that update interpolates
 * from. Sequence and Spawn own two children and call their start, update and stop directly,
 * bypassing the children's step; RepeatForever steps its inner action instead, because it needs
 * that action's elapsed time.
 */
#include "quillon/2d/QLActionInterval.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>

#include "quillon/2d/QLNode.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace {
// The value from + (to - from) * t, truncated and kept inside the byte range.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // The difference is computed as int, so fading downwards works: from 200 to 100 at 0.255 gives
    // 174.5, returned as 174.
    const float value = from + (to - from) * t;
    // Written as a negated test so that NaN also ends up here; converting NaN to int would be
    // undefined.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(static_cast<int>(value));
}
}  // namespace

// --- ActionInterval ---

bool ActionInterval::initWithDuration(float d) {
    _duration = d;
    // A zero duration becomes the smallest step above 1, keeping divisions by _duration defined,
    // such as the split in Sequence.
    if (_duration == 0) _duration = FLT_EPSILON;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const { return _elapsed >= _duration; }

void ActionInterval::step(float dt) {
    // The first step after a start counts as time zero and drops its dt, so a long frame before
    // the start cannot make the action jump ahead. RepeatForever has to allow for this.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // setDuration can store zero or a negative value after init, so the divisor is guarded again
    // here.
    const float divisor = _duration < FLT_EPSILON ? FLT_EPSILON : _duration;
    const float r = _elapsed / divisor;
    // Clamps progress to 0..1. With a duration of 2, an elapsed time of 0.5 gives 0.25, and 2.5
    // gives 1.25, cut to 1, so the last update lands exactly on the end value.
    const float m = 1 > r ? r : 1;
    const float updateDt = 0 < m ? m : 0;
    if (scriptHandlesUpdate(updateDt, this)) return;
    this->update(updateDt);
}

// Resetting the clock and the first-tick flag lets the same object be started again, as
// RepeatForever does on each cycle.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

ActionInterval* ActionInterval::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

// --- ExtraAction ---

ExtraAction* ExtraAction::create() {
    return createAutoreleased<ExtraAction>([](ExtraAction*) { return true; });
}
ExtraAction* ExtraAction::clone() const { return ExtraAction::create(); }
ExtraAction* ExtraAction::reverse() const { return ExtraAction::create(); }

// Sequence and Spawn both pair their actions from the left: ((a, b), c) ... A single action is
// paired with an ExtraAction so that both kinds always hold two.
namespace {

// Reads arguments until a null pointer, so the caller's list must end with nullptr. For a, b, c it
// builds (a, b) first and then ((a, b), c); each new pair retains the previous one. With a alone
// the loop never runs and the filler action is used.
template <typename T>
T* createFromList(FiniteTimeAction* action1, va_list params) {
    FiniteTimeAction* now = va_arg(params, FiniteTimeAction*);
    FiniteTimeAction* prev = action1;
    T* result = nullptr;
    bool one = true;
    while (now) {
        one = false;
        prev = result = T::createWithTwoActions(prev, now);
        now = va_arg(params, FiniteTimeAction*);
    }
    if (one) result = T::createWithTwoActions(action1, ExtraAction::create());
    return result;
}

// Makes self the outermost pair. With three actions the loop builds (a, b) and self becomes ((a,
// b), c); with two the loop does not run and self is (a, b). An empty vector fails init.
template <typename T>
bool initFromVector(T* self, const std::vector<FiniteTimeAction*>& actions) {
    const size_t count = actions.size();
    if (count == 0) return false;
    if (count == 1) return self->initWithTwoActions(actions[0], ExtraAction::create());
    FiniteTimeAction* prev = actions[0];
    for (size_t i = 1; i + 1 < count; ++i) prev = T::createWithTwoActions(prev, actions[i]);
    return self->initWithTwoActions(prev, actions[count - 1]);
}

}  // namespace

// --- Sequence ---

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createAutoreleased<Sequence>([&](Sequence* s) { return s->initWithTwoActions(one, two); });
}

Sequence* Sequence::create(FiniteTimeAction* action1, ...) {
    // A null first action means an empty list, and the variable arguments are not read at all.
    if (action1 == nullptr) return nullptr;
    va_list params;
    va_start(params, action1);
    Sequence* result = createFromList<Sequence>(action1, params);
    va_end(params);
    return result;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& arrayOfActions) {
    if (arrayOfActions.empty()) return nullptr;
    return createAutoreleased<Sequence>([&](Sequence* s) { return s->init(arrayOfActions); });
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    return initFromVector(this, actions);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    QLASSERT(actionOne != nullptr, "actionOne can't be nullptr!");
    QLASSERT(actionTwo != nullptr, "actionTwo can't be nullptr!");
    if (actionOne == nullptr || actionTwo == nullptr) return false;
    // The children play one after the other, so their durations add up: 1 and 3 seconds give 4.
    ActionInterval::initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    _actions[0] = actionOne;
    // Each slot takes its own reference, matching the two releases in the destructor even when
    // both slots hold the same action.
    actionOne->retain();
    _actions[1] = actionTwo;
    actionTwo->retain();
    return true;
}

Sequence::~Sequence() {
    QL_SAFE_RELEASE(_actions[0]);
    QL_SAFE_RELEASE(_actions[1]);
}

Sequence* Sequence::clone() const {
    return createAutoreleased<Sequence>([&](Sequence* s) {
        // Copies both children, so the clone has its own start values and can run on another node
        // at the same time.
        return s->initWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
    });
}

// The order is swapped as well as each child reversed: (a, b) becomes (reversed b, reversed a).
Sequence* Sequence::reverse() const {
    return createWithTwoActions(_actions[1]->reverse(), _actions[0]->reverse());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the total that belongs to the first child: 1 and 3 seconds give 0.25. It is
    // worked out at each start, so changed durations are picked up.
    _split = _actions[0]->getDuration() / _duration;
    // -1 means that no child has been started in this run.
    _last = -1;
}

void Sequence::stop() {
    // Only the child in _last can be running, because update stops the other one whenever it
    // crosses the split.
    if (_last != -1 && _actions[_last]) _actions[_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    int found = 0;
    float new_t = 0.0f;
    if (t < _split) {
        found = 0;
        new_t = _split != 0 ? t / _split : 1;
    } else {
        found = 1;
        // A split of 1 means the second child has no share of the time; going straight to 1 avoids
        // dividing by zero.
        new_t = _split == 1 ? 1 : (t - _split) / (1 - _split);
    }
    if (found == 1) {
        // The first child was passed over entirely, through a long frame or a split of 0. It is
        // still started, finished and stopped, so its effect is in place before the second child
        // records its start values.
        if (_last == -1) {
            _actions[0]->startWithTarget(_target);
            if (!scriptHandlesUpdate(1.0f, _actions[0])) _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // The last update of the first child was probably short of its end, so it is brought
            // to exactly 1 before it stops.
            if (!scriptHandlesUpdate(1.0f, _actions[0])) _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (found == 0 && _last == 1) {
        // Progress moved back across the split, so the second child is rewound to its beginning
        // before the first takes over again.
        if (!scriptHandlesUpdate(0, _actions[1])) _actions[1]->update(0);
        _actions[1]->stop();
    }
    // An instant child reports done at once and must not run again on every frame. An interval
    // child is never stepped here, so its elapsed time stays 0 and a positive duration keeps it
    // from being skipped.
    if (found == _last && _actions[found]->isDone()) return;
    if (found != _last) _actions[found]->startWithTarget(_target);
    if (!scriptHandlesUpdate(new_t, _actions[found])) _actions[found]->update(new_t);
    // Set last, because the tests above compare against the child of the previous update.
    _last = found;
}

// --- Spawn ---

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    return createAutoreleased<Spawn>([&](Spawn* s) { return s->initWithTwoActions(action1, action2); });
}

Spawn* Spawn::create(FiniteTimeAction* action1, ...) {
    if (action1 == nullptr) return nullptr;
    va_list params;
    va_start(params, action1);
    Spawn* result = createFromList<Spawn>(action1, params);
    va_end(params);
    return result;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& arrayOfActions) {
    if (arrayOfActions.empty()) return nullptr;
    return createAutoreleased<Spawn>([&](Spawn* s) { return s->init(arrayOfActions); });
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    return initFromVector(this, actions);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    QLASSERT(action1 != nullptr, "action1 can't be nullptr!");
    QLASSERT(action2 != nullptr, "action2 can't be nullptr!");
    if (action1 == nullptr || action2 == nullptr) return false;
    const float d1 = action1->getDuration();
    const float d2 = action2->getDuration();
    // Both children run side by side, so the longer one sets the duration.
    ActionInterval::initWithDuration(d1 < d2 ? d2 : d1);
    _one = action1;
    _two = action2;
    // The shorter child is padded with a delay so that the same progress fits both. For 1 and 3
    // seconds, the first becomes a Sequence of itself and a 2 second delay, and at progress 0.5 it
    // has already finished while the other is halfway.
    if (d1 > d2) {
        _two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        _one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
    }
    // Retained after the padding, so that the reference goes to the Sequence when there is one;
    // that Sequence holds the original action.
    _one->retain();
    _two->retain();
    return true;
}

Spawn::~Spawn() {
    QL_SAFE_RELEASE(_one);
    QL_SAFE_RELEASE(_two);
}

Spawn* Spawn::clone() const {
    return createAutoreleased<Spawn>([&](Spawn* s) { return s->initWithTwoActions(_one->clone(), _two->clone()); });
}

// A padded child is a Sequence, so reversing it puts the delay first. The shorter action then
// plays at the end, mirroring the original timing.
Spawn* Spawn::reverse() const { return createWithTwoActions(_one->reverse(), _two->reverse()); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_one) _one->startWithTarget(target);
    if (_two) _two->startWithTarget(target);
}

void Spawn::stop() {
    if (_one) _one->stop();
    if (_two) _two->stop();
    ActionInterval::stop();
}

// Each child is offered to the script on its own, so one may be scripted while the other runs
// natively.
void Spawn::update(float t) {
    if (_one && !scriptHandlesUpdate(t, _one)) _one->update(t);
    if (_two && !scriptHandlesUpdate(t, _two)) _two->update(t);
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

// No duration is set up here, since step relies on the inner action's clock and not on this one's.
bool RepeatForever::initWithAction(ActionInterval* action) {
    QLASSERT(action != nullptr, "action can't be nullptr!");
    if (action == nullptr) return false;
    action->retain();
    _innerAction = action;
    return true;
}

RepeatForever::~RepeatForever() { QL_SAFE_RELEASE(_innerAction); }

RepeatForever* RepeatForever::clone() const { return create(_innerAction->clone()); }

RepeatForever* RepeatForever::reverse() const { return create(_innerAction->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    _innerAction->step(dt);
    if (_innerAction->isDone()) {
        // Time by which the inner action overran its end; it is carried into the next cycle so
        // that the loop does not drift.
        float diff = _innerAction->getElapsed() - _innerAction->getDuration();
        // After a very long frame, whole cycles are dropped instead of replayed: with a duration
        // of 1 and an elapsed time of 3.3, the overrun of 2.3 becomes 0.3.
        if (diff > _innerAction->getDuration()) diff = fmodf(diff, _innerAction->getDuration());
        _innerAction->startWithTarget(_target);
        // The first step after a start ignores its dt. This empty step uses that up, so the next
        // one really advances by the overrun.
        _innerAction->step(0.0f);
        _innerAction->step(diff);
    }
}

// --- RotateTo ---

RotateTo* RotateTo::create(float duration, float dstAngle) { return create(duration, dstAngle, dstAngle); }

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    return createAutoreleased<RotateTo>([&](RotateTo* r) {
        r->initWithDuration(duration);
        r->_dstAngle = Vec2(dstAngleX, dstAngleY);
        return true;
    });
}

// Copies the settings only; start values are recorded anew when the copy is started.
RotateTo* RotateTo::clone() const { return create(_duration, _dstAngle.x, _dstAngle.y); }

RotateTo* RotateTo::reverse() const {
    QLASSERT(false, "RotateTo doesn't support the 'reverse' method");
    return nullptr;
}

// Reduces startAngle in place and picks the shorter way round. From 350 to 10 the difference of
// -340 becomes 20; from 0 to 270 it becomes -90. At most one full turn is corrected, so the result
// is the shortest way only while the raw difference stays within 540 degrees either way.
void RotateTo::calculateAngles(float& startAngle, float& diffAngle, float dstAngle) {
    if (startAngle > 0) {
        startAngle = fmodf(startAngle, 360.0f);
    } else {
        // fmodf keeps the sign of the first argument, so -370 becomes -10 and the direction of the
        // start angle is preserved.
        startAngle = fmodf(startAngle, -360.0f);
    }
    diffAngle = dstAngle - startAngle;
    if (diffAngle > 180) diffAngle -= 360;
    if (diffAngle < -180) diffAngle += 360;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle.x = target->getRotationSkewX();
    _startAngle.y = target->getRotationSkewY();
    // The two axes are handled separately, so each may turn its own way when their start angles
    // differ.
    calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
    calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
}

namespace {
// Uses one plain rotation when both axes start and move alike, and sets the axes apart otherwise.
void applyRotation(Node* target, const Vec2& start, const Vec2& amount, float time) {
    if (start.x == start.y && amount.x == amount.y) {
        target->setRotation(start.x + amount.x * time);
    } else {
        target->setRotationSkewX(start.x + amount.x * time);
        target->setRotationSkewY(start.y + amount.y * time);
    }
}
}  // namespace

void RotateTo::update(float time) {
    if (_target) applyRotation(_target, _startAngle, _diffAngle, time);
}

// --- RotateBy ---

RotateBy* RotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    return createAutoreleased<RotateBy>([&](RotateBy* r) {
        r->initWithDuration(duration);
        r->_deltaAngle = Vec2(deltaAngleX, deltaAngleY);
        return true;
    });
}

RotateBy* RotateBy::clone() const { return create(_duration, _deltaAngle.x, _deltaAngle.y); }

RotateBy* RotateBy::reverse() const { return create(_duration, -_deltaAngle.x, -_deltaAngle.y); }

// The delta is not reduced to the shortest way, so a RotateBy of 720 turns two full circles.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle.x = target->getRotationSkewX();
    _startAngle.y = target->getRotationSkewY();
}

void RotateBy::update(float time) {
    if (_target) applyRotation(_target, _startAngle, _deltaAngle, time);
}

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    // A flat delta leaves z unchanged.
    return create(duration, Vec3(deltaPosition.x, deltaPosition.y, 0));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    return createAutoreleased<MoveBy>([&](MoveBy* m) { return m->initWithDuration(duration, deltaPosition); });
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

MoveBy* MoveBy::clone() const { return create(_duration, _positionDelta); }

MoveBy* MoveBy::reverse() const { return create(_duration, Vec3(-_positionDelta.x, -_positionDelta.y, -_positionDelta.z)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the current position, so the first update sees no outside movement unless the
    // node is moved in between.
    _previousPosition = _startPosition = target->getPosition3D();
}

// Lets several moves run on one node. Any shift since the last update is added to the start point
// instead of being overwritten: with a delta of 100, progress 0.1 puts the node at 10; if
// something else moves it to 15, the start becomes 5 and progress 0.2 gives 25.
void MoveBy::update(float t) {
    if (!_target) return;
    const Vec3 currentPos = _target->getPosition3D();
    _startPosition = _startPosition + (currentPos - _previousPosition);
    const Vec3 newPos = _startPosition + _positionDelta * t;
    _target->setPosition3D(newPos);
    _previousPosition = newPos;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    // The end point gets z 0, so a node at another depth moves there too.
    return create(duration, Vec3(position.x, position.y, 0));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return createAutoreleased<MoveTo>([&](MoveTo* m) { return m->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }

MoveTo* MoveTo::reverse() const {
    QLASSERT(false, "reverse() not supported in MoveTo");
    return nullptr;
}

// The distance can only be known once the node is, so it is derived at each start and the
// inherited update does the rest. That update also means other moves running at the same time
// shift the final position.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _positionDelta = _endPosition - target->getPosition3D();
}

// --- ScaleTo ---

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s, s); }

// The two-axis form takes z to 1.
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return create(duration, sx, sy, 1.0f); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    return createAutoreleased<ScaleTo>([&](ScaleTo* s) {
        s->initWithDuration(duration);
        s->_endScaleX = sx;
        s->_endScaleY = sy;
        s->_endScaleZ = sz;
        return true;
    });
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endScaleX, _endScaleY, _endScaleZ); }

ScaleTo* ScaleTo::reverse() const {
    QLASSERT(false, "reverse() not supported in ScaleTo");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    // The differences are fixed at start, so each update is computed from the start scale and not
    // from the node's current one; no rounding error builds up over the frames.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
    _target->setScaleZ(_startScaleZ + _deltaZ * time);
}

// --- FadeTo / FadeIn / FadeOut ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>([&](FadeTo* f) {
        f->initWithDuration(duration);
        f->_toOpacity = opacity;
        return true;
    });
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

FadeTo* FadeTo::reverse() const {
    QLASSERT(false, "reverse() not supported in FadeTo");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    // lerpByte keeps the opacity within 0..255 even when an easing curve hands over progress
    // outside 0..1.
    if (_target) _target->setOpacity(lerpByte(_fromOpacity, _toOpacity, time));
}

FadeIn* FadeIn::create(float d) {
    return createAutoreleased<FadeIn>([&](FadeIn* f) {
        f->initWithDuration(d);
        f->_toOpacity = 255;
        return true;
    });
}

FadeIn::~FadeIn() { QL_SAFE_RELEASE(_reverseAction); }

void FadeIn::setReverseAction(FadeTo* ac) {
    // Retaining before releasing matters when the same action is set again: the other order could
    // free it while it is still needed.
    QL_SAFE_RETAIN(ac);
    QL_SAFE_RELEASE(_reverseAction);
    _reverseAction = ac;
}

// The copy does not take over _reverseAction, so it fades to full opacity.
FadeTo* FadeIn::clone() const { return FadeIn::create(_duration); }

// The new fade-out remembers this action, so that it can return to the opacity this one started
// from instead of 0. The cast is needed because the link holds a counted, non-const reference.
FadeTo* FadeIn::reverse() const {
    FadeOut* action = FadeOut::create(_duration);
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

void FadeIn::startWithTarget(Node* target) {
    // Looked up at start, not when reverse is called, because the linked action may have run in
    // the meantime and recorded its start opacity.
    _toOpacity = _reverseAction ? _reverseAction->getFromOpacity() : 255;
    FadeTo::startWithTarget(target);
}

FadeOut* FadeOut::create(float d) {
    return createAutoreleased<FadeOut>([&](FadeOut* f) {
        f->initWithDuration(d);
        f->_toOpacity = 0;
        return true;
    });
}

FadeOut::~FadeOut() { QL_SAFE_RELEASE(_reverseAction); }

void FadeOut::setReverseAction(FadeTo* ac) {
    QL_SAFE_RETAIN(ac);
    QL_SAFE_RELEASE(_reverseAction);
    _reverseAction = ac;
}

FadeTo* FadeOut::clone() const { return FadeOut::create(_duration); }

// Mirror of FadeIn::reverse: the new fade-in aims for the opacity this fade-out started from.
FadeTo* FadeOut::reverse() const {
    FadeIn* action = FadeIn::create(_duration);
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

void FadeOut::startWithTarget(Node* target) {
    // Falls back to fully transparent when this was not made by a reverse call.
    _toOpacity = _reverseAction ? _reverseAction->getFromOpacity() : 0;
    FadeTo::startWithTarget(target);
}

// --- TintTo ---

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<TintTo>([&](TintTo* t) {
        t->initWithDuration(duration);
        t->_to = Color3B(red, green, blue);
        return true;
    });
}

TintTo* TintTo::clone() const { return create(_duration, _to.r, _to.g, _to.b); }

TintTo* TintTo::reverse() const {
    QLASSERT(false, "reverse() not supported in TintTo");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start colour is taken from the node at each start, which is why a TintTo can be reused
    // but has no fixed reverse.
    if (_target) _from = _target->getColor();
}

void TintTo::update(float time) {
    if (_target) {
        // Each channel is blended on its own and truncated: from 0 to 255 at progress 0.5 gives
        // 127.
        _target->setColor(Color3B(lerpByte(_from.r, _to.r, time), lerpByte(_from.g, _to.g, time),
                                  lerpByte(_from.b, _to.b, time)));
    }
}

// --- DelayTime ---

DelayTime* DelayTime::create(float d) {
    // Sets nothing but the duration, which is what Spawn needs to pad its shorter child.
    return createAutoreleased<DelayTime>([&](DelayTime* a) { return a->initWithDuration(d); });
}

DelayTime* DelayTime::clone() const { return create(_duration); }

// Waiting is the same in both directions, so the reverse is a delay of equal length.
DelayTime* DelayTime::reverse() const { return create(_duration); }

NS_QL_END
