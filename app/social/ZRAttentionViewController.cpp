/*
 * Shows a paged list of followed users and keeps it in step with follow changes made elsewhere.
 * The base controller asks for pages through requestPage, while a posted
 * ZRNotificationTypeFollowList brings a changed user to reloadDataWithUI, which edits userList_
 * and redraws.
 */
#include "app/social/ZRAttentionViewController.h"

#include <algorithm>

#include "app/social/ZRSNSNotifications.h"

void ZRAttentionViewController::viewDidLoad() {
    ZRSNSListViewController::viewDidLoad();
    initWithUI();
    // The table is made before the observer is added, because the observer's handler uses
    // tableView_.
    uploadUITableView();
    addNotifications();
}

void ZRAttentionViewController::initWithUI() {
    const phone::Rect b = view()->bounds();
    setUpBar("关注", "fans_return");
    addPosterView(4, phone::Point(b.width() / 2, (b.height() - 60) / 2 + 60));
}

void ZRAttentionViewController::uploadUITableView() {
    const phone::Rect b = view()->bounds();
    addTableView(phone::Rect(0, 80, b.width(), b.height() - 80));
    addRefreshHeader();
}

void ZRAttentionViewController::addNotifications() {
    observe(ZRNotificationTypeFollowList, [this](const std::shared_ptr<ZRSNSUser>& u) { reloadDataWithUI(u); });
}

void ZRAttentionViewController::requestPage(int64_t page, PageSuccess success, PageFailure failure) {
    ZRSNSService::sharedService().getFollowListWithPageNumber(page, std::move(success), std::move(failure));
}

std::shared_ptr<ZRSNSUser> ZRAttentionViewController::containsObjectSnUser(const ZRSNSUser& user) const {
    for (const auto& u : userList_) {
        if (u->accountId == user.accountId) return u;
    }
    return nullptr;
}

void ZRAttentionViewController::reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    auto found = containsObjectSnUser(*u);
    if ((u->followStatus == 1 || u->followStatus == 3) && !found) {
        // Clamps the remembered row to a valid insert position: -1 becomes 0, and 7 in a list of 3
        // becomes 3, the end. The lower bound comes before the cast, since a negative number cast
        // to size_t would turn huge and land at the end.
        const size_t at = std::min(size_t(std::max<int64_t>(0, selectecIndex_)), userList_.size());
        userList_.insert(userList_.begin() + long(at), u);
    } else if ((u->followStatus == 0 || u->followStatus == 2) && found) {
        // The search compares pointers, and found came out of this same list, so it cannot yield
        // end(), which erase must not get.
        userList_.erase(std::find(userList_.begin(), userList_.end(), found));
    }
    showPosterWhenEmpty();
    tableView_->reloadData();
}
