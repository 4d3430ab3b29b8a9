/*
 * Declares actions without a time span: step or a container calls update, and CallFunc turns that
 * call into execute.
 */
#pragma once
// Instant actions: done in one step. CallFunc runs a function object.
#include <functional>

#include "quillon/2d/QLAction.h"

NS_QL_BEGIN

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;
    // Being done from the start lets a Sequence skip further updates, so a callback in it is not
    // repeated each frame.
    bool isDone() const override { return true; }
    // Updates with 1 whatever dt is.
    void step(float dt) override;
    void update(float) override {}
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    CallFunc() = default;
    ~CallFunc() override = default;

    bool initWithFunction(const std::function<void()>& func) {
        _function = func;
        return true;
    }
    CallFunc* clone() const override;
    // A call has no opposite, so the reverse runs the same function.
    CallFunc* reverse() const override { return clone(); }
    void update(float) override { execute(); }
    virtual void execute();

protected:
    std::function<void()> _function;
};

NS_QL_END
