/*
 * Lists fans in up to two table sections, with new fans above the others. The first page fills
 * userList_, a second request then fills newFansList_, and fans found in both are taken out of
 * userList_ before the table is drawn. Row buttons find their user through view tags, follow them
 * through the service, and post a notification that brings the result back to the matching list.
 */
#include "app/social/ZRFansViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/Foundation/ZRHUD.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRSNSNotifications.h"
#include "phone/ui/Label.h"

void ZRFansViewController::viewDidLoad() {
    ZRSNSListViewController::viewDidLoad();
    upDataUI();
    addUITableView();
    addNotifications();
}

void ZRFansViewController::upDataUI() {
    const phone::Rect b = view()->bounds();
    setUpBar("粉丝", "fans_return");
    addPosterView(5, phone::Point(b.width() / 2, (b.height() - 60) / 2 + 60));
}

void ZRFansViewController::addUITableView() {
    const phone::Rect b = view()->bounds();
    addTableView(phone::Rect(0, 65, b.width(), b.height() - 65));
    addRefreshHeader();
}

void ZRFansViewController::addNotifications() {
    observe(ZRNotificationTypeFansList, [this](const std::shared_ptr<ZRSNSUser>& u) { reloadDataWithUI(u); });
    observe(ZRNotificationTypeNewFansList, [this](const std::shared_ptr<ZRSNSUser>& u) { reloadNewFansDataWithUI(u); });
}

void ZRFansViewController::requestPage(int64_t page, PageSuccess success, PageFailure failure) {
    ZRSNSService::sharedService().getFanListWithPageNumber(page, std::move(success), std::move(failure));
}

void ZRFansViewController::applyFirstPage(const ZRSNSSearchResult& r) {
    if (r.allUserCount <= 0) {
        // No second request follows in this branch, so the refresh is ended here; otherwise
        // applyNewFans ends it.
        userList_.clear();
        endHeaderRefreshing();
    } else {
        if (r.allPageNumber > 1) attachLoadMoreFooter();
        // Stored before the new fans are requested, because their reply removes entries from this
        // list.
        userList_ = r.users;
        loadNewFansData();
    }
    if (userList_.empty()) {
        tableView_->setHidden(true);
        posterView_->setHidden(false);
    }
}

void ZRFansViewController::loadNewFansData() {
    // Emptied at once, so if the request fails the table falls back to a single section without
    // headers.
    newFansList_.clear();
    auto weak = weakSelf<ZRFansViewController>();
    ZRSNSService::sharedService().getNewFanListWithSuccess(
        [weak](const ZRSNSSearchResult& r) {
            if (auto self = weak.lock()) self->applyNewFans(&r);
        },
        [weak](const phone::Error&) {
            // A null result stands for failure. It still has to pass through applyNewFans, which
            // draws the first page and stops the refresh.
            if (auto self = weak.lock()) self->applyNewFans(nullptr);
        });
}

void ZRFansViewController::applyNewFans(const ZRSNSSearchResult* r) {
    if (r && !r->users.empty()) {
        newFansList_ = r->users;
        containsNewFansList();
    }
    tableView_->reloadData();
    endHeaderRefreshing();
}

void ZRFansViewController::containsNewFansList() {
    // With 1, 2, 3, 4 in userList_ and 2, 4 among the new fans, userList_ keeps 1, 3 in their
    // order, so no account shows in both sections.
    for (const auto& fan : newFansList_) {
        userList_.erase(std::remove_if(userList_.begin(), userList_.end(),
                                       [&](const std::shared_ptr<ZRSNSUser>& u) { return u->accountId == fan->accountId; }),
                        userList_.end());
    }
}

const std::vector<std::shared_ptr<ZRSNSUser>>& ZRFansViewController::listForSection(int section) const {
    // Section numbers count non-empty lists: with both filled, 0 is new and 1 is the rest. With
    // one filled, that list is section 0. This must agree with numberOfSectionsInTableView.
    if (!newFansList_.empty() && !userList_.empty()) return section == 0 ? newFansList_ : userList_;
    return newFansList_.empty() ? userList_ : newFansList_;
}

int ZRFansViewController::numberOfSectionsInTableView(phone::TableView&) {
    return int(!newFansList_.empty()) + int(!userList_.empty());
}

int ZRFansViewController::numberOfRowsInSection(phone::TableView&, int section) {
    return int(listForSection(section).size());
}

std::shared_ptr<ZRSNSUser> ZRFansViewController::userAtIndexPath(const phone::IndexPath& ip) const {
    const auto& list = listForSection(ip.section);
    // A row outside the list gives nullptr, which callers have to check.
    return ip.row >= 0 && size_t(ip.row) < list.size() ? list[size_t(ip.row)] : nullptr;
}

