/*
 * Creates and copies layout parameters. The base clone() calls two virtual hooks, one making an
 * empty object of the right class and one filling it, so a subclass overrides both and calls the
 * base copy for the margin.
 */
#include "quillon/ui/UILayoutParameter.h"

#include "quillon/base/QLCreate.h"

namespace quillon::ui {

const Margin Margin::ZERO = Margin(0, 0, 0, 0);

LayoutParameter* LayoutParameter::create() { return createAutoreleased<LayoutParameter>(); }

// Null when the instance can't be created; nothing is copied then.
LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = createCloneInstance();
    if (copy) copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return LayoutParameter::create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) {
    if (model) _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() { return createAutoreleased<LinearLayoutParameter>(); }

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) setGravity(linear->_linearGravity);
}

RelativeLayoutParameter* RelativeLayoutParameter::create() { return createAutoreleased<RelativeLayoutParameter>(); }

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        setAlign(relative->_relativeAlign);
        // Both names are copied as text. A clone put into the same layout therefore shares its
        // original's name, and siblings naming it still resolve to whichever comes first.
        setRelativeName(relative->_relativeLayoutName);
        setRelativeToWidgetName(relative->_relativeWidgetName);
    }
}

}  // namespace quillon::ui
