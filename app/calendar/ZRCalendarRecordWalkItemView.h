#pragma once
// The tile of the walking card: the day's steps, a "5fdcc9" bar of steps over the target, and
// the completed picture once the target is reached. Step changes posted by the walk service
// update it while it is shown.
#include "app/calendar/ZRCalendarRecordItemView.h"

class ZRCalendarRecordWalkItemView : public ZRCalendarRecordItemView {
public:
    ZRCalendarRecordWalkItemView();
    void setRecordItem(const ZRCalendarRecordItemPtr& item) override;
    void updateWalkProgress();
};
