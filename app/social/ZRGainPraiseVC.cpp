/*
 * Fills the shared paged list with the users who liked the user. After the setup in viewDidLoad
 * the base class drives the screen: it asks requestPage for pages and calls configureCell for the
 * rows, where the like's age is written. A record changed in the user card comes back by
 * notification and replaces the tapped row's entry.
 */
#include "app/social/ZRGainPraiseVC.h"

#include "app/Category/ZRDateDefault.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRSNSNotifications.h"

void ZRGainPraiseVC::viewDidLoad() {
    ZRSNSListViewController::viewDidLoad();
    initWithUI();
    initWithTableView();
    addNotifications();
}

void ZRGainPraiseVC::initWithUI() {
    const phone::Rect b = view()->bounds();
    setUpBar("谁赞过我", "fans_return.png");
    addPosterView(2, phone::Point(b.width() / 2, (b.height() - 60) / 2 + 60));
}

void ZRGainPraiseVC::initWithTableView() {
    const phone::Rect b = view()->bounds();
    addTableView(phone::Rect(0, 65, b.width(), b.height() - 65));
    auto strip = std::make_shared<phone::View>(phone::Rect(0, 0, b.width(), 15));
    strip->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    tableView_->setTableHeaderView(strip);
    // Asked so the server counts the new likes as seen; the reply shows nowhere.
    ZRSNSService::sharedService().getNewLikeListWithSuccess([](const ZRSNSSearchResult&) {});
    // Last in the setup, because it starts the refresh that brings the first page, and the reply
    // uses poster and table.
    addRefreshHeader();
}

void ZRGainPraiseVC::addNotifications() {
    observe(ZRNotificationTypeLikeList, [this](const std::shared_ptr<ZRSNSUser>& u) { reloadDataWithUI(u); });
}

void ZRGainPraiseVC::requestPage(int64_t page, PageSuccess success, PageFailure failure) {
    ZRSNSService::sharedService().getLikeListWithPageNumber(page, std::move(success), std::move(failure));
}

void ZRGainPraiseVC::reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    // The index dates from the tap; the list may have been reloaded shorter since.
    if (selectecIndex_ >= 0 && size_t(selectecIndex_) < userList_.size()) userList_[size_t(selectecIndex_)] = u;
    tableView_->reloadData();
}

std::string ZRGainPraiseVC::likeAgeText(double likeTime) {
    return ZRDateDefault::computingTimeDateString(ZRDateDefault::transformDateForMillisecond(likeTime)).value_or("");
}

void ZRGainPraiseVC::setTimeForCell(ZRFansViewCell& cell) {
    // A cell without a user gets an empty text, which clears what a reused cell showed before.
    cell.timeLabel()->setText(cell.snUser() ? likeAgeText(cell.snUser()->likeTime) : std::string());
}

// Runs after the base has set the cell's user, which setTimeForCell reads.
void ZRGainPraiseVC::configureCell(ZRFansViewCell& cell, const phone::IndexPath&) {
    cell.setAddBtnShown(false);
    cell.timeLabel()->setHidden(false);
    setTimeForCell(cell);
}
