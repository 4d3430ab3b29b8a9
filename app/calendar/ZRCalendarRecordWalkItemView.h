#pragma once
// The tile of the walking card: the day's steps, a "5fdcc9" bar of steps over the target, and
// the completed picture once the target is reached. Step changes posted by the walk service
// update it while it is shown.
#include "app/calendar/ZRCalendarRecordItemView.h"
#include "phone/foundation/NotificationCenter.h"

class ZRCalendarRecordWalkItemView : public ZRCalendarRecordItemView {
public:
    ZRCalendarRecordWalkItemView();
    ~ZRCalendarRecordWalkItemView() override;
    void setRecordItem(const ZRCalendarRecordItemPtr& item) override;
    // Follows the steps of the shown day's walk result until the tile leaves its superview.
    void observeStepChange();
    void updateWalkProgress();
    void didMoveToSuperview() override;

private:
    void stopObservingSteps();
    phone::ObserverToken stepObserver_;
};
