/*
 * Stacks the panel from the top down, the day strip and the note each placed from the bottom edge
 * of the piece above, and recolours them together for the active or greyed look.
 */
#include "app/cards/ZRSettingMiddleView.h"

#include "app/cards/ZRSegmentView.h"
#include "app/cards/ZRSettingSection.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"

ZRSettingMiddleView::ZRSettingMiddleView(const phone::Rect& frame) : phone::View(frame) {
    const double W = frame.size.width;
    const double screen = phone::Screen::main().bounds().width();
    setTitleLabel_ = zr_setting_section::setUp(*this, "每周目标打卡天数");
    // On a 375-point screen the strip is 271 / 7, about 38.7 high. heightForScreenWidth repeats
    // this term, so change both together.
    segmentView_ = std::make_shared<ZRSegmentView>(phone::Rect(0, setTitleLabel_->frame().maxY() + 22, W, (screen - 104) / 7));
    segmentView_->setItemNames({"2", "3", "4", "5", "6", "7"});
    addSubview(segmentView_);
    bottomLabel_ = zr_setting_section::addNote(*this, phone::Rect((W - 300) / 2, segmentView_->frame().maxY() + 22, 300, 25),
                                               "设置目标后，日历上会有一张待打卡");
    // Comes last because it dereferences the two labels and the strip.
    setIsHidden(false);
}

void ZRSettingMiddleView::setIsHidden(bool greyed) {
    setTitleLabel_->setTextColor(greyed ? phone::Color::fromRGB255(178, 178, 178) : phone::Color::fromRGB255(105, 104, 111));
    bottomLabel_->setTextColor(greyed ? phone::Color::fromRGB255(196, 198, 203) : phone::Color::fromRGB255(178, 178, 178));
    segmentView_->setGreyed(greyed);
}
