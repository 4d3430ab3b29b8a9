#pragma once
// The beautify screen's smoothing-and-whitening panel: a whitening slider that reports once per
// release inside it (ZRBeautifyGrindingWhiteEvent, "degree" = its value from 0 to 1), and five
// smoothing buttons "0" to "4", one selected, that report a newly chosen level
// (ZRBeautifyGrindingDegreeEvent, "degree" = 5 for "0" down to 1 for "4", the strongest).
#include <memory>
#include <vector>

#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/Slider.h"
#include "phone/ui/View.h"

inline constexpr const char* ZRBeautifyGrindingDegreeEvent = "ZRBeautifyGrindingDegreeEvent";
inline constexpr const char* ZRBeautifyGrindingWhiteEvent = "ZRBeautifyGrindingWhiteEvent";
// Their payloads' "degree": the smoothing level, the whitening slider's value.
inline constexpr phone::UserInfoKey<int64_t> ZRBeautifyGrindingDegreeKey{"degree"};
inline constexpr phone::UserInfoKey<double> ZRBeautifyGrindingWhiteKey{"degree"};

class ZRGrindingOperationView : public phone::View {
public:
    explicit ZRGrindingOperationView(const phone::Rect& frame);

    void sliderDidChange(phone::Slider& slider);
    void btnClick(phone::Button& button);

    int64_t lastClickBtnTag() const { return lastClickBtnTag_; }
    phone::Slider* slider() const { return slider_.get(); }
    phone::Button* button(int i) const { return buttons_.at(static_cast<size_t>(i)).get(); }
    phone::Label* whiteLabel() const { return whiteLabel_.get(); }
    phone::Label* grindingLabel() const { return grindingLabel_.get(); }

private:
    void setUpSubviews();
    void paintButton(phone::Button& b, bool selected);
    int64_t lastClickBtnTag_ = 1000;
    std::shared_ptr<phone::Slider> slider_;
    std::shared_ptr<phone::Label> whiteLabel_, grindingLabel_;
    std::vector<std::shared_ptr<phone::Button>> buttons_;
};
