#pragma once
// The tile of a run: the distance in kilometres, an "ff6440" bar ("bf5cdb" indoors) and the
// retry button of a failed upload (retried through the run service).
#include "app/calendar/ZRCalendarRecordItemView.h"
#include <memory>

#include "phone/foundation/NotificationCenter.h"

class ZRRunningResult;

class ZRCalendarRecordRunItemView : public ZRCalendarRecordItemView {
public:
    ZRCalendarRecordRunItemView();
    void setRecordItem(const ZRCalendarRecordItemPtr& item) override;
    void refreshButtonClick() override;
    void retryUploadFinish(const std::shared_ptr<ZRRunningResult>& result);
};
