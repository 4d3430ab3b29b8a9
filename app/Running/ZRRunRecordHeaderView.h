#pragma once
// The day header of the run records list (32 points): the day of the group's newest run
// ("5月03日") and its weekday on the list's timeline, whose marker is orange for the newest day.
#include <memory>

#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningResult;

class ZRRunRecordHeaderView : public phone::View {
public:
    static constexpr const char* kReuseIdentifier = "ZRRunRecordHeaderView";
    static constexpr double kHeight = 32;

    explicit ZRRunRecordHeaderView(const phone::Rect& frame = phone::Rect(0, 0, 375, kHeight));

    bool isSpecial() const { return isSpecial_; }
    void setIsSpecial(bool special);
    const std::shared_ptr<ZRRunningResult>& runningResult() const { return runningResult_; }
    void setRunningResult(std::shared_ptr<ZRRunningResult> result);
    // "5月03日" of a day string "2016-05-03".
    static std::string dayText(const std::string& dayString);

    phone::Label* dateLabel() const { return dateLabel_.get(); }
    phone::Label* weekLabel() const { return weekLabel_.get(); }
    phone::View* imageView() const { return imageView_.get(); }
    void layoutSubviews() override;

private:
    void awakeFromNib();

    bool isSpecial_ = false;
    std::shared_ptr<ZRRunningResult> runningResult_;
    std::shared_ptr<phone::View> whiteView_, lineView_, imageView_;
    std::shared_ptr<phone::Label> dateLabel_, weekLabel_;
};
