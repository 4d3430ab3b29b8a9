#pragma once
// What the shared toast (ZRHUD) says, as the screen tests read it.
#include <string>

#include "app/Foundation/ZRHUD.h"
#include "phone/ui/Label.h"

namespace zestrel::testing {

// The toast's text while it is on screen, else "".
inline std::string shownToastText() {
    auto& hud = *ZRHUD::sharedView();
    return hud.superview() && hud.statusLabel() ? hud.statusLabel()->text() : std::string();
}

// The toast's last text, on screen or gone ("" before its first show).
inline std::string lastToastText() {
    auto* label = ZRHUD::sharedView()->statusLabel();
    return label ? label->text() : std::string();
}

// Forgets the last text: the shared toast keeps it from test to test (its label is made on its
// first show).
inline void forgetToastText() {
    if (auto* label = ZRHUD::sharedView()->statusLabel()) label->setText("");
}

}  // namespace zestrel::testing
