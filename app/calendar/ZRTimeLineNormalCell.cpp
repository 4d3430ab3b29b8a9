/*
 * Lets the base row apply the item, then fills in the card's name, value and unit.
 */
#include "app/calendar/ZRTimeLineNormalCell.h"

#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardResult.h"
#include "app/Category/ZRTextFormat.h"

ZRTimeLineNormalCell::ZRTimeLineNormalCell(const std::string& identifier) : ZRTimeLineCell(identifier) { addTimeViews(); }

void ZRTimeLineNormalCell::setTimelineItem(const std::shared_ptr<ZRTimeLineItem>& item) {
    ZRTimeLineCell::setTimelineItem(item);
    const auto& card = item ? item->card : nullptr;
    // A missing card, a missing result and a value of 0 are treated alike: value is false and both
    // labels hide.
    const bool value = card && card->cardResult && card->cardResult->value > 0;
    fill(card ? card->name : "", value ? zrTextFormat("%.0f", card->cardResult->value) : "", card ? card->unit : "", 30);
    resultLabel_->setHidden(!value);
    unitLabel_->setHidden(!value);
}
