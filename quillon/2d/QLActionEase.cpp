/*
 * Bends the timing of another interval action. The inherited step turns elapsed time into progress
 * from 0 to 1 and calls update; the concrete classes pass that value through a curve and hand the
 * result to the inner action's update. Start and stop are forwarded, so the inner action is bound
 * to the same node for the same span. clone and reverse wrap a fresh copy or reversal of the inner
 * action and leave this one untouched. initWithAction must have succeeded first, since start,
 * update, clone and reverse all use _inner.
 */
#include "quillon/2d/QLActionEase.h"

#include "quillon/2d/QLTweenFunction.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

// --- ActionEase and the abstract bases ---

bool ActionEase::initWithAction(ActionInterval* action) {
    QLASSERT(action != nullptr, "action couldn't be nullptr!");
    if (action == nullptr) return false;
    // The duration is copied here, so changing the inner action's duration later leaves the length
    // of this one as it was.
    if (!ActionInterval::initWithDuration(action->getDuration())) return false;
    _inner = action;
    // The destructor gives this reference back; until then the inner action outlives whatever
    // reference the caller held.
    action->retain();
    return true;
}

ActionEase::~ActionEase() { QL_SAFE_RELEASE(_inner); }

ActionEase* ActionEase::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

ActionEase* ActionEase::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

// The base call comes first because it sets _target, which is then passed on. Starting the inner
// action lets it record the node's starting values before the first update reaches it.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_target);
}

// The inner action stops while this one still has its target; the base call then clears it. _inner
// is null if init failed, hence the test.
void ActionEase::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Linear by default: progress goes through unchanged. The call goes straight to the inner update,
// without the script check made in ActionInterval::step.
void ActionEase::update(float time) { _inner->update(time); }

// The rate is stored only once the base has accepted the inner action, so a null action fails
// before anything is set.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseRateAction* EaseRateAction::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

EaseRateAction* EaseRateAction::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

EaseElastic* EaseElastic::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

EaseElastic* EaseElastic::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

ActionEase* EaseBounce::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

ActionEase* EaseBounce::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

// --- EaseOut ---

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>([&](EaseOut* e) { return e->initWithAction(action, rate); });
}

EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }

// The reciprocal rate goes with the reversed inner action: a rate of 2 becomes 0.5, and reversing
// again gives 2. The division needs a rate other than zero.
EaseOut* EaseOut::reverse() const { return create(_inner->reverse(), 1.f / _rate); }

void EaseOut::update(float time) { _inner->update(tweenfunc::easeOut(time, _rate)); }

// --- the plain ease classes ---

#define QL_DEFINE_EASE(CLASS, CURVE, REVERSE)                                                  \
    CLASS* CLASS::create(ActionInterval* action) {                                             \
        return createAutoreleased<CLASS>([&](CLASS* e) { return e->initWithAction(action); });           \
    }                                                                                          \
    CLASS* CLASS::clone() const { return CLASS::create(_inner->clone()); }                     \
    ActionEase* CLASS::reverse() const { return REVERSE::create(_inner->reverse()); }          \
    void CLASS::update(float time) { _inner->update(tweenfunc::CURVE(time)); }

// Same pattern with a period, which is carried into both the copy and the reversed action so that
// neither falls back to the default of 0.3.
#define QL_DEFINE_EASE_ELASTIC(CLASS, CURVE, REVERSE)                                          \
    CLASS* CLASS::create(ActionInterval* action, float period) {                               \
        return createAutoreleased<CLASS>([&](CLASS* e) { return e->initWithAction(action, period); });   \
    }                                                                                          \
    CLASS* CLASS::clone() const { return CLASS::create(_inner->clone(), _period); }            \
    EaseElastic* CLASS::reverse() const { return REVERSE::create(_inner->reverse(), _period); } \
    void CLASS::update(float time) { _inner->update(tweenfunc::CURVE(time, _period)); }

