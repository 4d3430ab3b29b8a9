/*
 * Declares actions that change a node bit by bit. ActionInterval keeps the clock; most of the
 * other classes override startWithTarget, which can read the node's state as the run begins, and
 * update, which receives the progress t. The composites pass the work on to child actions they
 * point to. The order of calls is init, startWithTarget, then step until isDone; clone gives a
 * separate object for another run.
 */
#pragma once
// Interval actions: an action that runs for a duration and turns its accumulated time into a
// progress t from 0 to 1; the composite actions (Sequence, Spawn, RepeatForever) and the
// concrete property actions (rotate, move, scale, fade, tint, delay).
#include <vector>

#include "quillon/2d/QLAction.h"
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    // A duration of exactly 0 becomes FLT_EPSILON; always true.
    bool initWithDuration(float d);

    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;

    // The script hook: true when an installed script engine took the update of the action.
    bool scriptHandlesUpdate(float t, Action* action) { return sendUpdateEventToScript(t, action); }

public:
    ActionInterval() = default;

protected:
    // One clock per object: running the same instance on two nodes would mix both runs, so clone
    // it for the second.
    float _elapsed = 0;
    bool _firstTick = true;
};

// The empty action that pads one-element sequences and spawns: done at once, does nothing.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();
    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void update(float) override {}
    void step(float) override {}
};

// Has two child slots, so longer lists must be nested: three actions need two Sequence objects,
// one inside the other.
class Sequence : public ActionInterval {
public:
    // The list ends at the first null; null first gives null.
    static Sequence* create(FiniteTimeAction* action1, ...);
    // An empty vector gives null: such a sequence would have nothing to start.
    static Sequence* create(const std::vector<FiniteTimeAction*>& arrayOfActions);
    static Sequence* createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    ~Sequence() override;

    bool initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo);
    bool init(const std::vector<FiniteTimeAction*>& arrayOfActions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    // ActionManager knows just the outermost action and calls stop on that one alone, so a
    // composite has to pass it on.
    void stop() override;
    void update(float t) override;

public:
    Sequence() = default;

protected:
    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
    float _split = 0;
    int _last = -1;
};

class Spawn : public ActionInterval {
public:
    // No count is passed, so the argument list has to end in a null pointer; reading past the last
    // argument is undefined.
    static Spawn* create(FiniteTimeAction* action1, ...);
    // An empty vector gives null, as for Sequence.
    static Spawn* create(const std::vector<FiniteTimeAction*>& arrayOfActions);
    static Spawn* createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);
    ~Spawn() override;

    bool initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2);
    bool init(const std::vector<FiniteTimeAction*>& arrayOfActions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

public:
    Spawn() = default;

protected:
    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Never done, so ActionManager::update doesn't stop or remove it by itself: it runs until one
    // of the manager's remove methods takes it out.
    bool isDone() const override { return false; }

public:
    RepeatForever() = default;

protected:
    ActionInterval* _innerAction = nullptr;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    RotateTo() = default;

protected:
    // Works on one axis at a time and gives its results back through the first two references, so
    // the start angle read from the node can come back changed.
    static void calculateAngles(float& startAngle, float& diffAngle, float dstAngle);
    Vec2 _dstAngle, _startAngle, _diffAngle;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    RotateBy() = default;

protected:
    Vec2 _deltaAngle, _startAngle;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);
    // Hides the one-argument initWithDuration in C++ name lookup; to reach that one through a
    // MoveBy, write ActionInterval::initWithDuration.
    bool initWithDuration(float duration, const Vec3& deltaPosition);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    MoveBy() = default;

protected:
    Vec3 _positionDelta, _startPosition, _previousPosition;
};

// Has no update of its own, so the inherited one works from _positionDelta. That delta depends on
// where the node is at the start: from (10, 0) to an _endPosition of (110, 40) it is (100, 40).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    // Same parameters as in MoveBy but another meaning: here the vector is an end position, there
    // a distance.
    bool initWithDuration(float duration, const Vec3& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    MoveTo() = default;

protected:
    Vec3 _endPosition;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    ScaleTo() = default;

protected:
    float _startScaleX = 1, _startScaleY = 1, _startScaleZ = 1;
    float _endScaleX = 1, _endScaleY = 1, _endScaleZ = 1;
    float _deltaX = 0, _deltaY = 0, _deltaZ = 0;
};

// An example of the clamp in update: from 0 to 255 at t = 1.1 the sum is 280.5, which becomes 255;
// 280 cut to eight bits would be 24, nearly transparent.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    // Sets from + (to - from) * t, clamped to 0..255: an overshooting ease never wraps around.
    void update(float time) override;
    // Public because FadeIn and FadeOut hold the other fade as a FadeTo pointer, and C++ doesn't
    // let a derived class read a protected field through a pointer to its base.
    uint8_t getFromOpacity() const { return _fromOpacity; }

public:
    FadeTo() = default;

protected:
    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
};

class FadeOut;

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
    ~FadeIn() override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    // The reverse action's _fromOpacity keeps its default of 0 until that fade has started, so it
    // can't be read at creation; this override runs late enough to use it.
    void startWithTarget(Node* target) override;
    // The fade whose start opacity this one returns to; held by a counted reference so that it
    // can never be read after it was destroyed.
    void setReverseAction(FadeTo* ac);

public:
    FadeIn() = default;

protected:
    FadeTo* _reverseAction = nullptr;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
    ~FadeOut() override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void setReverseAction(FadeTo* ac);

public:
    FadeOut() = default;

protected:
    FadeTo* _reverseAction = nullptr;
};

// Covers red, green and blue only, so a fade can run on the same node at the same time.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }
    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    // Per channel as FadeTo, clamped to 0..255.
    void update(float time) override;

public:
    TintTo() = default;

protected:
    Color3B _to;
    Color3B _from;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    // Only update is empty; step comes from ActionInterval, so time still counts and the delay
    // lasts its full duration. ExtraAction empties step as well and takes no time.
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

public:
    DelayTime() = default;

protected:
};

NS_QL_END
