#pragma once
// The one row of the settings table: icon, title, disclosure arrow and bottom line, or one of
// the special contents (the mode caption with the month/week switch, the version text, the
// logout caption). The screen sets every element for each row, so a reused cell keeps
// nothing of an earlier row.
#include <memory>

#include "app/account/ZRCalendarSegment.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRSettingCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRSettingCell";
    static constexpr double kSegmentWidth = 173;
    static constexpr double kSegmentHeight = 36;

    ZRSettingCell();
    // Places the switch again and shows the stored calendar mode on it.
    void layoutSubviews() override;

    // The default look: icon and title shown, arrow and line shown, the special contents
    // hidden, grey selection.
    void resetToDefault();
    void setArrowHidden(bool hidden);
    bool isArrowHidden() const;

    phone::ImageView* iconImageView() const { return iconImageView_.get(); }
    phone::Label* titleLab() const { return titleLab_.get(); }
    phone::View* arrow() const { return arrow_.get(); }
    phone::View* lineView() const { return lineView_.get(); }
    phone::Label* exchangeModelLab() const { return exchangeModelLab_.get(); }
    phone::Label* versionLab() const { return versionLab_.get(); }
    phone::Label* loginoutView() const { return loginoutView_.get(); }
    phone::Label* contentLab() const { return contentLab_.get(); }
    ZRCalendarSegment* segment() const { return segment_.get(); }

private:
    std::shared_ptr<phone::ImageView> iconImageView_;
    std::shared_ptr<phone::Label> titleLab_, exchangeModelLab_, versionLab_, loginoutView_, contentLab_;
    std::shared_ptr<phone::View> arrow_, lineView_;
    std::shared_ptr<ZRCalendarSegment> segment_;
};
