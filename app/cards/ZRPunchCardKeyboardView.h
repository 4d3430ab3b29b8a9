#pragma once
// The panel under a value entry that holds the keys and the round punch button. The button
// stands half above the panel's top edge; touches on that part still reach it.
#include "phone/ui/View.h"

namespace phone {
class Button;
}

class ZRPunchCardKeyboardView : public phone::View {
public:
    using phone::View::View;
    // Not owned: the entry panel puts it into this view.
    phone::Button* punchButton = nullptr;

    bool pointInside(phone::Point p, const phone::Event* event = nullptr) const override;
};
