#pragma once
// The value entry for a weekly target's or a to-do's card from the details screen: the value
// entry panel standing alone over the key window, with its own blurred backdrop, no grid to
// fly from and no free slot to fly to. It posts kZRAddCanlendarCardNotification as well.
#include <memory>

#include "app/cards/ZRPunchCardDetailView.h"

namespace phone {
class VisualEffectView;
}

class ZRPunchTargetCardDetailView : public ZRPunchCardDetailView {
public:
    // The main screen's bounds; made with std::make_shared.
    explicit ZRPunchTargetCardDetailView(const phone::Rect& frame);

    // Stores the card and shows it on the panel's own enlarged item.
    void setCard(std::shared_ptr<ZRCalendarCard> card);

    void startAnimation() override;
    void back() override;
    void punch() override;

    phone::VisualEffectView* backdrop() const { return backdrop_.get(); }

private:
    std::shared_ptr<phone::VisualEffectView> backdrop_;
};
