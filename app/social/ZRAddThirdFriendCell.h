#pragma once
// The row with a picture and a title that the add-friend screen uses for its invitation
// channels (70 points).
#include <memory>
#include <string>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRAddThirdFriendCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "thirdCell";

    explicit ZRAddThirdFriendCell(const std::string& reuseIdentifier = kReuseIdentifier);

    phone::ImageView* headImageView() const { return headImageView_.get(); }
    phone::Label* titleLabel() const { return titleLabel_.get(); }

    void layoutSubviews() override;

private:
    void awakeFromNib();

    std::shared_ptr<phone::ImageView> headImageView_;
    std::shared_ptr<phone::Label> titleLabel_;
};
