/*
 * Runs instant actions by sending a single full-progress update, offered to the script engine
 * first, and lets CallFunc invoke its stored function from that update.
 */
#include "quillon/2d/QLActionInstant.h"

#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

ActionInstant* ActionInstant::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

ActionInstant* ActionInstant::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

void ActionInstant::step(float) {
    const float updateDt = 1;
    // When the script takes the update, the native one is skipped, so the effect does not happen
    // twice.
    if (sendUpdateEventToScript(updateDt, this)) return;
    update(updateDt);
}

CallFunc* CallFunc::create(const std::function<void()>& func) {
    return createAutoreleased<CallFunc>([&](CallFunc* action) { return action->initWithFunction(func); });
}

CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }

void CallFunc::execute() {
    if (!_function) return;
    // The callback may stop this action; keep it (and so the callback) alive for the call.
    retain();
    // Calling a local copy keeps the function intact even if the callback sets a new one on this
    // action.
    std::function<void()> function = _function;
    function();
    release();
}

NS_QL_END
