/*
 * Turns the text of the search field into rows of cards or a poster, showing one of the two at a
 * time. An edit runs textDidChange, which trims the text, asks the card service, rebuilds results_
 * and reloads the table. A tapped row goes on to an editor through ZRCardChoiceList, while the
 * poster's button pushes the card creation screen. searchCardViewType and scheduleDate are read
 * when cells are filled and when a screen is opened, so the presenter sets them beforehand.
 */
#include "app/cards/ZRSearchCardViewController.h"

#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/cards/ZRCardChoiceList.h"
#include "app/cards/ZRCardTableViewCell.h"
#include "app/cards/ZRCreateNewCardViewController.h"
#include "app/Records/ZRCustomCard.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {

// Spaces and tabs off both ends (line breaks stay).
std::string searchScreenTrim(const std::string& text) {
    // Blank text such as " \t" moves b up to e, so the second loop stops at once and the result is
    // empty. Comparing single bytes works for UTF-8, because no byte of a multi-byte character
    // equals a space or a tab.
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

}  // namespace

ZRSearchCardViewController::~ZRSearchCardViewController() {
    // The views are made in viewDidLoad, so they are null if the screen was never loaded. They are
    // shared and may outlive it, which is why their pointers back to it are cleared.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (searchView_) searchView_->inputView()->setDelegate(nullptr);
    if (poster_) poster_->setDelegate(nullptr);
}

void ZRSearchCardViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    const phone::Rect b = view()->bounds();
    searchView_ = std::make_shared<ZRSearchView>(true);
    view()->addSubview(searchView_);
    auto* field = searchView_->inputView();
    field->setTag(1);
    field->setDelegate(this);
    field->setReturnKeyType(phone::ReturnKeyType::Search);
    field->addAction(phone::ControlEventEditingChanged, [this](phone::Control&) { textDidChange(); });
    // The button keeps this handler and the screen holds the button through searchView_, so a
    // strong pointer here would be a cycle. shared_from_this needs a screen that a shared_ptr
    // already owns.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    searchView_->cancelBtn()->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        if (auto self = weak.lock()) {
            // Inside a navigation stack the whole stack is dismissed, not just this screen.
            if (auto* nav = self->navigationController()) nav->dismissViewControllerAnimated(false);
            else self->dismissViewControllerAnimated(false);
        }
    });
    const double barBottom = searchView_->frame().maxY();
    tableView_ = ZRCardChoiceList::makeTable(phone::Rect(0, barBottom, b.width(), b.height() - barBottom));
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setHidden(true);
    view()->addSubview(tableView_);
    poster_ = std::make_shared<ZRPosterView>(barBottom + 60, 20);
    poster_->setDelegate(this);
    view()->addSubview(poster_);
    placePoster(9);
    field->becomeFirstResponder();
}

void ZRSearchCardViewController::placePoster(unsigned long type) {
    poster_->setPosterViewType(type);
    if (type == 8) {
        poster_->setPosterImage(phone::imageNamed("social_no_result_img_monkey"));
        poster_->setPosterText("哎呀，没有这张卡");
    }
    const phone::Rect s = phone::Screen::main().bounds();
    // The centre comes from the screen, not from the view: with a height of 667 it lies at (667 -
    // 216 - 64) / 2 + 32 = 225.5.
    poster_->setCenter(phone::Point(s.width() / 2, (s.height() - 216 - 64) / 2 + 32));
    poster_->setHidden(false);
}

void ZRSearchCardViewController::textDidChange() {
    const std::string text = searchScreenTrim(searchView_->inputView()->text());
    if (text.empty()) {
        // The rows go before the table is hidden, so no old result is left to show or tap when it
        // returns.
        results_.clear();
        tableView_->reloadData();
        tableView_->setHidden(true);
        placePoster(9);
        return;
    }
    results_.clear();
    for (const auto& found : ZRCardService::sharedService().searchCardsWithName(text)) {
        // The rows need calendar cards, so a custom card is converted by the service first. One
        // that yields no calendar card is left out, hence no entry is null.
        if (auto c = std::dynamic_pointer_cast<ZRCalendarCard>(found)) results_.push_back(c);
        else if (auto custom = std::dynamic_pointer_cast<ZRCustomCard>(found))
            if (auto dressed = ZRCardService::sharedService().calendarCardWithCustomCard(custom)) results_.push_back(dressed);
    }
    tableView_->reloadData();
    tableView_->setHidden(results_.empty());
    if (results_.empty()) placePoster(8);
    else poster_->setHidden(true);
}

bool ZRSearchCardViewController::textFieldShouldReturn(phone::TextField& field) {
    if (searchScreenTrim(field.text()).empty()) {
        ZRHUD::showWithStatus("搜索内容不能为空");
    } else {
        // The Return key repeats the search on the current text and closes the keyboard; with
        // blank text the keyboard stays open.
        textDidChange();
        field.resignFirstResponder();
    }
    return true;
}

phone::ViewPtr ZRSearchCardViewController::viewForHeaderInSection(phone::TableView& table, int) {
    return ZRCardChoiceList::sectionHeader(table.bounds().width(), "搜索结果", 20);
}

phone::TableViewCellPtr ZRSearchCardViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRCardTableViewCell>(table.dequeueReusableCellWithIdentifier(ZRCardTableViewCell::kIdentifier));
    ZRCardChoiceList::fillCell(*cell, results_.at(size_t(p.row)), searchCardViewType, scheduleDate);
    return cell;
}

void ZRSearchCardViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    // A negative row becomes a huge size_t, so this one test refuses it too.
    if (size_t(p.row) >= results_.size()) return;
    ZRCardChoiceList::openEditor(navigationController(), results_[size_t(p.row)], searchCardViewType, scheduleDate, true);
}

void ZRSearchCardViewController::clickAddFriendsButtonShow() {
    auto screen = std::make_shared<ZRCreateNewCardViewController>();
    screen->custonCardName = searchView_->inputView()->text();
    screen->scheduleDate = scheduleDate;
    screen->cardType = searchCardViewType == 0 ? 0 : 1;
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}
