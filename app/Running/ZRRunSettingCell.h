#pragma once
// A row of the run settings screen. One cell serves every kind of row (run type, switch,
// value), so each configuration shows the parts its row uses and hides the others: a line at
// the top, an icon with its title or a title alone, a disclosure arrow, the run-type mark, the
// current value, and the switch it makes itself (kept centred 35 points from the right edge).
#include <memory>

#include "app/Foundation/ZRMerSwitch.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRRunSettingCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "runSettingCell";

    explicit ZRRunSettingCell(std::string reuseIdentifier = kReuseIdentifier);

    phone::View* cell_line() const { return cellLine_.get(); }
    phone::ImageView* set_icon() const { return setIcon_.get(); }
    phone::Label* icon_title() const { return iconTitle_.get(); }
    phone::Label* set_title() const { return setTitle_.get(); }
    phone::ImageView* arrow() const { return arrow_.get(); }
    phone::ImageView* select_icon() const { return selectIcon_.get(); }
    phone::Label* set_info() const { return setInfo_.get(); }
    ZRMerSwitch* merSwitch() const { return merSwitch_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::View> cellLine_;
    std::shared_ptr<phone::ImageView> setIcon_, arrow_, selectIcon_;
    std::shared_ptr<phone::Label> iconTitle_, setTitle_, setInfo_;
    std::shared_ptr<ZRMerSwitch> merSwitch_;
};
