/*
 * Lists the common cards and sends a tapped one to the editor that ZRCardChoiceList opens, or
 * leads to the search screen. viewDidLoad lays out the search bar, places the table below it and
 * fills allCardList_ once, so settingCardViewType must be set before the view loads. The way back
 * is driven by notifications: when an editor reports that it is finished, this screen pops the
 * navigation stack to the matching earlier screen, passing over itself and the editor.
 */
#include "app/cards/ZRSelectedCardViewController.h"

#include <algorithm>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/cards/ZRCardChoiceList.h"
#include "app/cards/ZRCardTableViewCell.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/cards/ZRSearchCardViewController.h"
#include "app/cards/ZRTargetManageViewController.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"

ZRSelectedCardViewController::~ZRSelectedCardViewController() {
    // The handlers capture this screen, so they must be gone before it is.
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    if (cardTableView_) {
        cardTableView_->setDataSource(nullptr);
        cardTableView_->setDelegate(nullptr);
    }
}

void ZRSelectedCardViewController::targetSettingVCGoBack() {
    // popToLast takes a plain function pointer, so the tests passed to it cannot capture anything.
    popToLast([](const phone::ViewController* vc) { return dynamic_cast<const ZRTargetManageViewController*>(vc) != nullptr; });
}

void ZRSelectedCardViewController::creatScheduleCardVCGoBack() {
    popToLast([](const phone::ViewController* vc) {
        // A controller that is not a ZRBaseViewController gives null here and is passed over.
        const auto* screen = dynamic_cast<const ZRBaseViewController*>(vc);
        return screen && screen->isHomeScreen();
    });
}

void ZRSelectedCardViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    auto& nc = phone::NotificationCenter::defaultCenter();
    observers_.push_back(nc.addObserver(ZRTargetSettingViewController::kGoBackNotification,
                                        [this](const phone::Notification&) { targetSettingVCGoBack(); }));
    observers_.push_back(nc.addObserver(ZRCreateBacklogViewController::kSaveSuccessNotification,
                                        [this](const phone::Notification&) { creatScheduleCardVCGoBack(); }));
    setTitleString("选择一张卡片");
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    setNavigationBackgroundColor(phone::Color::white());
    setLeftButtonImage(phone::imageNamed("fans_return"));
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    // The order matters: the table takes its top from the search bar's frame, and the cards are
    // loaded before the table gets its data source, so its first rows come from the filtered list.
    setUpSearchTextField();
    setCardTableView();
    loadCardData();
    cardTableView_->setDataSource(this);
    cardTableView_->setDelegate(this);
}

void ZRSelectedCardViewController::setUpSearchTextField() {
    searchView_ = std::make_shared<ZRSearchView>(false);
    // Only y is replaced, so the bar keeps the size and x it was made with.
    phone::Rect f = searchView_->frame();
    f.origin.y = 64;
    searchView_->setFrame(f);
    searchView_->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    searchView_->placeholderLab()->setText("查找更多卡片");
    view()->addSubview(searchView_);
    searchView_->searchBtn()->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { entrySearchVC(); });
}

void ZRSelectedCardViewController::setCardTableView() {
    const phone::Rect b = view()->bounds();
    const double top = searchView_->frame().maxY();
    cardTableView_ = ZRCardChoiceList::makeTable(phone::Rect(0, top, b.width(), b.height() - top));
    view()->addSubview(cardTableView_);
}

void ZRSelectedCardViewController::loadCardData() {
    // allCardList_ is this screen's own vector, so erasing from it leaves the service's list
    // alone, though the card objects are shared.
    allCardList_ = ZRCardService::sharedService().commondCardsDataSource();
    // For a weekly target the card named "体重" is dropped, along with null entries; the rest keep
    // their order. The null test comes first because the name is read through the pointer.
    if (settingCardViewType == 0)
        allCardList_.erase(std::remove_if(allCardList_.begin(), allCardList_.end(),
                                          [](const auto& c) { return !c || c->name == "体重"; }),
                           allCardList_.end());
}

phone::ViewPtr ZRSelectedCardViewController::viewForHeaderInSection(phone::TableView& table, int) {
    return ZRCardChoiceList::sectionHeader(table.bounds().width(), "常用卡片", 15);
}

phone::TableViewCellPtr ZRSelectedCardViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRCardTableViewCell>(table.dequeueReusableCellWithIdentifier(ZRCardTableViewCell::kIdentifier));
    ZRCardChoiceList::fillCell(*cell, allCardList_.at(size_t(p.row)), settingCardViewType, scheduleDate);
    return cell;
}

void ZRSelectedCardViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    if (size_t(p.row) >= allCardList_.size()) return;
    ZRCardChoiceList::openEditor(navigationController(), allCardList_[size_t(p.row)], settingCardViewType, scheduleDate,
                                 false);
}

void ZRSelectedCardViewController::popToLast(bool (*isKind)(const phone::ViewController*)) {
    auto* nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // Searches from the top of the stack down, so the nearest match wins: with home, target list,
    // this screen and the editor stacked, leaving the editor returns to the target list and
    // removes two screens.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (isKind(it->get())) {
            nav->popToViewController(it->get(), true);
            // Popping can change the list that stack refers to, so the loop must not go on
            // afterwards.
            return;
        }
}

void ZRSelectedCardViewController::entrySearchVC() {
    auto search = std::make_shared<ZRSearchCardViewController>();
    search->scheduleDate = scheduleDate;
    // Any other type is not passed on, and the search keeps its default of 0.
    if (settingCardViewType == 0 || settingCardViewType == 1) search->searchCardViewType = settingCardViewType;
    // The search gets its own navigation controller, which its cancel button dismisses and onto
    // which it pushes the card creation screen.
    presentViewController(std::make_shared<ZRNavigationController>(search), false);
}

void ZRSelectedCardViewController::showLeftButtonAction(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
