/*
 * Fills a record tile with the weight of its card and gives its bar a grey ground and a yellow
 * fill.
 */
#include "app/calendar/ZRCalendarRecordWeightItemView.h"

#include "app/Category/ColorHelper.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Category/ZRTextFormat.h"

ZRCalendarRecordWeightItemView::ZRCalendarRecordWeightItemView() {
    progressView_->setBackgroundColor(ColorHelper::colorWithHexString("babdc2"));
    progressView_->setProgressColor(ColorHelper::colorWithHexString("fedc32"));
}

void ZRCalendarRecordWeightItemView::setRecordItem(const ZRCalendarRecordItemPtr& item) {
    ZRCalendarRecordItemView::setRecordItem(item);
    const auto card = item ? item->card : nullptr;
    if (!card) return;
    // The format rounds to one decimal, so 72.46 reads "72.5kg"; a card without a weight result
    // reads "0.0kg".
    resultLabel_->setText(zrTextFormat("%.1fkg", card->weightResult ? card->weightResult->currentValue : 0.0));
}
