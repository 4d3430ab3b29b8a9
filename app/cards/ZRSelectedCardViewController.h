#pragma once
// "选择一张卡片": the common cards to choose the card of a new weekly target (type 0) or of a
// new to-do entry of a day (type 1). A card whose name is already used for it is refused.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/TableView.h"

class ZRCalendarCard;
class ZRSearchView;

class ZRSelectedCardViewController : public ZRNavigationViewController,
                                     public phone::TableViewDataSource,
                                     public phone::TableViewDelegate {
public:
    ~ZRSelectedCardViewController() override;

    uint64_t settingCardViewType = 0;
    phone::Date scheduleDate;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    // Presents the card search, without animation, in a navigation stack of its own.
    void entrySearchVC();
    // The target editor was left: back to the last target list on the stack. A to-do entry was
    // saved: back to the last home screen. Nothing when the stack has none.
    void targetSettingVCGoBack();
    void creatScheduleCardVCGoBack();

    int numberOfRowsInSection(phone::TableView&, int) override { return int(allCardList_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 60; }
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 50; }
    phone::ViewPtr viewForHeaderInSection(phone::TableView&, int) override;
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<ZRCalendarCard>>& allCardList() const { return allCardList_; }
    phone::TableView* cardTableView() const { return cardTableView_.get(); }

private:
    void setUpSearchTextField();
    void setCardTableView();
    void loadCardData();
    void popToLast(bool (*isKind)(const phone::ViewController*));

    std::shared_ptr<ZRSearchView> searchView_;
    std::shared_ptr<phone::TableView> cardTableView_;
    std::vector<std::shared_ptr<ZRCalendarCard>> allCardList_;
    std::vector<phone::ObserverToken> observers_;
};
