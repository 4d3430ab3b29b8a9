#pragma once
// The large run clock with distance and pace below it. It only displays what the run screen
// hands it: the distance ends 45 points left of the divider and the pace starts 45 points right
// of it, each with its unit centred under it. Main thread only.
#include <memory>
#include <string>

#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningMiddleView : public phone::View {
public:
    explicit ZRRunningMiddleView(const phone::Rect& frame);

    void updateUIByHour(const std::string& hour, const std::string& minute, const std::string& second);
    // Resizes the distance and pace labels to their texts.
    void updateUIByDistance(const std::string& distance, const std::string& speed);

    phone::Label* hourLabel() const { return hourLabel_.get(); }
    phone::Label* minuteLabel() const { return minuteLabel_.get(); }
    phone::Label* secondLabel() const { return secondLabel_.get(); }
    phone::Label* distanceLabel() const { return distanceLabel_.get(); }
    phone::Label* distanceUnitLabel() const { return distanceUnitLabel_.get(); }
    phone::Label* speedLabel() const { return speedLabel_.get(); }
    phone::Label* speedUnitLabel() const { return speedUnitLabel_.get(); }

private:
    void setUpSubviews();
    std::shared_ptr<phone::Label> label(const phone::Rect& frame, double fontSize, bool dim);
    std::shared_ptr<phone::View> colon(double x);

    std::shared_ptr<phone::Label> hourLabel_, minuteLabel_, secondLabel_, timeUnitLabel_;
    std::shared_ptr<phone::Label> distanceLabel_, distanceUnitLabel_, speedLabel_, speedUnitLabel_;
};
