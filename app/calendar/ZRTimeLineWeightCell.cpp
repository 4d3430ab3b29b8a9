/*
 * Adds the time views once, at construction, then refills the row for each item: without a card,
 * name and unit are empty, and a missing weight result shows as 0.0.
 */
#include "app/calendar/ZRTimeLineWeightCell.h"

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWeightResult.h"
#include "app/Category/ZRTextFormat.h"

ZRTimeLineWeightCell::ZRTimeLineWeightCell(const std::string& identifier) : ZRTimeLineCell(identifier) { addTimeViews(); }

void ZRTimeLineWeightCell::setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) {
    ZRTimeLineCell::setTimelineItem(item);
    const auto& card = item ? item->card : nullptr;
    const double kg = card && card->weightResult ? card->weightResult->currentValue : 0;
    fill(card ? card->name : "", zrTextFormat("%.1f", kg), card ? card->unit : "", 30);
}
