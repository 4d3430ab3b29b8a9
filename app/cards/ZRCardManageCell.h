#pragma once
// A row of "卡片管理": the card's name at the left, what its target is at the right and, when
// the row opens a screen, the arrow at the right edge.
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

    void layoutSubviews() override;

private:
    std::shared_ptr<phone::Label> cardNameLab_, cardIdentifierLab_;
    std::shared_ptr<phone::ImageView> card_arrow_;
};
