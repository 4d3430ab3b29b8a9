#pragma once
// A check-marked option row of the run option lists: the title centred, the check mark at the
// right when the row is the chosen option; no selection highlight.
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRRunConfigSelectCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ConfigSelectTableViewCell";
    static constexpr double kRowHeight = 54;

    explicit ZRRunConfigSelectCell(std::string reuseIdentifier = kReuseIdentifier);

    phone::Label* label() const { return label_.get(); }
    phone::ImageView* selectImageView() const { return selectImageView_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<phone::Label> label_;
    std::shared_ptr<phone::ImageView> selectImageView_;
};
