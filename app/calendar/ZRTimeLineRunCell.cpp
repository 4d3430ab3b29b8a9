/*
 * Lets the base row apply the item, then fills in the run's name and distance.
 */
#include "app/calendar/ZRTimeLineRunCell.h"

#include "app/Records/ZRRunningResult.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Category/ZRTextFormat.h"

ZRTimeLineRunCell::ZRTimeLineRunCell(const std::string& identifier) : ZRTimeLineCell(identifier) { addTimeViews(); }

void ZRTimeLineRunCell::setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) {
    ZRTimeLineCell::setTimelineItem(item);
    const auto& card = item ? item->card : nullptr;
    // A card without a run result shows 0.00; a distance of 5.256 shows 5.26.
    const double km = card && card->runResult ? card->runResult->distance : 0;
    fill(card ? card->name : "", zrTextFormat("%.2f", km), "公里", 25);
}
