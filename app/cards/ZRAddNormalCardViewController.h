#pragma once
// "添加卡片": the cards not yet common, to tick any number of; leaving through the back button
// hands the ticked ones back in the list's order.
#include <functional>
#include <memory>
#include <vector>

#include "phone/ui/TableView.h"
#include "phone/ui/ViewController.h"

class ZRCommonCard;
class ZRNavigationView;

class ZRAddNormalCardViewController : public phone::ViewController,
                                      public phone::TableViewDataSource,
                                      public phone::TableViewDelegate {
public:
    ~ZRAddNormalCardViewController() override;

    std::vector<std::shared_ptr<ZRCommonCard>> dataSource;
    std::function<void(const std::vector<std::shared_ptr<ZRCommonCard>>&)> getNewCards;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void back();

    int numberOfRowsInSection(phone::TableView&, int) override { return int(dataSource.size()); }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

    const std::vector<bool>& selectFlags() const { return selectFlags_; }
    phone::TableView* tableView() const { return tableView_.get(); }

private:
    // One unticked flag per candidate.
    void initData();
    // The background, the top bar, the tip and the table.
    void setUpSubviews();
    void setUpNavigationView();
    void setUpTipsLabel();
    void setUpTableView();

    std::vector<bool> selectFlags_;
    std::shared_ptr<ZRNavigationView> navigationView_;
    std::shared_ptr<phone::TableView> tableView_;
};
