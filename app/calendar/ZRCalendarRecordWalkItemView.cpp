#include "app/calendar/ZRCalendarRecordWalkItemView.h"

#include "app/Category/ColorHelper.h"
#include "app/cards/ZRWalkResult.h"
#include "app/stats/ZRTextFormat.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarRecordWalkItemView::ZRCalendarRecordWalkItemView() {
    progressView_->setBackgroundColor(ColorHelper::colorWithHexString("babdc2"));
    progressView_->setProgressColor(ColorHelper::colorWithHexString("5fdcc9"));
}

void ZRCalendarRecordWalkItemView::setRecordItem(const ZRCalendarRecordItemPtr& item) {
    ZRCalendarRecordItemView::setRecordItem(item);
    updateWalkProgress();
    progressView_->setHidden(false);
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
        progressView_->setProgress(target > 0 ? float(steps) / float(target) : 0.0f);
    }
}
