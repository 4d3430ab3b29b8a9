#pragma once
// One row of the profile editor: the title, then the value as text, as the nickname field or
// as the round avatar; a bottom rule.
#include <memory>

#include "phone/net/ImageLoader.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"
#include "phone/ui/TextField.h"

class ZRModifyInfoCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRModifyInfoCell";

    ZRModifyInfoCell();
    void layoutSubviews() override;
    void prepareForReuse() override;

    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Label* infoLabel() const { return infoLabel_.get(); }
    phone::TextField* nickTF() const { return nickTF_.get(); }
    const std::shared_ptr<phone::TextField>& nickTFPtr() const { return nickTF_; }
    phone::ImageView* headImageView() const { return headImageView_.get(); }
    phone::View* lineView() const { return lineView_.get(); }
    // The avatar's side (the width constraint).
    double headWidthCon = 60;
    // The avatar's load in flight; a reused cell drops it.
    std::shared_ptr<phone::ImageLoader::Load> faceLoad;

private:
    std::shared_ptr<phone::Label> titleLabel_, infoLabel_;
    std::shared_ptr<phone::TextField> nickTF_;
    std::shared_ptr<phone::ImageView> headImageView_;
    std::shared_ptr<phone::View> lineView_;
};
