#pragma once
// A row of round choices: six items ("2".."7", the days per week) choose one; any other count
// (the weekdays "一".."日") choose several. Each tap posts what was chosen and that the target
// changed, for the target editor.
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/View.h"

class ZRSelectedItem;

class ZRSegmentView : public phone::View {
public:
    static constexpr const char* kReturnDayNumNotification = "ZRSettingTargetCardReturnDayNum";
    static constexpr const char* kReturnWeekArrNotification = "ZRSettingTargetCardReturnWeekArr";
    static constexpr const char* kIsChangeNotification = "ZRSettingTargetCardIsChange";

    explicit ZRSegmentView(const phone::Rect& frame);

    void setItemNames(const std::vector<std::string>& names);
    const std::vector<std::string>& itemNames() const { return itemNames_; }
    const std::vector<std::shared_ptr<ZRSelectedItem>>& items() const { return items_; }
    bool isSingleChoice() const { return itemNames_.size() == 6; }

    // Single choice: selects the item of that title and no other (none for an unknown title).
    void setCardDays(const std::string& days);
    const std::string& cardDays() const { return cardDays_; }
    // Several choices: exactly the items whose tag is in the list; the list becomes the choice.
    void setWeekdays(const std::vector<std::string>& tags);
    const std::vector<std::string>& weekdays() const { return weekdays_; }

    void setGreyed(bool greyed);
    // Item i of n across a screen `screenWidth` points wide.
    static phone::Rect itemFrame(size_t i, size_t n, double screenWidth);

    void tapItem(ZRSelectedItem& item);

private:
    std::vector<std::string> itemNames_;
    std::vector<std::shared_ptr<ZRSelectedItem>> items_;
    std::string cardDays_;
    std::vector<std::string> weekdays_;
};
