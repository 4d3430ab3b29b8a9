#include "app/cards/ZRSettingMiddleView.h"

#include "app/cards/ZRSegmentView.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

ZRSettingMiddleView::ZRSettingMiddleView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::white());
    const double W = frame.size.width;
    const double screen = phone::Screen::main().bounds().width();
    auto line = std::make_shared<phone::View>(phone::Rect(20, 0, W - 40, 1));
    line->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    addSubview(line);
    setTitleLabel_ = std::make_shared<phone::Label>(phone::Rect(20, 22, 200, 25));
    setTitleLabel_->setText("每周目标打卡天数");
    setTitleLabel_->setFont(phone::Font::systemFont(16));
    addSubview(setTitleLabel_);
    segmentView_ = std::make_shared<ZRSegmentView>(phone::Rect(0, setTitleLabel_->frame().maxY() + 22, W, (screen - 104) / 7));
    segmentView_->setItemNames({"2", "3", "4", "5", "6", "7"});
    addSubview(segmentView_);
    bottomLabel_ = std::make_shared<phone::Label>(phone::Rect((W - 300) / 2, segmentView_->frame().maxY() + 22, 300, 25));
    bottomLabel_->setText("设置目标后，日历上会有一张待打卡");
    bottomLabel_->setFont(phone::Font::systemFont(12));
    bottomLabel_->setTextAlignment(phone::TextAlignment::Center);
    addSubview(bottomLabel_);
    setIsHidden(false);
}

void ZRSettingMiddleView::setIsHidden(bool greyed) {
    setTitleLabel_->setTextColor(greyed ? phone::Color::fromRGB255(178, 178, 178) : phone::Color::fromRGB255(105, 104, 111));
    bottomLabel_->setTextColor(greyed ? phone::Color::fromRGB255(196, 198, 203) : phone::Color::fromRGB255(178, 178, 178));
    segmentView_->setGreyed(greyed);
}
