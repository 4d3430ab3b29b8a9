#pragma once
// "连续打卡排行榜": users by their days of continuous check-ins, page by page as the server sends
// them, with the own place (or the server's text) in the yellow bar at the bottom. A row opens
// the user card; the own avatar in the bar opens full screen.
#include <memory>

#include "app/social/ZRRankingFooterView.h"
#include "app/social/ZRSNSListViewController.h"

class ZRRankingListVC : public ZRSNSListViewController {
public:
    static constexpr double kFooterHeight = 73;

    void viewDidLoad() override;
    phone::TableView* rankTableView() const { return tableView_.get(); }
    void loadNewData() override;

    // The ranking answers with its own result kind, so it does not override the base's first page.
    void applyRankPage(const ZRSNSRankResult& r);
    void applyFirstPageFailure() override;
    void reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& user);
    void tapHandleHeaderAction();

    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) override;

    ZRRankingFooterView* footerView() const { return footerView_.get(); }

protected:
    void requestPage(int64_t page, PageSuccess success, PageFailure failure) override;
    unsigned notificationTypeForIndexPath(const phone::IndexPath&) const override { return 1; }

private:
    void upLoadUI();
    // The poster and the ranking table under the bar; the popup's notification.
    void upLoadTableView();
    void addNotifications();
    void addFooterView();

    std::shared_ptr<ZRRankingFooterView> footerView_;
};
