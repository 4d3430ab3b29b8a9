#include "quillon/2d/QLProgressTimer.h"

#include <algorithm>
#include <new>

NS_QL_BEGIN

ProgressTimer* ProgressTimer::create() {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->init()) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

void ProgressTimer::setPercentage(float percentage) {
    if (_percentage == percentage) return;
    _percentage = std::max(0.0f, std::min(100.0f, percentage));
    updateProgress();
}

NS_QL_END
