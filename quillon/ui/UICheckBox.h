#pragma once
// quillon::ui::CheckBox: every completed touch it claimed toggles the selection (also when the
// finger lifts outside; a cancelled touch does not) and reports it through the generic event
// callback: 0 selected, 1 unselected. Engine thread only.
#include "quillon/ui/UIAbstractCheckButton.h"

namespace quillon::ui {

class CheckBox : public AbstractCheckButton {
public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    ~CheckBox() override;

    std::string getDescription() const override;
    void onTouchEnded(Touch* touch, Event* unusedEvent) override;

protected:
    friend struct quillon::CreateAccess;
    CheckBox() = default;

    void notifySelectionChanged(bool selected) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
};

}  // namespace quillon::ui
