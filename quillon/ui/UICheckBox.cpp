#include "quillon/ui/UICheckBox.h"

#include "quillon/base/QLCreate.h"
#include "quillon/base/QLObjectFactory.h"

namespace quillon::ui {

namespace {
const ObjectFactory::TypeEntry checkBoxTypeEntry("CheckBox", &CheckBox::createInstance);
}  // namespace

CheckBox::~CheckBox() = default;

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    return createAutoreleased<CheckBox>([&](CheckBox* c) {
        return c->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

Ref* CheckBox::createInstance() { return CheckBox::create(); }

std::string CheckBox::getDescription() const { return "CheckBox"; }

void CheckBox::onTouchEnded(Touch* touch, Event* unusedEvent) {
    // A click callback may take the check box out of the scene: it stays alive until the
    // selection has been reported.
    retain();
    const bool selected = !_isSelected;
    setSelected(selected);
    AbstractCheckButton::onTouchEnded(touch, unusedEvent);
    notifySelectionChanged(selected);
    release();
}

void CheckBox::notifySelectionChanged(bool selected) {
    retain();
    if (_widgetEventCallback) {
        _widgetEventCallback(this, static_cast<int>(selected ? EventType::SELECTED : EventType::UNSELECTED));
    }
    release();
}

Widget* CheckBox::createCloneInstance() { return CheckBox::create(); }

void CheckBox::copySpecialProperties(Widget* widget) {
    AbstractCheckButton::copySpecialProperties(widget);
    if (auto* model = dynamic_cast<CheckBox*>(widget)) _widgetEventCallback = model->_widgetEventCallback;
}

}  // namespace quillon::ui
