/*
 * Shows a run's distance and lets its upload be repeated. The flow matches the normal tile's, but
 * goes through the run service: a tap starts the spin and the upload, and the notification ends
 * it. On a matching answer the card takes over the returned result, so later checks read the new
 * status.
 */
#include "app/calendar/ZRCalendarRecordRunItemView.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRUploadStatus.h"
#include "app/Services/ZRRunService.h"
#include "app/Records/ZRRunningResult.h"
#include "phone/foundation/DispatchQueue.h"
#include "phone/foundation/NotificationCenter.h"
#include "app/Category/ZRTextFormat.h"

ZRCalendarRecordRunItemView::ZRCalendarRecordRunItemView() {
    progressView_->setBackgroundColor(ColorHelper::colorWithHexString("babdc2"));
    progressView_->setProgressColor(ColorHelper::colorWithHexString("ff6440"));
    ZRRunService::kRetryUploadFinishNotification.observe(
        [this](const std::shared_ptr<ZRRunningResult>& result) { retryUploadFinish(result); }, nullptr, this);
}

void ZRCalendarRecordRunItemView::setRecordItem(const ZRCalendarRecordItemPtr& item) {
    ZRCalendarRecordItemView::setRecordItem(item);
    const auto& card = item ? item->card : nullptr;
    if (!card) return;
    const auto& run = card->runResult;
    // This follows the base call, so an indoor result has the last word on the bar colour.
    if (run && run->type == ZRRunningResult::kIndoor) progressView_->setProgressColor(ColorHelper::colorWithHexString("bf5cdb"));
    // A card without a run still gets a text, "0.00公里"; a distance of 5.256 reads "5.26公里".
    resultLabel_->setText(zrTextFormat("%.2f公里", run ? run->distance : 0.0));
    if (card->type == ZRCalendarCard::ZRCalendarCardTypePunch) {
        const int64_t status = run ? run->uploadStatus : ZRUploadStatus::kNone;
        showRetryForStatus(status);
        // showRetryForStatus never ends a spin, so a tile that was uploading before needs this to
        // show a still button after a failure.
        if (status == ZRUploadStatus::kFailed) stopRefreshAnimation();
    }
}

void ZRCalendarRecordRunItemView::refreshButtonClick() {
    const auto card = item_ ? item_->card : nullptr;
    if (!card || !card->runResult || card->runResult->uploadStatus == ZRUploadStatus::kUploading) return;
    performRefreshAnimation();
    ZRRunService::sharedService().uploadRunResultWithCard(card);
    raise(ZRCalendarRecordEvent::kItemRetryUpload);
}

void ZRCalendarRecordRunItemView::retryUploadFinish(const std::shared_ptr<ZRRunningResult>& result) {
    const auto card = item_ ? item_->card : nullptr;
    if (!result || !card || !card->runResult || result->resultId != card->runResult->resultId) return;
    // The replacement comes before the status check, so success and failure both reach the card.
    card->runResult = result;
    stopRefreshAnimation();
    if (result->uploadStatus == ZRUploadStatus::kUploaded) {
        if (retryButton_) retryButton_->setHidden(true);
        return;
    }
    if (retryButton_) retryButton_->setHidden(false);
    // The pointer is passed as the base type, the same as in the normal tile, so one handler can
    // read it from either.
    raise(ZRCalendarRecordEvent::kItemRetryUploadFail, {{"itemView", static_cast<ZRCalendarRecordItemView*>(this)}});
}
