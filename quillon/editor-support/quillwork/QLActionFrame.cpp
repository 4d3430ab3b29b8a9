/*
 * Supplies the behaviour that all frame types share: storing tween parameters and wrapping a plain
 * action in an easing curve. A concrete frame creates its own action in getAction(duration) and
 * passes it through makeEasedAction, which picks the curve from _tweenType. The tween type and
 * parameters therefore have to be set before getAction is called.
 */
#include "quillon/editor-support/quillwork/QLActionFrame.h"

#include "quillon/2d/QLActionEase.h"
#include "quillon/base/QLConsole.h"

namespace quillwork {

namespace {
// Quartic ease-out, 1 - (t - 1)^4, which the engine's ease family lacks.
class QuarticOutEase : public quillon::ActionEase {
public:
    // Gives an autoreleased ease, or nullptr when initWithAction rejects the inner action; a
    // caller that keeps the result must retain it.
    static QuarticOutEase* create(quillon::ActionInterval* action) {
        auto* ease = new QuarticOutEase();
        if (!ease->initWithAction(action)) {
            delete ease;
            return nullptr;
        }
        ease->autorelease();
        return ease;
    }
    // Maps 0 to 0 and 1 to 1, moving fastest at the start: time 0.5 gives t = -0.5 and passes 1 -
    // 0.0625 = 0.9375 to the inner action.
    void update(float time) override {
        const float t = time - 1.0f;
        _inner->update(1.0f - t * t * t * t);
    }
    // The inner action is cloned too, so the copy does not share it with this ease.
    QuarticOutEase* clone() const override { return _inner ? create(_inner->clone()) : nullptr; }
};
}  // namespace

// Fallback for a frame type without an action of its own. ActionNode skips the nullptr result when
// it builds or applies frames.
quillon::ActionInterval* ActionFrame::getAction(float) {
    quillon::log("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

// Ignores the source frame; a frame type whose action depends on where it starts has to override
// this form.
quillon::ActionInterval* ActionFrame::getAction(float duration, ActionFrame*) { return getAction(duration); }

void ActionFrame::setTweenParameters(const std::vector<float>& parameters) {
    _tweenParameters.clear();
    _tweenParameters.insert(_tweenParameters.end(), parameters.begin(), parameters.end());
}

// Types 1 to 30 run in threes, in, out, then in-out for each curve: type 8 is (8 - 1) / 3 = 2
// remainder 1, the third curve (cubic), out. ActionNode reads these numbers from UI data, so
// renumbering a case changes existing animations.
quillon::ActionInterval* ActionFrame::makeEasedAction(quillon::ActionInterval* action) {
    using namespace quillon;
    if (action == nullptr) return nullptr;
    switch (_tweenType) {
        // The custom curve uses the first four parameters and ignores the rest; {0.5, 0.1} becomes
        // (0.5, 0.1, 0, 0).
        case -1: {
            EaseBezierAction* bezier = EaseBezierAction::create(action);
            // Missing control values count as 0.
            auto param = [&](size_t i) { return i < _tweenParameters.size() ? _tweenParameters[i] : 0.0f; };
            bezier->setBezierParams(param(0), param(1), param(2), param(3));
            return bezier;
        }
        case 0: return action;
        case 1: return EaseSineIn::create(action);
        case 2: return EaseSineOut::create(action);
        case 3: return EaseSineInOut::create(action);
        case 4: return EaseQuadraticActionIn::create(action);
        case 5: return EaseQuadraticActionOut::create(action);
        case 6: return EaseQuadraticActionInOut::create(action);
        case 7: return EaseCubicActionIn::create(action);
        case 8: return EaseCubicActionOut::create(action);
        case 9: return EaseCubicActionInOut::create(action);
        case 10: return EaseQuarticActionIn::create(action);
        case 11: return QuarticOutEase::create(action);
        case 12: return EaseQuarticActionInOut::create(action);
        case 13: return EaseQuinticActionIn::create(action);
        case 14: return EaseQuinticActionOut::create(action);
        case 15: return EaseQuinticActionInOut::create(action);
        case 16: return EaseExponentialIn::create(action);
        case 17: return EaseExponentialOut::create(action);
        case 18: return EaseExponentialInOut::create(action);
        case 19: return EaseCircleActionIn::create(action);
        case 20: return EaseCircleActionOut::create(action);
        case 21: return EaseCircleActionInOut::create(action);
        case 22: return EaseElasticIn::create(action, 0.3f);
        case 23: return EaseElasticOut::create(action, 0.3f);
        case 24: return EaseElasticInOut::create(action, 0.3f);
        case 25: return EaseBackIn::create(action);
        case 26: return EaseBackOut::create(action);
        case 27: return EaseBackInOut::create(action);
        case 28: return EaseBounceIn::create(action);
        case 29: return EaseBounceOut::create(action);
        case 30: return EaseBounceInOut::create(action);
        default: return action;
    }
}

}  // namespace quillwork
