/*
 * Builds a row of ZRSelectedItem buttons and keeps the choice in step with their look. The number
 * of names picks the mode: with six the choice is a title in cardDays_, otherwise a list of tags
 * in weekdays_. setItemNames comes first, since it makes the items that the setters mark. Only
 * tapItem posts notifications, so choices set from code are not reported as changes.
 */
#include "app/cards/ZRSegmentView.h"

#include <algorithm>

#include "app/cards/ZRSelectedItem.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Screen.h"

ZRSegmentView::ZRSegmentView(const phone::Rect& frame) : phone::View(frame) { setBackgroundColor(phone::Color::clear()); }

phone::Rect ZRSegmentView::itemFrame(size_t i, size_t n, double screenWidth) {
    // On a screen 392 points wide w is (392 - 112) / 7 = 40. Seven items with gaps of 12 end at
    // 372, and six with gaps of 22.4 end there as well.
    const double w = (screenWidth - 40 - 72) / 7;
    const double gap = n == 6 ? (screenWidth - 40 - 6 * w) / 5 : 12;
    return {20 + double(i) * (w + gap), 0, w, w};
}

void ZRSegmentView::setItemNames(const std::vector<std::string>& names) {
    for (auto& item : items_) item->removeFromSuperview();
    items_.clear();
    itemNames_ = names;
    weekdays_.clear();
    cardDays_.clear();
    const double screen = phone::Screen::main().bounds().width();
    for (size_t i = 0; i < names.size(); ++i) {
        auto item = std::make_shared<ZRSelectedItem>(itemFrame(i, names.size(), screen));
        item->setTitle(names[i]);
        // Tags start at 1, so with the weekday names "一" is "1" and "日" is "7".
        item->setTag(int(i + 1));
        item->addAction(phone::ControlEventTouchUpInside,
                        [this](phone::Control& c) { tapItem(static_cast<ZRSelectedItem&>(c)); });
        addSubview(item);
        items_.push_back(item);
    }
    if (isSingleChoice()) {
        // The default is the third title, "4" for the names "2" to "7"; the other mode starts with
        // tags "1" to "5".
        setCardDays(names[2]);
    } else {
        std::vector<std::string> first;
        for (size_t i = 0; i < names.size() && i < 5; ++i) first.push_back(std::to_string(i + 1));
        setWeekdays(first);
    }
}

void ZRSegmentView::setCardDays(const std::string& days) {
    cardDays_ = days;
    for (auto& item : items_) item->setIsSelected(item->titleForState(phone::ControlStateNormal) == days);
}

void ZRSegmentView::setWeekdays(const std::vector<std::string>& tags) {
    weekdays_ = tags;
    for (auto& item : items_)
        item->setIsSelected(std::find(tags.begin(), tags.end(), std::to_string(item->tag())) != tags.end());
}

void ZRSegmentView::setGreyed(bool greyed) {
    setUserInteractionEnabled(!greyed);
    for (auto& item : items_) item->setGreyed(greyed);
}

void ZRSegmentView::tapItem(ZRSelectedItem& item) {
    auto& nc = phone::NotificationCenter::defaultCenter();
    if (isSingleChoice()) {
        const std::string title = item.titleForState(phone::ControlStateNormal).value_or("");
        setCardDays(title);
        nc.post(kReturnDayNumNotification, title);
    } else {
        const std::string tag = std::to_string(item.tag());
        auto at = std::find(weekdays_.begin(), weekdays_.end(), tag);
        if (item.isSelected()) {
            if (at != weekdays_.end()) weekdays_.erase(at);
            item.setIsSelected(false);
        } else {
            // A new tag goes to the end, so the list is in tap order: switching "3" off and on
            // turns 1,2,3,4,5 into 1,2,4,5,3.
            weekdays_.push_back(tag);
            item.setIsSelected(true);
        }
        nc.post(kReturnWeekArrNotification, weekdays_);
    }
    nc.post(kIsChangeNotification);
}
