#pragma once
// "我的皮肤": every calendar city style as a card, the one in use marked, the cities not yet
// reached on the game map locked (the default style "0" never is). An unlocked card opens its
// detail screen; a locked one says how to unlock it. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photo/ZRCalendarStyleService.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRSkinListViewController : public phone::ViewController, public phone::TableViewDataSource, public phone::TableViewDelegate {
public:
    static constexpr const char* kTitle = "我的皮肤";
    static constexpr const char* kLockedToast = "抵达这个城市才可以解锁皮肤哦~";

    ~ZRSkinListViewController() override;
    bool prefersStatusBarHidden() const override { return true; }

    int numberOfSectionsInTableView(phone::TableView&) override;
    int numberOfRowsInSection(phone::TableView&, int) override { return 1; }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 0.1; }
    std::optional<double> heightForFooterInSection(phone::TableView&, int) override { return 5; }
    phone::ViewPtr viewForFooterInSection(phone::TableView& tv, int section) override;
    void didSelectRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) override;

    const std::vector<ZRCalendarStyle>& dataArr();
    const std::vector<std::string>& arriveCityIdList();
    bool isLocked(const ZRCalendarStyle& style);
    phone::TableView* tableview() const { return tableview_.get(); }
    phone::View* navigateView() const { return navigateView_.get(); }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<phone::View> navigateView_;
    std::shared_ptr<phone::TableView> tableview_;
    std::optional<std::vector<ZRCalendarStyle>> dataArr_;
    std::optional<std::vector<std::string>> arriveCityIdList_;
};
