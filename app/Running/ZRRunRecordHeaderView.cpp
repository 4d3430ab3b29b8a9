/*
 * Draws a day's heading: a round marker, the date and the weekday over a white backing that
 * carries the timeline. The constructor makes the marker and labels with fixed frames, and
 * awakeFromNib slips the backing in behind them. Only the backing and its line are resized at
 * layout.
 */
#include "app/Running/ZRRunRecordHeaderView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Category/ZRDateHelper.h"
#include "app/Records/ZRRunningResult.h"

// The header as its layout file has it; awakeFromNib then adds the white view and the timeline.
ZRRunRecordHeaderView::ZRRunRecordHeaderView(const phone::Rect& frame) : phone::View(frame) {
    setBackgroundColor(phone::Color::white());
    // A radius of half the side makes a circle, and its centre at 15.5 is also the middle of the 1
    // point timeline at 15.
    imageView_ = std::make_shared<phone::View>(phone::Rect(10, 10, 11, 11));
    ViewHelper::setCornerRadius(*imageView_, 5.5);
    addSubview(imageView_);
    dateLabel_ = std::make_shared<phone::Label>(phone::Rect(30, 8, 60, 16));
    dateLabel_->setTextColor(ColorHelper::colorWithHexString("#48484d"));
    addSubview(dateLabel_);
    weekLabel_ = std::make_shared<phone::Label>(phone::Rect(90, 8, 60, 16));
    weekLabel_->setFont(phone::Font::systemFont(12));
    weekLabel_->setTextColor(ColorHelper::colorWithHexString("#9fa3aa"));
    addSubview(weekLabel_);
    // Gives the marker its first colour, so it must follow the marker's creation.
    setIsSpecial(false);
    awakeFromNib();
}

void ZRRunRecordHeaderView::awakeFromNib() {
    dateLabel_->setFont(FontHelper::customFontOfSize(12));
    const double w = bounds().width(), h = bounds().height();
    whiteView_ = std::make_shared<phone::View>(phone::Rect(0, 0, w, h - 6));
    whiteView_->setBackgroundColor(phone::Color::white());
    insertSubviewAtIndex(whiteView_, 0);
    // The timeline runs on below the header into the day's rows.
    lineView_ = std::make_shared<phone::View>(phone::Rect(15, 33, 1, h - 6));
    lineView_->setBackgroundColor(ColorHelper::colorWithHexString("#e8e8e8"));
    // With a height of 32 the backing is 26 tall and the line runs from 33 to 59, wholly outside
    // its parent: it shows only while neither view clips its subviews.
    whiteView_->addSubview(lineView_);
}

void ZRRunRecordHeaderView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    whiteView_->setFrame(phone::Rect(0, 0, w, h - 6));
    lineView_->setFrame(phone::Rect(15, 33, 1, h - 6));
}

std::string ZRRunRecordHeaderView::dayText(const std::string& day) {
    if (day.size() < 10) return day;
    std::string md = day.substr(5, 5);  // "MM-dd"
    // The dash is replaced while the month still has two digits, since dropping the zero first
    // would move it: "05-03", "05月03", "5月03". The day keeps its zero.
    md.replace(2, 1, "月");
    if (md[0] == '0') md.erase(0, 1);
    return md + "日";
}

void ZRRunRecordHeaderView::setRunningResult(std::shared_ptr<ZRRunningResult> result) {
    runningResult_ = std::move(result);
    if (!runningResult_) return;
    auto& helper = ZRDateHelper::sharedHelper();
    // The stored end is in milliseconds. A run that passes midnight is dated by the day it ended.
    const phone::Date end(runningResult_->endTime / 1000);
    dateLabel_->setText(dayText(helper.dayStringWithDate(end)));
    weekLabel_->setText(helper.weekdayStringFromDate(end));
}

void ZRRunRecordHeaderView::setIsSpecial(bool special) {
    isSpecial_ = special;
    imageView_->setBackgroundColor(ColorHelper::colorWithHexString(special ? "#ff6440" : "#d6d6d6"));
}
