/*
 * Extends the panel's touch area to the bounds of its punch button, provided that button sits in
 * the panel's view tree.
 */
#include "app/cards/ZRPunchCardKeyboardView.h"

#include "phone/ui/Button.h"

bool ZRPunchCardKeyboardView::pointInside(phone::Point p, const phone::Event* event) const {
    if (punchButton && punchButton->isDescendantOfView(this)) {
        const phone::Point inButton = convertPointToView(p, punchButton);
        if (punchButton->bounds().contains(inButton)) return true;
    }
    return phone::View::pointInside(p, event);
}
