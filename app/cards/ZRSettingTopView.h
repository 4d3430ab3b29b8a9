#pragma once
// A white row for the target editor's opening line: the title "设定打卡目标" and a switch that
// starts off and hidden.
#include <memory>

#include "app/Foundation/ZRMerSwitch.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRSettingTopView : public phone::View {
public:
    static constexpr double kHeight = 60;
    static constexpr const char* kTitle = "设定打卡目标";

    // `width` wide, kHeight high, at `origin`.
    explicit ZRSettingTopView(double width, phone::Point origin = phone::Point());

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    ZRMerSwitch* switchItem() const { return switchItem_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<ZRMerSwitch> switchItem_;
};
