/*
 * Declares a shared wrapper, abstract bases for curves that need a rate or a period, and concrete
 * classes that differ mainly in the curve their update applies. The usual path is create, which
 * retains the inner action through initWithAction, then startWithTarget, an update per step, and
 * stop. Two macros generate the classes that share one shape; EaseOut and EaseBezierAction are
 * written out because they carry other settings.
 */
#pragma once
// Ease actions: wrap an interval action and hand its update an eased progress instead of the
// linear one. The inner action's own step is never called; the ease action ends when its own
// elapsed time reaches the (copied) duration.
#include "quillon/2d/QLActionInterval.h"

NS_QL_BEGIN

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    // Returns false for a null action. On success it holds a counted reference and takes over the
    // action's duration.
    bool initWithAction(ActionInterval* action);
    ActionEase* clone() const override;
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes progress on unchanged; subclasses override it to apply their curve first.
    void update(float time) override;
    // Lends the pointer without adding a reference, so a caller that keeps it must retain it. It
    // is null before a successful init.
    virtual ActionInterval* getInnerAction() { return _inner; }

protected:
    // Protected, so that only subclasses can be built: clone and reverse just assert at this
    // level.
    ActionEase() = default;
    // Counted: retained in initWithAction, released in the destructor.
    ActionInterval* _inner = nullptr;
};

// Base for curves shaped by one exponent-like number that can be changed while the action runs.
class EaseRateAction : public ActionEase {
public:
    // Hides the one-argument version of the base, so a call on this type has to give a rate.
    bool initWithAction(ActionInterval* action, float rate);
    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }
    EaseRateAction* clone() const override;
    EaseRateAction* reverse() const override;

protected:
    EaseRateAction() = default;
    float _rate = 0;
};

// Base for the elastic curves, which are shaped by a period.
class EaseElastic : public ActionEase {
public:
    // The default period keeps a call with the inner action alone valid, although this overload
    // hides the base one.
    bool initWithAction(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }
    EaseElastic* clone() const override;
    EaseElastic* reverse() const override;

protected:
    EaseElastic() = default;
    float _period = 0.3f;
};

// Adds no state; it groups the bounce classes under one type. clone and reverse return ActionEase
// so that subclasses can narrow clone to their own type while reverse may give a different class.
class EaseBounce : public ActionEase {
public:
    ActionEase* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounce() = default;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut() = default;
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
    // Reads _rate on each call, so setRate takes effect from the next update.
    void update(float time) override;
};

// BASE must be ActionEase or a class that leaves the one-argument initWithAction visible, since
// create calls it. clone gives CLASS itself, reverse the wider ActionEase because it may build
// another class.
#define QL_DECLARE_EASE(CLASS, BASE)                   \
    class CLASS : public BASE {                         \
    public:                                             \
        static CLASS* create(ActionInterval* action);   \
        CLASS() = default;                              \
        CLASS* clone() const override;                  \
        ActionEase* reverse() const override;           \
        void update(float time) override;               \
    };

// The elastic variant fixes the base to EaseElastic and lets create take a period, with the same
// default as initWithAction.
#define QL_DECLARE_EASE_ELASTIC(CLASS)                                       \
    class CLASS : public EaseElastic {                                        \
    public:                                                                   \
        static CLASS* create(ActionInterval* action, float period = 0.3f);    \
        CLASS() = default;                                                    \
        CLASS* clone() const override;                                        \
        EaseElastic* reverse() const override;                                \
        void update(float time) override;                                     \
    };

// Each entry here needs a matching definition entry in the source file, which names its curve and
// its reverse class.
QL_DECLARE_EASE(EaseExponentialIn, ActionEase)
QL_DECLARE_EASE(EaseExponentialOut, ActionEase)
QL_DECLARE_EASE(EaseExponentialInOut, ActionEase)
QL_DECLARE_EASE(EaseSineIn, ActionEase)
QL_DECLARE_EASE(EaseSineOut, ActionEase)
QL_DECLARE_EASE(EaseSineInOut, ActionEase)
QL_DECLARE_EASE_ELASTIC(EaseElasticIn)
QL_DECLARE_EASE_ELASTIC(EaseElasticOut)
QL_DECLARE_EASE_ELASTIC(EaseElasticInOut)
QL_DECLARE_EASE(EaseBounceIn, EaseBounce)
QL_DECLARE_EASE(EaseBounceOut, EaseBounce)
QL_DECLARE_EASE(EaseBounceInOut, EaseBounce)
QL_DECLARE_EASE(EaseBackIn, ActionEase)
QL_DECLARE_EASE(EaseBackOut, ActionEase)
QL_DECLARE_EASE(EaseBackInOut, ActionEase)
QL_DECLARE_EASE(EaseQuadraticActionIn, ActionEase)
QL_DECLARE_EASE(EaseQuadraticActionOut, ActionEase)
QL_DECLARE_EASE(EaseQuadraticActionInOut, ActionEase)
QL_DECLARE_EASE(EaseQuarticActionIn, ActionEase)
QL_DECLARE_EASE(EaseQuarticActionInOut, ActionEase)
QL_DECLARE_EASE(EaseQuinticActionIn, ActionEase)
QL_DECLARE_EASE(EaseQuinticActionOut, ActionEase)
QL_DECLARE_EASE(EaseQuinticActionInOut, ActionEase)
QL_DECLARE_EASE(EaseCircleActionIn, ActionEase)
QL_DECLARE_EASE(EaseCircleActionOut, ActionEase)
QL_DECLARE_EASE(EaseCircleActionInOut, ActionEase)
QL_DECLARE_EASE(EaseCubicActionIn, ActionEase)
QL_DECLARE_EASE(EaseCubicActionOut, ActionEase)
QL_DECLARE_EASE(EaseCubicActionInOut, ActionEase)

#undef QL_DECLARE_EASE
#undef QL_DECLARE_EASE_ELASTIC

class EaseBezierAction : public ActionEase {
public:
    // Leaves the curve at its defaults; call setBezierParams afterwards to shape it.
    static EaseBezierAction* create(ActionInterval* action);
    EaseBezierAction() = default;
    virtual void setBezierParams(float p0, float p1, float p2, float p3);
    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;
    void update(float time) override;

protected:
    // Unset values draw a straight line from 0 to 1.
    float _p0 = 0, _p1 = 0, _p2 = 1, _p3 = 1;
};

NS_QL_END
