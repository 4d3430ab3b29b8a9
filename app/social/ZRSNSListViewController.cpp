/*
 * Drives a paged list for its subclasses, which supply the request, the notification type and the
 * touches on a row. Replies for the first page replace userList_, later ones append to it, and the
 * table reads its rows straight from that vector. page_num_ holds the last page asked for, and
 * selectecIndex_ the row whose user card was opened last. Poster and table must be created before
 * the first request, because the reply handlers use them unchecked. Callbacks hold the screen
 * weakly, so a reply after its end does nothing to it.
 */
#include "app/social/ZRSNSListViewController.h"

#include "app/Foundation/ZRHUD.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/LoadMoreFooter.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/RefreshHeader.h"

namespace {
const phone::Color kSNSListGrey = phone::Color::fromRGB255(246, 246, 246);
}

// Subclass handlers capture a raw this, so the observers must go with the screen. The table holds
// this as data source and delegate and is shared, so it is detached in case it outlives the
// screen; it is null when viewDidLoad never ran.
ZRSNSListViewController::~ZRSNSListViewController() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void ZRSNSListViewController::showLeftButtonAction(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRSNSListViewController::setUpBar(const std::string& title, const std::string& leftImage) {
    setLeftButtonImage(phone::imageNamed(leftImage));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(kSNSListGrey);
    setTitleString(title);
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
}

void ZRSNSListViewController::addPosterView(unsigned long type, phone::Point centre) {
    posterView_ = std::make_shared<ZRPosterView>(0, 20);
    posterView_->setPosterViewType(type);
    posterView_->setCenter(centre);
    // Hidden until a reply decides between poster and table.
    posterView_->setHidden(true);
    view()->addSubview(posterView_);
}

void ZRSNSListViewController::addTableView(const phone::Rect& frame) {
    tableView_ = std::make_shared<phone::TableView>(frame);
    tableView_->setBackgroundColor(kSNSListGrey);
    tableView_->setSeparatorColor(kSNSListGrey);
    tableView_->setRowHeight(ZRFansViewCell::kRowHeight);
    tableView_->registerCellFactory(ZRFansViewCell::kReuseIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRFansViewCell>(id); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void ZRSNSListViewController::loadNewData() {
    // Reset at once, not on the reply: a further page still under way can tell from it that the
    // list was restarted. The old rows stay until the reply arrives.
    page_num_ = 1;
    auto weak = weakSelf<ZRSNSListViewController>();
    requestPage(
        1,
        [weak](const ZRSNSSearchResult& r) {
            if (auto self = weak.lock()) self->applyFirstPage(r);
        },
        [weak](const phone::Error&) {
            if (auto self = weak.lock()) self->applyFirstPageFailure();
        });
}

void ZRSNSListViewController::applyFirstPage(const ZRSNSSearchResult& r) {
    // The server's total decides here; the poster check below looks at userList_, so a positive
    // total with no users still shows the poster.
    if (r.allUserCount <= 0) {
        userList_.clear();
    } else {
        userList_ = r.users;
        tableView_->reloadData();
        if (r.allPageNumber > 1) attachLoadMoreFooter();
    }
    showPosterWhenEmpty();
    endHeaderRefreshing();
}

// userList_ is kept, so the rows are only hidden; the next first page that holds users shows the
// table again.
void ZRSNSListViewController::applyFirstPageFailure() {
    tableView_->setHidden(true);
    posterView_->setPosterViewType(0);
    posterView_->setHidden(false);
    endHeaderRefreshing();
}

void ZRSNSListViewController::addRefreshHeader() {
    // The screen owns the table and the table its header, so a strong capture would form a cycle
    // and keep the screen alive.
    auto weak = weakSelf<ZRSNSListViewController>();
    tableView_->setRefreshHeader(phone::RefreshHeader::create([weak] {
        if (auto self = weak.lock()) self->loadNewData();
    }));
    tableView_->refreshHeader()->beginRefreshing();
}

void ZRSNSListViewController::attachLoadMoreFooter() {
    // Called on each first page with more to follow, so a refresh meets the footer of the earlier
    // load and keeps it.
    if (tableView_->loadMoreFooter()) return;
    auto weak = weakSelf<ZRSNSListViewController>();
    tableView_->setLoadMoreFooter(phone::LoadMoreFooter::create([weak] {
        if (auto self = weak.lock()) self->loadMoreData();
    }));
}

void ZRSNSListViewController::endHeaderRefreshing() {
    if (tableView_->refreshHeader()) tableView_->refreshHeader()->endRefreshing();
}

// Reads userList_, so it has to run after the list was updated.
void ZRSNSListViewController::showPosterWhenEmpty() {
    tableView_->setHidden(userList_.empty());
    posterView_->setHidden(!userList_.empty());
}

void ZRSNSListViewController::observe(const char* name, std::function<void(const std::shared_ptr<ZRSNSUser>&)> handler) {
    observers_.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        name, [handler = std::move(handler)](const phone::Notification& n) {
            const auto* user = n.objectAs<std::shared_ptr<ZRSNSUser>>();
            // An object of another type or a null record is dropped here, so handlers can store
            // the record without a check of their own.
            if (user && *user) handler(*user);
        }));
}

void ZRSNSListViewController::loadMoreData() {
    // Counted up before the request, so a second call while this one is under way asks for the
    // following page.
    const int64_t page = ++page_num_;
    auto weak = weakSelf<ZRSNSListViewController>();
    requestPage(
        page,
        [weak](const ZRSNSSearchResult& r) {
            auto self = weak.lock();
            if (!self) return;
            auto* footer = self->tableView_->loadMoreFooter().get();
            // An empty page means the end of the list; the row count is unchanged, so no reload is
            // needed.
            if (r.users.empty()) {
                if (footer) footer->endRefreshingWithNoMoreData();
                return;
            }
            self->userList_.insert(self->userList_.end(), r.users.begin(), r.users.end());
            self->tableView_->reloadData();
            if (footer) footer->endRefreshing();
        },
        [weak, page](const phone::Error& e) {
            auto self = weak.lock();
            if (!self) return;
            // The failed page is asked for again by the next pull, not skipped.
            if (self->page_num_ == page) self->page_num_ = page - 1;
            if (auto& footer = self->tableView_->loadMoreFooter()) footer->endRefreshing();
            ZRHUD::showWithStatus(e.message);
        });
}

int ZRSNSListViewController::numberOfRowsInSection(phone::TableView&, int) { return int(userList_.size()); }

std::shared_ptr<ZRSNSUser> ZRSNSListViewController::userAtIndexPath(const phone::IndexPath& ip) const {
    // The sign is checked before the cast to size_t; a row outside the list gives null, which
    // didSelectRowAtIndexPath takes as nothing to open.
    return ip.row >= 0 && size_t(ip.row) < userList_.size() ? userList_[size_t(ip.row)] : nullptr;
}

phone::TableViewCellPtr ZRSNSListViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    auto cell = std::static_pointer_cast<ZRFansViewCell>(table.dequeueReusableCellWithIdentifier(ZRFansViewCell::kReuseIdentifier));
    cell->setSnUser(userAtIndexPath(ip));
    // After setSnUser, because overrides read the user from the cell.
    configureCell(*cell, ip);
    return cell;
}

std::optional<double> ZRSNSListViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) {
    return ZRFansViewCell::kRowHeight;
}

void ZRSNSListViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto entry = userAtIndexPath(ip);
    if (!entry) return;
    // Stored before the card opens, since the card's notification carries only the record and the
    // subclasses' handlers find the row by this index.
    selectecIndex_ = ip.row;
    showUserInformationWithSnUser(entry, notificationTypeForIndexPath(ip));
}

void ZRSNSListViewController::showUserInformationWithSnUser(const std::shared_ptr<ZRSNSUser>& user, unsigned notificationType) {
    ZRUserPopupView::showForUser(view(), user, notificationType);
}
