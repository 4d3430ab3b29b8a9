#pragma once
// "朋友": the hub of the social lists. Two wide buttons lead to the follow list and to the fans
// (with the unread "follow" count as a badge); below them a paged list of mutual friends, each
// row opening the user card; the top bar's right button and the empty poster's button open the
// add-friend screen.
#include <memory>

#include "app/social/ZRFriendBbutton.h"
#include "app/social/ZRSNSListViewController.h"

class ZRFriendsVC : public ZRSNSListViewController, public ZRPosterViewDelegate {
public:
    ~ZRFriendsVC() override;

    void viewDidLoad() override;
    // The mutual-friends list.
    phone::TableView* attentionTableView() const { return tableView_.get(); }
    void loadNewData() override;
    void showRightButtonAction(phone::Button& sender) override;
    void clickAddFriendsButtonShow() override;
    void showAttentionAction();
    void showfansAction();

    // A first page as the server sent it (the list's road after a reply).
    void applyFirstPage(const ZRSNSSearchResult& r) override;
    // A first page that failed: the no-network poster without its button.
    void applyFirstPageFailure() override;
    // A relation change from the user card.
    void reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& user);
    std::shared_ptr<ZRSNSUser> containsObjectSnUser(const ZRSNSUser& user) const;

    phone::Label* headTitleLab() const { return headTitleLab_.get(); }
    ZRFriendBbutton* attentionBtn() const { return attentionBtn_.get(); }
    ZRFriendBbutton* fansBtn() const { return fansBtn_.get(); }
    int64_t allUserCount() const { return allUserCount_; }

protected:
    void requestPage(int64_t page, PageSuccess success, PageFailure failure) override;
    unsigned notificationTypeForIndexPath(const phone::IndexPath&) const override { return 2; }
    void configureCell(ZRFansViewCell& cell, const phone::IndexPath& ip) override;

private:
    void initWithUI();
    void addFriendsPosterView();
    void addUITableView();
    void showHeaderCount();

    std::shared_ptr<phone::Label> headTitleLab_;
    std::shared_ptr<ZRFriendBbutton> attentionBtn_, fansBtn_;
    int64_t allUserCount_ = 0;
};
