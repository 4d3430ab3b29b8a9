#pragma once
// "谁赞过我": the users who liked the user, page by page, each with the age of his like.
#include "app/social/ZRSNSListViewController.h"

class ZRGainPraiseVC : public ZRSNSListViewController {
public:
    void viewDidLoad() override;
    phone::TableView* praiseTableView() const { return tableView_.get(); }

    void reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& user);
    // The like's age ("%ld分钟前" and the like); empty for a like under a second old or in the future.
    void setTimeForCell(ZRFansViewCell& cell);
    static std::string likeAgeText(double likeTimeMilliseconds);

protected:
    // The bar and the poster; the table with its strip, the new likes' request and the
    // pull-to-refresh; the popup's notification.
    void initWithUI();
    void initWithTableView();
    void addNotifications();
    void requestPage(int64_t page, PageSuccess success, PageFailure failure) override;
    unsigned notificationTypeForIndexPath(const phone::IndexPath&) const override { return 7; }
    void configureCell(ZRFansViewCell& cell, const phone::IndexPath& ip) override;
};