// The third argument is the class that reverse builds. In the exponential, sine, elastic, bounce
// and back families, In and Out swap and InOut maps to itself; the quadratic, quartic, quintic,
// circle and cubic classes keep their own class and reverse just the inner action.
QL_DEFINE_EASE(EaseExponentialIn, expoEaseIn, EaseExponentialOut)
QL_DEFINE_EASE(EaseExponentialOut, expoEaseOut, EaseExponentialIn)
QL_DEFINE_EASE(EaseExponentialInOut, expoEaseInOut, EaseExponentialInOut)
QL_DEFINE_EASE(EaseSineIn, sineEaseIn, EaseSineOut)
QL_DEFINE_EASE(EaseSineOut, sineEaseOut, EaseSineIn)
QL_DEFINE_EASE(EaseSineInOut, sineEaseInOut, EaseSineInOut)
QL_DEFINE_EASE_ELASTIC(EaseElasticIn, elasticEaseIn, EaseElasticOut)
QL_DEFINE_EASE_ELASTIC(EaseElasticOut, elasticEaseOut, EaseElasticIn)
QL_DEFINE_EASE_ELASTIC(EaseElasticInOut, elasticEaseInOut, EaseElasticInOut)
QL_DEFINE_EASE(EaseBounceIn, bounceEaseIn, EaseBounceOut)
QL_DEFINE_EASE(EaseBounceOut, bounceEaseOut, EaseBounceIn)
QL_DEFINE_EASE(EaseBounceInOut, bounceEaseInOut, EaseBounceInOut)
QL_DEFINE_EASE(EaseBackIn, backEaseIn, EaseBackOut)
QL_DEFINE_EASE(EaseBackOut, backEaseOut, EaseBackIn)
QL_DEFINE_EASE(EaseBackInOut, backEaseInOut, EaseBackInOut)
QL_DEFINE_EASE(EaseQuadraticActionIn, quadraticIn, EaseQuadraticActionIn)
QL_DEFINE_EASE(EaseQuadraticActionOut, quadraticOut, EaseQuadraticActionOut)
QL_DEFINE_EASE(EaseQuadraticActionInOut, quadraticInOut, EaseQuadraticActionInOut)
QL_DEFINE_EASE(EaseQuarticActionIn, quartEaseIn, EaseQuarticActionIn)
QL_DEFINE_EASE(EaseQuarticActionInOut, quartEaseInOut, EaseQuarticActionInOut)
QL_DEFINE_EASE(EaseQuinticActionIn, quintEaseIn, EaseQuinticActionIn)
QL_DEFINE_EASE(EaseQuinticActionOut, quintEaseOut, EaseQuinticActionOut)
QL_DEFINE_EASE(EaseQuinticActionInOut, quintEaseInOut, EaseQuinticActionInOut)
QL_DEFINE_EASE(EaseCircleActionIn, circEaseIn, EaseCircleActionIn)
QL_DEFINE_EASE(EaseCircleActionOut, circEaseOut, EaseCircleActionOut)
QL_DEFINE_EASE(EaseCircleActionInOut, circEaseInOut, EaseCircleActionInOut)
QL_DEFINE_EASE(EaseCubicActionIn, cubicEaseIn, EaseCubicActionIn)
QL_DEFINE_EASE(EaseCubicActionOut, cubicEaseOut, EaseCubicActionOut)
QL_DEFINE_EASE(EaseCubicActionInOut, cubicEaseInOut, EaseCubicActionInOut)

#undef QL_DEFINE_EASE
#undef QL_DEFINE_EASE_ELASTIC

// --- EaseBezierAction ---

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    return createAutoreleased<EaseBezierAction>([&](EaseBezierAction* e) { return e->initWithAction(action); });
}

void EaseBezierAction::setBezierParams(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

EaseBezierAction* EaseBezierAction::clone() const {
    EaseBezierAction* ease = create(_inner->clone());
    // create takes only the inner action, so the four values are copied over afterwards; it can
    // give null, hence the test.
    if (ease) ease->setBezierParams(_p0, _p1, _p2, _p3);
    return ease;
}

EaseBezierAction* EaseBezierAction::reverse() const {
    EaseBezierAction* ease = create(_inner->reverse());
    if (ease) ease->setBezierParams(_p3, _p2, _p1, _p0);
    return ease;
}

// The four values are read on every update, so setBezierParams also affects an action that is
// already running.
void EaseBezierAction::update(float time) { _inner->update(tweenfunc::cubicBezier(_p0, _p1, _p2, _p3, time)); }

NS_QL_END
