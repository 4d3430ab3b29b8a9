#pragma once
// quillon::ProgressTo: drives a progress timer's percentage from its value at start to a target.
#include "quillon/2d/QLActionInterval.h"

NS_QL_BEGIN

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo() = default;
    bool initWithDuration(float duration, float percent);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    // Contract: the target is a ProgressTimer.
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _to = 0;
    float _from = 0;
};

NS_QL_END
