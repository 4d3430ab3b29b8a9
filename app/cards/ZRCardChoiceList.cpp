/*
 * Supplies the shared pieces of the card choosers: the table and header they show, the filling of
 * a row, and the step from a chosen card to its editor. Nothing is kept between calls, so type and
 * day are passed in each time. Before an editor opens, ZRCardService is asked for the cards
 * already in use.
 */
#include "app/cards/ZRCardChoiceList.h"

#include "app/Foundation/ZRAlertView.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/cards/ZRCardTableViewCell.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/cards/ZRScreenCard.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"

std::shared_ptr<phone::TableView> ZRCardChoiceList::makeTable(const phone::Rect& frame) {
    auto table = std::make_shared<phone::TableView>(frame);
    table->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    table->setSeparatorColor(phone::Color::fromRGB255(246, 246, 246));
    table->registerCellFactory(ZRCardTableViewCell::kIdentifier,
                               [](const std::string&) { return std::make_shared<ZRCardTableViewCell>(); });
    return table;
}

phone::ViewPtr ZRCardChoiceList::sectionHeader(double width, const std::string& title, double titleX) {
    auto header = std::make_shared<phone::View>(phone::Rect(0, 0, width, 50));
    header->setBackgroundColor(phone::Color::white());
    // The 25-point label sits 12.5 points from the top, which centres it in the 50-point header.
    auto label = std::make_shared<phone::Label>(phone::Rect(titleX, 12.5, 200, 25));
    label->setText(title);
    label->setFont(phone::Font::systemFont(15));
    label->setTextColor(phone::Color::fromRGB255(200, 200, 200));
    header->addSubview(label);
    auto line = std::make_shared<phone::View>(phone::Rect(20, 49, width - 20, 1));
    line->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    header->addSubview(line);
    return header;
}

void ZRCardChoiceList::fillCell(ZRCardTableViewCell& cell, const std::shared_ptr<ZRCalendarCard>& card, uint64_t type,
                                const phone::Date& scheduleDate) {
    cell.setCalendarCard(card);
    // Both branches set the target flag, so a reused cell doesn't keep the look of its former row.
    // Types other than 1 get the target look.
    if (type == 1) {
        cell.setScheduleDate(scheduleDate);
        cell.setIsTarget(false);
    } else {
        cell.setIsTarget(true);
    }
}

// The card must not be null, as its name is read to find duplicates. Types other than 0 and 1 open
// nothing.
void ZRCardChoiceList::openEditor(phone::NavigationController* nav, const std::shared_ptr<ZRCalendarCard>& card,
                                  uint64_t type, const phone::Date& scheduleDate, bool fromSearch) {
    auto& cards = ZRCardService::sharedService();
    if (type == 0) {
        // A duplicate is recognised by the card's name, not by its id.
        if (!ZRScreenCard::preciseScreenCard(cards.targetCards(), card->name).empty()) {
            ZRAlertView::showWithMessage("已经添加了这张目标卡片", "确定");
            return;
        }
        auto editor = std::make_shared<ZRTargetSettingViewController>();
        editor->calendarCard = card;
        editor->isSearchVC = fromSearch;
        // The alert above needs no navigation controller; without one the editor is simply
        // dropped.
        if (nav) nav->pushViewController(editor, true);
    } else if (type == 1) {
        // Only the entries of the given day count, so the same card can be a to-do on another day.
        if (!ZRScreenCard::preciseScreenCard(cards.scheduleCardsWithDate(scheduleDate), card->name).empty()) {
            ZRAlertView::showWithMessage("已经添加了这张待办卡片", "确定");
            return;
        }
        auto editor = std::make_shared<ZRCreateBacklogViewController>();
        editor->isCreate = true;
        editor->calendarCard = card;
        editor->scheduleDate = scheduleDate;
        editor->isSearch = fromSearch;
        if (nav) nav->pushViewController(editor, true);
    }
}
