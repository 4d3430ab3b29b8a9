#pragma once
// The reminder panel of the target editor: a switch, the reminder hour (chosen on the hour
// picker) and the weekdays. It tells the editor by notification; the reminder is data of the
// target only, nothing is scheduled on the phone.
#include <memory>
#include <string>

#include "app/Foundation/ZRMerSwitch.h"
#include "app/cards/ZRTimePickerView.h"
#include "phone/ui/View.h"

class ZRSegmentView;
namespace phone {
class Button;
class Label;
}

class ZRSettingBottomView : public phone::View, public ZRMerSwitchDelegate, public ZRTimePickerViewDelegate {
public:
    static constexpr const char* kTimeStringNotification = "ZRSettingTargetCardTimeString";
    static constexpr const char* kIsClockNotification = "ZRSettingTargetCardIsClock";

    explicit ZRSettingBottomView(const phone::Rect& frame);
    ~ZRSettingBottomView() override;

    ZRMerSwitch* switchItem() const { return switchItem_.get(); }
    phone::Button* selectTimeBtn() const { return selectTimeBtn_.get(); }
    ZRSegmentView* segmentView() const { return segmentView_.get(); }
    phone::Label* titleLabel() const { return titleLabel_.get(); }

    void setTimeString(const std::string& hour);
    void openTimePicker();

    void clickChangeSwitchType(ZRMerSwitch& sender, bool selectedType) override;
    void selectedPickerTimeWithTimeStr(const std::string& text) override;

private:
    std::shared_ptr<ZRMerSwitch> switchItem_;
    std::shared_ptr<phone::Button> selectTimeBtn_;
    std::shared_ptr<ZRSegmentView> segmentView_;
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<phone::Label> noteLabel_;
    std::weak_ptr<ZRTimePickerView> picker_;
};
