/*
 * Reads the steps from the walk result of the item's card; without an item, card or walk result
 * the row shows 0 instead of failing.
 */
#include "app/calendar/ZRTimeLineWalkCell.h"

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRWalkResult.h"
#include "app/Category/ZRTextFormat.h"

ZRTimeLineWalkCell::ZRTimeLineWalkCell(const std::string& identifier) : ZRTimeLineCell(identifier) {}

void ZRTimeLineWalkCell::setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) {
    ZRTimeLineCell::setTimelineItem(item);
    const auto walk = item && item->card ? item->card->walkResult : nullptr;
    fill("走路", zrTextFormat("%lld", static_cast<long long>(walk ? walk->currentValue : 0)), "步", 12);
}
