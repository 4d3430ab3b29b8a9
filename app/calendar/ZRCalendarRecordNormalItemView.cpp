/*
 * Shows a card's value and lets a check-in be uploaded again. setRecordItem fills the text and
 * sets the retry button from the result's status; refreshButtonClick starts the upload through the
 * card service, and the outcome comes back as a notification handled by retryUploadFinish. The
 * tile's current item links the two steps, so an answer for another result is ignored.
 */
#include "app/calendar/ZRCalendarRecordNormalItemView.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCardResult.h"
#include "phone/foundation/NotificationCenter.h"
#include "app/Category/ZRTextFormat.h"

ZRCalendarRecordNormalItemView::ZRCalendarRecordNormalItemView() {
    progressView_->setBackgroundColor(ColorHelper::colorWithHexString("babdc2"));
    progressView_->setProgressColor(ColorHelper::colorWithHexString("5fc6dc"));
    ZRCardService::kRetryUploadFinishNotification.observe(
        [this](const std::shared_ptr<ZRCardResult>& result) { retryUploadFinish(result); }, nullptr, this);
}

void ZRCalendarRecordNormalItemView::setRecordItem(const ZRCalendarRecordItemPtr& item) {
    ZRCalendarRecordItemView::setRecordItem(item);
    const auto& card = item ? item->card : nullptr;
    if (!card) return;
    const auto& result = card->cardResult;
    // A missing result or a value of 0 leaves the label blank. The value is rounded to a whole
    // number, so 2.6 with unit "km" reads "3km".
    resultLabel_->setText(result && result->value > 0 ? zrTextFormat("%.0f%s", result->value, card->unit.c_str()) : "");
    if (card->type == ZRCalendarCard::ZRCalendarCardTypePunch) showRetryForStatus(result ? result->uploadStatus : ZRUploadStatus::kNone);
}

void ZRCalendarRecordNormalItemView::refreshButtonClick() {
    const auto card = item_ ? item_->card : nullptr;
    // The upload needs an existing result to send, and one already uploading must not be sent
    // twice.
    if (!card || !card->cardResult || card->cardResult->uploadStatus == ZRUploadStatus::kUploading) return;
    performRefreshAnimation();
    phone::Json params = {{"card_id", card->cardId},   {"result", card->cardResult->value}, {"plan_result", 0},
                          {"kcal", 0},                 {"duration", 0},                    {"start_date", card->date},
                          {"end_date", card->date}};
    ZRCardService::sharedService().uploadCardResultWithCard(card, params);
    raise(ZRCalendarRecordEvent::kItemRetryUpload);
}

void ZRCalendarRecordNormalItemView::retryUploadFinish(const std::shared_ptr<ZRCardResult>& result) {
    const auto card = item_ ? item_->card : nullptr;
    // Each tile of this class observes the same notification, so the result id decides whether the
    // answer belongs here.
    if (!result || !card || !card->cardResult || result->resultId != card->cardResult->resultId) return;
    stopRefreshAnimation();
    if (result->uploadStatus == ZRUploadStatus::kUploaded) {
        if (retryButton_) retryButton_->setHidden(true);
        return;
    }
    // A failure is reported only while the retry button is visible; with it hidden, neither the
    // message nor the event is sent.
    if (retryButton_ && !retryButton_->isHidden()) {
        ZRHUD::showWithStatus("服务器开了个小差, 晚点再试吧~");
        retryButton_->setHidden(false);
        raise(ZRCalendarRecordEvent::kItemRetryUploadFail, {{"itemView", static_cast<ZRCalendarRecordItemView*>(this)}});
    }
}
