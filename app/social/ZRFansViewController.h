#pragma once
// "粉丝": the user's fans, those the server reports as new in a section of their own above the
// others, each row with a follow button for the fans he does not follow yet.
#include <memory>
#include <vector>

#include "app/social/ZRSNSListViewController.h"

class ZRFansViewController : public ZRSNSListViewController {
public:
    static constexpr double kHeaderHeight = 50;

    void viewDidLoad() override;
    phone::TableView* fansTableView() const { return tableView_.get(); }
    void loadNewFansData();
    // Takes the new fans out of the other fans.
    void containsNewFansList();
    // A row's follow button: follows that fan.
    void showAddButtonAction(phone::Button& button);

    void applyFirstPage(const ZRSNSSearchResult& r) override;
    void applyNewFans(const ZRSNSSearchResult* r);
    void reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& user);
    void reloadNewFansDataWithUI(const std::shared_ptr<ZRSNSUser>& user);
    // The entry with the user's account id, else the user himself.
    std::shared_ptr<ZRSNSUser> containsObjectSnUser(const std::shared_ptr<ZRSNSUser>& user) const;

    const std::vector<std::shared_ptr<ZRSNSUser>>& newFansList() const { return newFansList_; }

    int numberOfSectionsInTableView(phone::TableView&) override;
    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::ViewPtr viewForHeaderInSection(phone::TableView& table, int section) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int section) override;

protected:
    // The bar and the poster; the table with its pull-to-refresh; the popup's notifications.
    void upDataUI();
    void addUITableView();
    void addNotifications();
    void requestPage(int64_t page, PageSuccess success, PageFailure failure) override;
    std::shared_ptr<ZRSNSUser> userAtIndexPath(const phone::IndexPath& ip) const override;
    unsigned notificationTypeForIndexPath(const phone::IndexPath& ip) const override;
    void configureCell(ZRFansViewCell& cell, const phone::IndexPath& ip) override;

private:
    // The list a section shows.
    const std::vector<std::shared_ptr<ZRSNSUser>>& listForSection(int section) const;
    bool isNewFansSection(int section) const { return !newFansList_.empty() && section == 0; }

    std::vector<std::shared_ptr<ZRSNSUser>> newFansList_;
};