unsigned ZRFansViewController::notificationTypeForIndexPath(const phone::IndexPath& ip) const {
    return isNewFansSection(ip.section) ? 4 : 5;
}

std::optional<double> ZRFansViewController::heightForHeaderInSection(phone::TableView&, int) {
    // Headers appear just when there are new fans, and viewForHeaderInSection uses the same test,
    // so height and view agree.
    return newFansList_.empty() ? 0.0 : kHeaderHeight;
}

phone::ViewPtr ZRFansViewController::viewForHeaderInSection(phone::TableView& table, int section) {
    if (newFansList_.empty()) return nullptr;
    auto header = std::make_shared<phone::View>(phone::Rect(0, 0, table.bounds().width(), kHeaderHeight));
    header->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    auto label = std::make_shared<phone::Label>(phone::Rect(20, 10, 80, 30));
    label->setFont(phone::Font::systemFont(15));
    label->setTextColor(phone::Color::fromRGB255(200, 200, 200));
    // Past the check above newFansList_ is not empty, so section 0 must be the new fans.
    if (section == 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%lld个新粉丝", static_cast<long long>(newFansList_.size()));
        label->setText(buf);
    } else {
        label->setText("其他粉丝");
    }
    header->addSubview(label);
    return header;
}

void ZRFansViewController::configureCell(ZRFansViewCell& cell, const phone::IndexPath& ip) {
    phone::Button& b = *cell.addBtn();
    // The row goes on the button and the section on its superview; showAddButtonAction reads both
    // back to find the user.
    b.setTag(ip.row);
    cell.contentView()->setTag(ip.section);
    // Configuring a cell again would otherwise stack a second action, and one tap would follow
    // twice.
    b.removeActionsForControlEvents(phone::ControlEventTouchUpInside);
    auto user = userAtIndexPath(ip);
    if (user && (user->followStatus == 0 || user->followStatus == 2)) {
        b.setSelected(false);
        b.addAction(phone::ControlEventTouchUpInside,
                    [this](phone::Control& c) { showAddButtonAction(static_cast<phone::Button&>(c)); });
    } else {
        // Already followed, or no user at this row: no action is attached, and the selected state
        // shows it as followed.
        b.setSelected(true);
    }
}

void ZRFansViewController::showAddButtonAction(phone::Button& b) {
    if (b.isSelected()) return;
    // Tag 0 alone is not enough, since the other fans are section 0 too when there are no new
    // ones.
    const bool fromNew = !newFansList_.empty() && b.superview() && b.superview()->tag() == 0;
    const auto& list = fromNew ? newFansList_ : userList_;
    if (b.tag() < 0 || size_t(b.tag()) >= list.size()) return;
    auto user = list[size_t(b.tag())];
    const int row = b.tag();
    // Set before the request goes out, so another tap returns at the first check above.
    b.setSelected(true);
    auto weak = weakSelf<ZRFansViewController>();
    ZRSNSService::sharedService().followUser(
        user,
        [weak, user, row, fromNew](int64_t status) {
            ZRHUD::showWithStatus("关注成功！");
            // This is the object the list holds, so the row's data changes even before the
            // notification is handled.
            user->followStatus = status;
            // Has to precede the post, as the handlers write the user to this index. The post
            // happens even if the controller is gone, for other observers.
            if (auto self = weak.lock()) self->selectecIndex_ = row;
            phone::NotificationCenter::defaultCenter().post(fromNew ? ZRNotificationTypeNewFansList : ZRNotificationTypeFansList,
                                                            user);
        },
        [](const phone::Error& e) { ZRHUD::showWithStatus(e.message); });
}

std::shared_ptr<ZRSNSUser> ZRFansViewController::containsObjectSnUser(const std::shared_ptr<ZRSNSUser>& user) const {
    for (const auto& u : userList_) {
        if (u->accountId == user->accountId) return u;
    }
    return user;
}

void ZRFansViewController::reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    // Replaces the entry at the remembered row. An index of -1, or 12 in a list of 12, replaces
    // nothing, and the table is redrawn anyway. Unlike the followed list, a fan stays in the list
    // whatever the follow status.
    if (selectecIndex_ >= 0 && size_t(selectecIndex_) < userList_.size()) userList_[size_t(selectecIndex_)] = u;
    tableView_->reloadData();
}

void ZRFansViewController::reloadNewFansDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    if (selectecIndex_ >= 0 && size_t(selectecIndex_) < newFansList_.size()) newFansList_[size_t(selectecIndex_)] = u;
    tableView_->reloadData();
}
