#pragma once
// One row of the contact screen: the title at the left, the value at the right, a bottom rule.
#include <memory>

#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRContactCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRContactCell";

    ZRContactCell();
    // The labels take the system font of W × 17 / 375 points.
    void layoutSubviews() override;

    phone::Label* titleLab() const { return titleLab_.get(); }
    phone::Label* desLabel() const { return desLabel_.get(); }
    phone::View* lineView() const { return lineView_.get(); }

private:
    std::shared_ptr<phone::Label> titleLab_, desLabel_;
    std::shared_ptr<phone::View> lineView_;
};
