#pragma once
// One run in the run records list (51 points): its distance, its duration split into hours,
// minutes and seconds, and its pace, on the list's timeline. Two highlight views (moreView for
// the row, moreView2 for the row above's tap) flash when the list opens a run.
#include <memory>

#include "phone/ui/Label.h"
#include "phone/ui/TableViewCell.h"

class ZRRunningResult;

class ZRRunRecordCell : public phone::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZRRunRecordCell";
    static constexpr double kHeight = 51;
    // The layout's constants: the duration's left edge and the pace's right margin (smaller on
    // screens narrower than 375 points).
    static constexpr double kFirstConstant = 150, kSecondConstant = 45;
    static constexpr double kSmallFirstConstant = 125, kSmallSecondConstant = 35;

    explicit ZRRunRecordCell(std::string reuseIdentifier = kReuseIdentifier);

    bool isSpecial() const { return isSpecial_; }
    void setIsSpecial(bool special);
    const std::shared_ptr<ZRRunningResult>& runningResult() const { return runningResult_; }
    void setRunningResult(std::shared_ptr<ZRRunningResult> result);

    phone::View* moreView() const { return moreView_.get(); }
    phone::View* moreView2() const { return moreView2_.get(); }
    phone::Label* distanceLabel() const { return distanceLabel_.get(); }
    phone::Label* hourLabel() const { return hourLabel_.get(); }
    phone::Label* minLabel() const { return minLabel_.get(); }
    phone::Label* secLabel() const { return secLabel_.get(); }
    phone::Label* speedLabel() const { return speedLabel_.get(); }
    double firstCon() const { return firstCon_; }
    double secondCon() const { return secondCon_; }
    double distanceLabelWCon() const { return distanceLabelWCon_; }

    void layoutSubviews() override;

private:
    void awakeFromNib();

    bool isSpecial_ = false;
    std::shared_ptr<ZRRunningResult> runningResult_;
    std::shared_ptr<phone::View> moreView_, moreView2_, timeline_;
    std::shared_ptr<phone::Label> distanceLabel_, kmUnit_, hourLabel_, minLabel_, secLabel_, colon1_, colon2_, speedLabel_;
    double firstCon_ = kFirstConstant, secondCon_ = kSecondConstant, distanceLabelWCon_ = 40;
};
