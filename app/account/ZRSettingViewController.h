#pragma once
// The settings screen: one table of six sections (the month/week calendar switch, the profile
// editor, card and reminder management, help, contact and the version, logout). Leaving by the
// back button posts ZRCalendarModeChangeNotification ("set_model") when the mode changed.
#include <cstdint>
#include <memory>

#include "app/Foundation/ZRExpandButton.h"
#include "app/account/ZRCalendarSegment.h"
#include "app/account/ZRSettingCell.h"
#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRSettingViewController : public phone::ViewController,
                                public phone::TableViewDataSource,
                                public phone::TableViewDelegate,
                                public ZRCalendarSegmentDelegate {
public:
    ~ZRSettingViewController() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    int numberOfSectionsInTableView(phone::TableView&) override { return 6; }
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 10; }
    std::optional<double> heightForFooterInSection(phone::TableView&, int section) override { return section == 4 ? 10 : 0.1; }
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;

    void clickCalendarBtnSelectedModel(unsigned long mode) override;
    void backBtnClick();
    void normalQuestions();
    void evaluation();
    void contactUs();
    void loginOut();

    // Sets every element of the cell for its row.
    void reloadCellWhenSupportStep(ZRSettingCell& cell, const phone::IndexPath& indexPath);
    void clickCellSupportStep(const phone::IndexPath& indexPath);

    phone::TableView* tableview() const { return tableview_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }
    int64_t oldCalendarMode() const { return oldCalendarMode_; }

private:
    void setUpTableview();
    void push(std::shared_ptr<phone::ViewController> screen);
    // A settings' screen of another part of the app, pushed on this stack through the router.
    template <class Route>
    void openCardScreen();

    std::shared_ptr<phone::TableView> tableview_;
    std::shared_ptr<ZRExpandButton> backBtn_;
    int64_t oldCalendarMode_ = 0;
};
