#pragma once
// The card of a weekly target's entry on the details screen: the name, the week's progress
// ring and the buttons to change the target and to punch.
#include <functional>
#include <memory>

#include "phone/ui/View.h"

class ZRCalendarCard;
class ZRCardTarget;
class ZRTargetCardWindowOperationView;
class ZRTargetCardWindowProgressView;
namespace phone {
class Label;
}

class ZRTargetCardWindowView : public phone::View {
public:
    ZRTargetCardWindowView(const phone::Rect& frame, std::shared_ptr<ZRCalendarCard> calendarCard);

    std::function<void()> modifyTargetCard;
    std::function<void()> punchTargetCardBlock;

    // A changed target: done stays the entry's week count, the target its days per week.
    void updateUI(const std::shared_ptr<ZRCardTarget>& target);

    const std::shared_ptr<ZRCalendarCard>& calendarCard() const { return calendarCard_; }
    ZRTargetCardWindowProgressView* progressView() const { return progress_.get(); }
    ZRTargetCardWindowOperationView* operationView() const { return operation_.get(); }

private:
    std::shared_ptr<ZRCalendarCard> calendarCard_;
    std::shared_ptr<phone::Label> title_;
    std::shared_ptr<ZRTargetCardWindowProgressView> progress_;
    std::shared_ptr<ZRTargetCardWindowOperationView> operation_;
};
