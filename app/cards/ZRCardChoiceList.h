#pragma once
// What the two card choosers of a new weekly target (type 0) or a new to-do entry of a day
// (type 1) share, the common-card list and the card search: the table of card rows, its section
// header, the rows' target or to-do look, and the editor a chosen card opens, refused with an
// alert when the card is already used for that purpose. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "phone/foundation/Date.h"
#include "phone/ui/TableView.h"

class ZRCalendarCard;
class ZRCardTableViewCell;
namespace phone {
class NavigationController;
}

struct ZRCardChoiceList {
    // The light-grey table of ZRCardTableViewCell rows at the frame.
    static std::shared_ptr<phone::TableView> makeTable(const phone::Rect& frame);
    // The white 50-point header with the grey title at x and a line along its foot.
    static phone::ViewPtr sectionHeader(double width, const std::string& title, double titleX);
    // A target row for type 0, a to-do row of the day for type 1.
    static void fillCell(ZRCardTableViewCell& cell, const std::shared_ptr<ZRCalendarCard>& card, uint64_t type,
                         const phone::Date& scheduleDate);
    // Pushes the target editor (type 0) or the to-do editor (type 1) for the card unless the card
    // is a target already / a to-do of that day already. `fromSearch` tells the editor that the
    // search chose it.
    static void openEditor(phone::NavigationController* nav, const std::shared_ptr<ZRCalendarCard>& card, uint64_t type,
                           const phone::Date& scheduleDate, bool fromSearch);
};
