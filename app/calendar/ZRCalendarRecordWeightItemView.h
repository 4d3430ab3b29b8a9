#pragma once
// The tile of a weight entry: the weight with one decimal and a "fedc32" bar.
#include "app/calendar/ZRCalendarRecordItemView.h"

class ZRCalendarRecordWeightItemView : public ZRCalendarRecordItemView {
public:
    ZRCalendarRecordWeightItemView();
    void setRecordItem(const ZRCalendarRecordItemPtr& item) override;
};
