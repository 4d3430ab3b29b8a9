/*
 * Keeps a walking tile's step text, picture and bar in line with the walk result of its card.
 * Binding an item subscribes to step changes and draws once; each later notification with the same
 * result id copies the new figures into the tile's own result and draws again. The subscription
 * ends on rebinding, on leaving the superview and in the destructor, because its handler holds a
 * bare pointer to the tile.
 */
#include "app/calendar/ZRCalendarRecordWalkItemView.h"

#include "app/Category/ColorHelper.h"
#include "app/Services/ZRWalkService.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarRecordWalkItemView::ZRCalendarRecordWalkItemView() {
    progressView_->setBackgroundColor(ColorHelper::colorWithHexString("babdc2"));
    progressView_->setProgressColor(ColorHelper::colorWithHexString("5fdcc9"));
}

ZRCalendarRecordWalkItemView::~ZRCalendarRecordWalkItemView() { stopObservingSteps(); }

void ZRCalendarRecordWalkItemView::setRecordItem(const ZRCalendarRecordItemPtr& item) {
    ZRCalendarRecordItemView::setRecordItem(item);
    observeStepChange();
    updateWalkProgress();
    progressView_->setHidden(false);
}

void ZRCalendarRecordWalkItemView::observeStepChange() {
    // A tile can be bound again to another day, so the earlier subscription goes first; otherwise
    // its handler would stay registered with no token left to remove it.
    stopObservingSteps();
    const auto card = item_ ? item_->card : nullptr;
    if (!card || !card->walkResult) return;
    // Held weakly: the handler does not keep a replaced result alive, and once it is released
    // lock() gives null and the change is ignored.
    std::weak_ptr<ZRWalkResult> shown = card->walkResult;
    // The notification arrives on the main queue; the tile's own copy takes the new steps.
    stepObserver_ = ZRWalkService::kWalkResultStepsDidChangeNotification.observe(
        [this, shown](const std::shared_ptr<ZRWalkResult>& changed) {
            auto mine = shown.lock();
            if (!changed || !mine || changed->resultId != mine->resultId) return;
            mine->currentValue = changed->currentValue;
            mine->storedDistance = changed->storedDistance;
            updateWalkProgress();
        });
}

void ZRCalendarRecordWalkItemView::stopObservingSteps() {
    if (!stepObserver_) return;
    phone::NotificationCenter::defaultCenter().removeObserver(stepObserver_);
    stepObserver_ = {};
}

void ZRCalendarRecordWalkItemView::didMoveToSuperview() {
    ZRCalendarRecordItemView::didMoveToSuperview();
    if (!superview()) stopObservingSteps();
}

void ZRCalendarRecordWalkItemView::updateWalkProgress() {
    const auto card = item_ ? item_->card : nullptr;
    if (!card) return;
    const auto& walk = card->walkResult;
    const int64_t steps = walk ? walk->currentValue : 0;
    resultLabel_->setText(zrTextFormat("%lld步", static_cast<long long>(steps)));
    if (walk && walk->complete()) {
        setPicture("card_icon_walk_complete");
        progressView_->setProgress(1);
    } else {
        setPicture(card->icon);
        const int64_t target = walk ? walk->targetValue : 0;
        // 3000 steps of a 5000 target fill 0.6 of the bar; a target of 0 leaves it empty instead
        // of dividing by zero.
        progressView_->setProgress(target > 0 ? float(steps) / float(target) : 0.0f);
    }
}
