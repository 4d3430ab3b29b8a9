#pragma once
// The tip card of a weigh-in: the weight, its BMI and verdict (or that the target was reached
// today), a button to the weight curve and "我知道了". A tap outside the buttons closes it.
#include <functional>
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

class ZRWeightResult;

class ZRIndexPageWeightCardTipsView : public phone::Control {
public:
    explicit ZRIndexPageWeightCardTipsView(std::shared_ptr<ZRWeightResult> weightResult);

    const std::shared_ptr<ZRWeightResult>& weightResult() const { return weightResult_; }
    // Runs after the card has closed through "查看体重曲线".
    std::function<void()> goToStatisticalPageBlock;

    const std::shared_ptr<phone::View>& container() const { return container_; }
    const std::shared_ptr<phone::Label>& weightLabel() const { return weightLabel_; }
    const std::shared_ptr<phone::Label>& bmiLabel() const { return bmiLabel_; }
    const std::shared_ptr<phone::Button>& curveButton() const { return curveButton_; }
    const std::shared_ptr<phone::Button>& okButton() const { return okButton_; }
    // "BMI=%0.1f,%@", or the reached-today form for a result at its target.
    static std::string bmiText(const ZRWeightResult& result);

    void show();
    void hide();
    void goToStatistial();

private:
    void close(std::function<void()> then);
    std::shared_ptr<ZRWeightResult> weightResult_;
    std::shared_ptr<phone::View> container_;
    std::shared_ptr<phone::Label> weightLabel_, bmiLabel_;
    std::shared_ptr<phone::Button> curveButton_, okButton_;
};
