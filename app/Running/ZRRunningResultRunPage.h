#pragma once
// What the two run pages of the result screen share (the outdoor page with its route map, the
// indoor page with its speed curve): the city-skin header, the main panel with its strip of
// pace, duration and calories, the distance block with its screen place (A) and share-picture
// place (B), and the date-and-kind badge. Built once from the result. Main thread only.
#include <memory>
#include <string>

#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningResult;

class ZRRunningResultRunPage : public phone::View {
public:
    static constexpr double kHeaderHeight = 136;

    const std::shared_ptr<ZRRunningResult>& runningResult() const { return runningResult_; }
    phone::View* kmView() const { return kmView_.get(); }
    phone::Rect kmFrameA() const { return kmFrameA_; }
    phone::Rect kmFrameB() const { return kmFrameB_; }
    virtual void setFrameA();
    virtual void setFrameB();
    // The main panel's frame for a page of this size.
    static phone::Rect panelFrame(const phone::Rect& pageBounds);
    // The texts the pages and the share data show.
    static std::string distanceText(const ZRRunningResult& r);  // "%.2f"
    static std::string durationText(const ZRRunningResult& r);  // hh:mm:ss, fraction dropped
    static std::string calorieText(const ZRRunningResult& r);   // "%.0f"
    static std::string dateText(const ZRRunningResult& r);      // "MM月dd日 HH:mm"

    phone::Label* paceLabel() const { return paceLabel_.get(); }
    phone::Label* durationLabel() const { return durationLabel_.get(); }
    phone::Label* calorieLabel() const { return calorieLabel_.get(); }
    phone::Label* distanceLabel() const { return distanceLabel_.get(); }
    phone::Label* kindLabel() const { return kindLabel_.get(); }
    phone::View* timeIcon() const { return timeIcon_.get(); }

protected:
    ZRRunningResultRunPage(const phone::Rect& frame, std::shared_ptr<ZRRunningResult> result);
    // Builds the page around `panel` (already framed at panelFrame): the kind pill's text and
    // colour differ between the twins.
    void setUpSubViews(const std::shared_ptr<phone::View>& panel, const std::string& kind, const std::string& kindColour);

    std::shared_ptr<ZRRunningResult> runningResult_;
    std::shared_ptr<phone::View> kmView_;
    phone::Rect kmFrameA_, kmFrameB_;

private:
    std::shared_ptr<phone::Label> paceLabel_, durationLabel_, calorieLabel_, distanceLabel_, kindLabel_;
    std::shared_ptr<phone::View> timeIcon_;
};
