#pragma once
// One API call in the debug list: its URL and date at the left, "成功" in green or "失败" in
// red at the right edge; 64 points high, with a disclosure indicator.
#include <memory>

#include "app/Foundation/ZRAPIDebugInfo.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

// The row item of the list: the record a row shows.
struct ZRAPIDebugListItem {
    std::shared_ptr<ZRAPIDebugInfo> debugInfo;
};

class ZRAPIDebugListCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRAPIDebugListCell";
    static constexpr double kHeight = 64;

    explicit ZRAPIDebugListCell(std::string reuseIdentifier = kReuseIdentifier);

    void setItem(const ZRAPIDebugListItem& item);
    void layoutSubviews() override;

    phone::Label* urlLabel() const { return urlLabel_.get(); }
    phone::Label* dateLabel() const { return dateLabel_.get(); }
    phone::Label* statusLabel() const { return statusLabel_.get(); }

private:
    std::shared_ptr<phone::Label> urlLabel_, dateLabel_, statusLabel_;
};
