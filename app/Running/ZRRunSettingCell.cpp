/*
 * Builds the parts of a settings row once, in the constructor, and places them all on each layout
 * pass, hidden or not. Several share the same space: the two titles overlap at the left, and the
 * arrow, the mark, the value and the switch overlap at the right, so the code that fills the row
 * has to hide those its kind does not use.
 */
#include "app/Running/ZRRunSettingCell.h"

#include "app/Category/ColorHelper.h"
#include "phone/ui/ImageNamed.h"

ZRRunSettingCell::ZRRunSettingCell(std::string reuseIdentifier) : phone::TableViewCell(std::move(reuseIdentifier)) {
    auto* content = contentView();
    setBackgroundColor(phone::Color::white());
    cellLine_ = std::make_shared<phone::View>();
    cellLine_->setBackgroundColor(ColorHelper::rgbColorWithRed(240, 240, 240));
    setIcon_ = std::make_shared<phone::ImageView>();
    iconTitle_ = std::make_shared<phone::Label>();
    setTitle_ = std::make_shared<phone::Label>();
    for (const auto& l : {iconTitle_, setTitle_}) {
        l->setFont(phone::Font::systemFont(15));
        l->setTextColor(ColorHelper::colorWithHexString("#48484d"));
    }
    arrow_ = std::make_shared<phone::ImageView>(phone::imageNamed("aim_list_ic_more"));
    selectIcon_ = std::make_shared<phone::ImageView>();
    setInfo_ = std::make_shared<phone::Label>();
    setInfo_->setFont(phone::Font::systemFont(14));
    setInfo_->setTextColor(ColorHelper::colorWithHexString("#9fa3aa"));
    setInfo_->setTextAlignment(phone::TextAlignment::Right);
    for (const auto& v : std::initializer_list<std::shared_ptr<phone::View>>{cellLine_, setIcon_, iconTitle_, setTitle_, arrow_,
                                                                             selectIcon_, setInfo_})
        content->addSubview(v);
    merSwitch_ = std::make_shared<ZRMerSwitch>();
    content->addSubview(merSwitch_);
}

void ZRRunSettingCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    cellLine_->setFrame(phone::Rect(15, 0, w - 15, 1));
    setIcon_->setFrame(phone::Rect(15, (h - 22) / 2, 22, 22));
    iconTitle_->setFrame(phone::Rect(47, 0, 150, h));
    setTitle_->setFrame(phone::Rect(15, 0, 200, h));
    // The arrow keeps its picture's own size, or 8 by 14 when the picture is missing, and the
    // value is placed from that width. In a row 375 wide with an 8-wide arrow, the arrow starts at
    // 352 and the value runs from 192 to 342, which leaves 10 points between them.
    const phone::Size as = arrow_->image() ? arrow_->image()->size() : phone::Size(8, 14);
    arrow_->setFrame(phone::Rect(w - 15 - as.width, (h - as.height) / 2, as.width, as.height));
    selectIcon_->setFrame(phone::Rect(w - 15 - 20, (h - 20) / 2, 20, 20));
    setInfo_->setFrame(phone::Rect(w - 25 - as.width - 150, 0, 150, h));
    merSwitch_->setCenter(phone::Point(w - 35, h / 2));
}
