#pragma once
// The tile of an ordinary catalogue card's check-in: the value with its unit, a full
// "5fc6dc" bar, and the retry button of a failed upload (retried through the card service).
#include "app/calendar/ZRCalendarRecordItemView.h"
#include <memory>

#include "phone/foundation/NotificationCenter.h"

class ZRCardResult;

class ZRCalendarRecordNormalItemView : public ZRCalendarRecordItemView {
public:
    ZRCalendarRecordNormalItemView();
    void setRecordItem(const ZRCalendarRecordItemPtr& item) override;
    void refreshButtonClick() override;
    // ZRCardResultRetryUploadFinishNotification: only this tile's result counts.
    void retryUploadFinish(const std::shared_ptr<ZRCardResult>& result);
};
