/*
 * Runs the shared paged list on a reply that also carries the own place or a message. The first
 * page goes through loadNewData and applyRankPage, which fill both the table and the bar; further
 * pages come through the base's loadMoreData and requestPage and touch only the rows. The record
 * that the user card sends back replaces the entry at the index remembered from the tap.
 */
#include "app/social/ZRRankingListVC.h"

#include "app/photo/ZRPhotoScrollView.h"
#include "app/social/ZRSNSNotifications.h"
#include "app/social/ZRTankinListCell.h"
#include "phone/ui/Animation.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/TapGestureRecognizer.h"

void ZRRankingListVC::viewDidLoad() {
    ZRSNSListViewController::viewDidLoad();
    upLoadUI();
    addNotifications();
}

void ZRRankingListVC::addNotifications() {
    observe(ZRNotificationTypeRankList, [this](const std::shared_ptr<ZRSNSUser>& u) { reloadDataWithUI(u); });
}

void ZRRankingListVC::upLoadUI() {
    setUpBar("连续打卡排行榜", "fans_return.png");
    upLoadTableView();
    addFooterView();
    // Comes last because the reply handlers use poster, table and bar without null checks.
    loadNewData();
}

void ZRRankingListVC::upLoadTableView() {
    const phone::Rect b = view()->bounds();
    addPosterView(3, phone::Point(b.width() * 0.5, (b.height() - 60) * 0.5 + 60));
    addTableView(phone::Rect(0, 80, b.width(), b.height() - 153));
    tableView_->registerCellFactory(ZRTankinListCell::kReuseIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRTankinListCell>(id); });
}

void ZRRankingListVC::addFooterView() {
    const phone::Rect b = view()->bounds();
    // Right under the table (80 + H - 153), filling the view's last 73 points.
    footerView_ = std::make_shared<ZRRankingFooterView>(phone::Rect(0, b.height() - kFooterHeight, b.width(), kFooterHeight));
    footerView_->headerImageVeiw()->setUserInteractionEnabled(true);
    phone::addGestureRecognizer(*footerView_->headerImageVeiw(),
                                std::make_shared<phone::TapGestureRecognizer>(
                                    [this](phone::GestureRecognizer&) { tapHandleHeaderAction(); }));
    view()->addSubview(footerView_);
}

// Adapter for the base's loadMoreData: users and page counts are copied into the common result,
// while mine and message are left out, as the bar is filled from the first page.
void ZRRankingListVC::requestPage(int64_t page, PageSuccess success, PageFailure failure) {
    ZRSNSService::sharedService().getRankListWithWithPageNumber(
        page,
        [success = std::move(success)](const ZRSNSRankResult& r) {
            ZRSNSSearchResult page;
            page.users = r.users;
            page.allUserCount = r.allUserCount;
            page.pageNumber = r.pageNumber;
            page.allPageNumber = r.allPageNumber;
            success(page);
        },
        std::move(failure));
}

void ZRRankingListVC::loadNewData() {
    page_num_ = 1;
    userList_.clear();
    phone::ProgressHUD::show();
    auto weak = weakSelf<ZRRankingListVC>();
    // Asks the service directly, since requestPage would drop mine and message.
    ZRSNSService::sharedService().getRankListWithWithPageNumber(
        1,
        [weak](const ZRSNSRankResult& r) {
            // Stands before the lock, so the progress display goes away even when the screen is
            // already gone.
            phone::ProgressHUD::dismiss();
            if (auto self = weak.lock()) self->applyRankPage(r);
        },
        [weak](const phone::Error&) {
            phone::ProgressHUD::dismiss();
            if (auto self = weak.lock()) self->applyFirstPageFailure();
        });
}

void ZRRankingListVC::applyRankPage(const ZRSNSRankResult& r) {
    // Emptiness is judged by the users themselves, not by allUserCount as in the base.
    if (!r.users.empty()) {
        userList_ = r.users;
        tableView_->reloadData();
        if (r.allPageNumber > 1) attachLoadMoreFooter();
    } else {
        userList_.clear();
    }
    showPosterWhenEmpty();
    // Independent of the list: the bar is filled even when the page holds no users.
    if (r.mine) {
        footerView_->setSnUser(r.mine);
    } else {
        footerView_->setIntroString(r.message);
    }
}

void ZRRankingListVC::applyFirstPageFailure() {
    posterView_->setPosterViewType(0);
    posterView_->setHidden(false);
    tableView_->setHidden(true);
}

phone::TableViewCellPtr ZRRankingListVC::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    // The cast relies on the factory registered under this identifier in upLoadTableView, which
    // makes ZRTankinListCell objects.
    auto cell = std::static_pointer_cast<ZRTankinListCell>(table.dequeueReusableCellWithIdentifier(ZRTankinListCell::kReuseIdentifier));
    cell->setSnUser(userAtIndexPath(ip));
    return cell;
}

void ZRRankingListVC::reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    // With row 25 tapped and the list since reloaded to 20 users, 25 < 20 fails and the record is
    // not stored.
    if (selectecIndex_ >= 0 && size_t(selectecIndex_) < userList_.size()) userList_[size_t(selectecIndex_)] = u;
    tableView_->reloadData();
}

void ZRRankingListVC::tapHandleHeaderAction() {
    phone::ImageView& face = *footerView_->headerImageVeiw();
    // The avatar's rectangle in the screen's coordinates, so the photo starts exactly over it: at
    // y 11.5 in the bar of a 667-point view it gives 594 + 11.5 = 605.5.
    const phone::Rect r = face.convertRectToView(face.bounds(), view().get());
    auto photo = std::make_shared<ZRPhotoScrollView>(r);
    photo->setHeaderImage(face.image());
    photo->setHeaderRect(r);
    view()->addSubview(photo);
    const phone::Rect full = view()->bounds();
    phone::animateWithDuration(0.3, [photo, full] { photo->setFrame(full); });
}
