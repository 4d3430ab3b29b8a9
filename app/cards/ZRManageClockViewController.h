#pragma once
// "闹钟管理": the weekly targets whose reminder is on, each opening the target editor; a poster
// when there are none. Rebuilt after every saved target.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/TableView.h"

class ZRCalendarCard;

class ZRManageClockViewController : public ZRNavigationViewController,
                                    public phone::TableViewDataSource,
                                    public phone::TableViewDelegate {
public:
    ~ZRManageClockViewController() override;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    void reloadClocks();

    // "每周" and the weekdays as characters joined by "、" ("1,3,7" → "每周一、三、日").
    static std::string weekdaysText(const std::string& weekDays);

    int numberOfRowsInSection(phone::TableView&, int) override { return int(cards_.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 90; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<ZRCalendarCard>>& cards() const { return cards_; }
    phone::TableView* tableView() const { return tableView_.get(); }
    phone::View* poster() const { return poster_.get(); }

private:
    std::vector<std::shared_ptr<ZRCalendarCard>> cards_;
    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<phone::View> poster_;
    std::vector<phone::ObserverToken> observers_;
};
