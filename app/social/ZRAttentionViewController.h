#pragma once
// "关注": the users the user follows, page by page; each row opens the user card, and an
// unfollow there takes the row out (a follow again puts it back where it was).
#include "app/social/ZRSNSListViewController.h"

class ZRAttentionViewController : public ZRSNSListViewController {
public:
    void viewDidLoad() override;
    phone::TableView* attentionTableView() const { return tableView_.get(); }

    void reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& user);
    // The entry with the user's account id, or nullptr.
    std::shared_ptr<ZRSNSUser> containsObjectSnUser(const ZRSNSUser& user) const;

protected:
    // The bar and the poster; the table with its pull-to-refresh; the popup's notification.
    void initWithUI();
    void uploadUITableView();
    void addNotifications();
    void requestPage(int64_t page, PageSuccess success, PageFailure failure) override;
    unsigned notificationTypeForIndexPath(const phone::IndexPath&) const override { return 3; }
};
