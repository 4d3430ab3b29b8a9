#pragma once
// A row of "卡片管理": the card's name at the left, what its target is at the right, the arrow
// at the right edge and a separator line along the top. The screen sets per row whether the
// target and the line show.
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRCardManageCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CardManageCell";

    explicit ZRCardManageCell(const std::string& reuseIdentifier);

    phone::Label* cardNameLab() const { return cardNameLab_.get(); }
    phone::Label* cardIdentifierLab() const { return cardIdentifierLab_.get(); }
    phone::ImageView* card_arrow() const { return card_arrow_.get(); }
    phone::View* cell_line() const { return cell_line_.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::Label> cardNameLab_, cardIdentifierLab_;
    std::shared_ptr<phone::ImageView> card_arrow_;
    std::shared_ptr<phone::View> cell_line_;
};
