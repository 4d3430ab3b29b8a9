/*
 * Builds a run's row in code, fills it from a result and places its parts by hand. The constructor
 * creates the views and calls awakeFromNib for the fonts and the margins that suit the screen.
 * setRunningResult writes the texts, measures the distance and asks for a layout; layoutSubviews
 * then works out the frames from that width and those margins.
 */
#include "app/Running/ZRRunRecordCell.h"

#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Category/DateHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/ui/Screen.h"

namespace {

std::shared_ptr<phone::Label> runRecordCellLabel(const std::string& text = std::string()) {
    auto l = std::make_shared<phone::Label>();
    l->setText(text);
    l->setTextColor(ColorHelper::colorWithHexString("#48484d"));
    return l;
}

}  // namespace

// The row as its layout file has it; awakeFromNib then styles it.
ZRRunRecordCell::ZRRunRecordCell(std::string reuseIdentifier) : phone::TableViewCell(std::move(reuseIdentifier)) {
    setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    auto* content = contentView();
    moreView_ = std::make_shared<phone::View>();
    moreView2_ = std::make_shared<phone::View>();
    // Both highlights start transparent and are added first, so the timeline and the labels draw
    // over them.
    for (const auto& v : {moreView_, moreView2_}) {
        v->setBackgroundColor(ColorHelper::colorWithHexString("#f5f5f5"));
        v->setAlpha(0);
        content->addSubview(v);
    }
    timeline_ = std::make_shared<phone::View>();
    timeline_->setBackgroundColor(ColorHelper::colorWithHexString("#e8e8e8"));
    content->addSubview(timeline_);
    distanceLabel_ = runRecordCellLabel();
    kmUnit_ = runRecordCellLabel("公里");
    kmUnit_->setFont(phone::Font::systemFont(11));
    hourLabel_ = runRecordCellLabel();
    minLabel_ = runRecordCellLabel();
    secLabel_ = runRecordCellLabel();
    colon1_ = runRecordCellLabel(":");
    colon2_ = runRecordCellLabel(":");
    for (const auto& l : {colon1_, colon2_}) l->setFont(FontHelper::customFontOfSize(14));
    speedLabel_ = runRecordCellLabel();
    speedLabel_->setTextAlignment(phone::TextAlignment::Right);
    for (const auto& l : {distanceLabel_, kmUnit_, hourLabel_, colon1_, minLabel_, colon2_, secLabel_, speedLabel_})
        content->addSubview(l);
    // Has to come last: it sets fonts on labels that must already exist.
    awakeFromNib();
}

void ZRRunRecordCell::awakeFromNib() {
    distanceLabel_->setFont(FontHelper::customFontOfSize(20));
    for (const auto& l : {hourLabel_, minLabel_, secLabel_, speedLabel_}) l->setFont(FontHelper::customFontOfSize(14));
    setAccessoryType(phone::TableViewCellAccessoryType::None);
    // The test is strict and reads the screen, not the cell: a 375 point screen keeps 150 and 45,
    // a 320 point one gets 125 and 35.
    if (phone::Screen::main().bounds().width() < 375) {
        firstCon_ = kSmallFirstConstant;
        secondCon_ = kSmallSecondConstant;
    }
}

// Both colours are set explicitly, so a reused cell loses the highlight of its former row.
void ZRRunRecordCell::setIsSpecial(bool special) {
    isSpecial_ = special;
    distanceLabel_->setTextColor(ColorHelper::colorWithHexString(special ? "#ffba42" : "#48484d"));
}

void ZRRunRecordCell::setRunningResult(std::shared_ptr<ZRRunningResult> result) {
    runningResult_ = std::move(result);
    // A null result is kept, but the labels go on showing their previous texts.
    if (!runningResult_) return;
    char km[32];
    std::snprintf(km, sizeof km, "%.2f", runningResult_->distance);
    distanceLabel_->setText(km);
    const std::string t = DateHelper::timeFormatFromSeconds(int64_t(runningResult_->totalTime));
    // "hh:mm:ss" (hours may take more digits: the last two fields are counted from the end).
    const size_t n = t.size();
    // "100:02:03" has 9 characters: the hours are the first 3, the minutes start at 4 and the
    // seconds at 7. A text shorter than 8 goes whole into the hour label.
    hourLabel_->setText(n >= 8 ? t.substr(0, n - 6) : t);
    minLabel_->setText(n >= 8 ? t.substr(n - 5, 2) : std::string());
    secLabel_->setText(n >= 8 ? t.substr(n - 2, 2) : std::string());
    speedLabel_->setText(runningResult_->runPace());
    // Must be measured in the font awakeFromNib gives the label, or the unit after it would sit
    // wrongly.
    distanceLabelWCon_ = StringHelper::textSizeWithFont(km, FontHelper::customFontOfSize(20)).ceiled().width;
    setNeedsLayout();
}

void ZRRunRecordCell::layoutSubviews() {
    phone::TableViewCell::layoutSubviews();
    const double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    moreView_->setFrame(phone::Rect(0, 0, w, h));
    moreView2_->setFrame(phone::Rect(0, 0, w, h / 2));
    timeline_->setFrame(phone::Rect(15, 0, 1, h));
    distanceLabel_->setFrame(phone::Rect(30, 0, distanceLabelWCon_, h));
    kmUnit_->setFrame(phone::Rect(distanceLabel_->frame().maxX() + 3, 4, 30, h - 4));
    double x = firstCon_;
    // Each part starts 1 point after the one before, so longer hours push the rest to the right.
    for (const auto& l : {hourLabel_, colon1_, minLabel_, colon2_, secLabel_}) {
        const double lw = StringHelper::textSizeWithFont(l->text(), l->font()).ceiled().width;
        l->setFrame(phone::Rect(x, 0, lw, h));
        x += lw + 1;
    }
    // On a 375 point wide row this spans 240 to 330, leaving the duration 90 points from its left
    // edge at 150.
    speedLabel_->setFrame(phone::Rect(w - secondCon_ - 90, 0, 90, h));
}
