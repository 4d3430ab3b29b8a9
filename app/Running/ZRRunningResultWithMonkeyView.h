#pragma once
// Page 1 of the result screen: the distance, time, pace and calories beside the mascot. Its
// date label stays hidden on screen; the result screen shows it only while it renders the page
// for sharing. Smaller fonts and gaps on screens narrower than 375 points. Main thread only.
#include <memory>

#include "phone/ui/ImageView.h"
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
    phone::ImageView* backdropView() const { return backdrop_.get(); }
    // The backdrop picture (2.3 MB) is held only while the page is in view: the result screen
    // starts on its first page. Empty until shown.
    void setPicturesShown(bool shown);

private:
    void setUpSubViews();
    std::shared_ptr<ZRRunningResult> runningResult_;
    std::shared_ptr<phone::Label> dateLabel_, distanceLabel_;
    std::shared_ptr<phone::View> mascot_;
    std::shared_ptr<phone::ImageView> backdrop_;
};
