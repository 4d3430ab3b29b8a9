#pragma once
// Page 1 of the result screen: the distance, time, pace and calories beside the mascot. Its
// date label stays hidden on screen; the result screen shows it only while it renders the page
// for sharing. Smaller fonts and gaps on screens narrower than 375 points. Main thread only.
#include <memory>

#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningResult;

class ZRRunningResultWithMonkeyView : public phone::View {
public:
    ZRRunningResultWithMonkeyView(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);

    const std::shared_ptr<ZRRunningResult>& runningResult() const { return runningResult_; }
    phone::Label* dateLabel() const { return dateLabel_.get(); }
    phone::Label* distanceLabel() const { return distanceLabel_.get(); }
    phone::View* mascotView() const { return mascot_.get(); }

private:
    void setUpSubViews();
    std::shared_ptr<ZRRunningResult> runningResult_;
    std::shared_ptr<phone::Label> dateLabel_, distanceLabel_;
    std::shared_ptr<phone::View> mascot_;
};
