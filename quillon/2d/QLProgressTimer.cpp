#include "quillon/2d/QLProgressTimer.h"

#include <algorithm>

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

ProgressTimer* ProgressTimer::create() {
    return createAutoreleased<ProgressTimer>();
}

void ProgressTimer::setPercentage(float percentage) {
    if (_percentage == percentage) return;
    _percentage = std::max(0.0f, std::min(100.0f, percentage));
    updateProgress();
}

NS_QL_END
