#include "phone/ui/Transaction.h"

#include <vector>

#include "phone/foundation/RunLoop.h"
#include "phone/ui/internal/UiStateData.h"

namespace phone {

namespace {
std::vector<bool>& stack() { return UiState::shared().data().transactions; }
}  // namespace

void Transaction::begin() { stack().push_back(stack().empty() ? false : stack().back()); }

void Transaction::commit() {
    if (!stack().empty()) stack().pop_back();
}

void Transaction::setDisableActions(bool disable) {
    if (stack().empty()) {
        // Outside an explicit transaction the setting holds for the rest of this turn of
        // the run loop, as the implicit transaction does.
        begin();
        RunLoop::main().post([] { commit(); });
    }
    stack().back() = disable;
}

bool Transaction::disableActions() { return !stack().empty() && stack().back(); }

int Transaction::depth() { return static_cast<int>(stack().size()); }

}  // namespace phone
