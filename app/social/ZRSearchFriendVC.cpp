#include "app/social/ZRSearchFriendVC.h"

#include "app/Foundation/ZRHUD.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRSNSNotifications.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/LoadMoreFooter.h"
#include "phone/ui/NavigationController.h"

namespace {
const phone::Color kSearchFriendGrey = phone::Color::fromRGB255(246, 246, 246);

// Blank for the search: only spaces and tabs.
bool searchFriendIsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

ZRSearchFriendVC::~ZRSearchFriendVC() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    if (searchTableView_) {
        searchTableView_->setDataSource(nullptr);
        searchTableView_->setDelegate(nullptr);
    }
    if (searchView_) searchView_->inputView()->setDelegate(nullptr);
    if (loadingView_ && loadingView_->superview()) loadingView_->hide();
}

void ZRSearchFriendVC::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    upLoadUI();
    addNotifications();
}

void ZRSearchFriendVC::viewDidAppear(bool animated) {
    phone::ViewController::viewDidAppear(animated);
    // The keyboard is up as soon as the screen shows (a view in no window cannot take it).
    auto* field = searchView_->inputView();
    if (!field->isFirstResponder() && userList_.empty() && field->text().empty()) field->becomeFirstResponder();
}

void ZRSearchFriendVC::upLoadUI() {
    phone::View& root = *view();
    const phone::Rect b = root.bounds();
    root.setBackgroundColor(kSearchFriendGrey);

    searchView_ = std::make_shared<ZRSearchView>(true);
    searchView_->cancelBtn()->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancelAction(); });
    searchView_->deleteBtn()->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { deleteAction(); });
    phone::TextField& field = *searchView_->inputView();
    field.setTag(1);
    field.setDelegate(this);
    field.setReturnKeyType(phone::ReturnKeyType::Search);
    field.addAction(phone::ControlEventEditingChanged,
                    [this](phone::Control& c) { textFieldDidChange(static_cast<phone::TextField&>(c)); });
    root.addSubview(searchView_);

    posterView_ = std::make_shared<ZRPosterView>(0, 20);
    posterView_->setCenter(phone::Point(b.midX(), (b.height() - 160) / 2 + 60));
    posterView_->setPosterViewType(6);
    root.addSubview(posterView_);

    userList_.clear();
    searchTableView_ = std::make_shared<phone::TableView>(phone::Rect(0, ZRSearchView::kHeight, b.width(), b.height() - ZRSearchView::kHeight));
    searchTableView_->setBackgroundColor(kSearchFriendGrey);
    searchTableView_->setSeparatorColor(kSearchFriendGrey);
    searchTableView_->setRowHeight(70);
    searchTableView_->registerCellFactory(ZRFansViewCell::kReuseIdentifier,
                                          [](const std::string& id) { return std::make_shared<ZRFansViewCell>(id); });
    searchTableView_->setDataSource(this);
    searchTableView_->setDelegate(this);
    searchTableView_->setHidden(true);
    root.addSubview(searchTableView_);

    field.becomeFirstResponder();
}

void ZRSearchFriendVC::addNotifications() {
    auto& center = phone::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(ZRNotificationTypeSearchList, [this](const phone::Notification& n) {
        if (const auto* u = n.objectAs<std::shared_ptr<ZRSNSUser>>(); u && *u) reloadDataWithUI(*u);
    }));
    observers_.push_back(
        center.addObserver(phone::Keyboard::kWillShowNotification, [this](const phone::Notification&) { keyboardWasShown(); }));
    observers_.push_back(
        center.addObserver(phone::Keyboard::kWillHideNotification, [this](const phone::Notification&) { keyboardWillBeHidden(); }));
}

void ZRSearchFriendVC::keyboardWasShown() {
    const double H = view()->bounds().height();
    auto poster = posterView_;
    phone::animateWithDuration(0.3, [poster, H] { poster->setCenter(phone::Point(poster->center().x, (H - 160) / 2 - 40)); });
}

void ZRSearchFriendVC::keyboardWillBeHidden() {
    const double H = view()->bounds().height();
    auto poster = posterView_;
    phone::animateWithDuration(0.3, [poster, H] { poster->setCenter(phone::Point(poster->center().x, (H - 160) / 2 + 60)); });
}

void ZRSearchFriendVC::showPoster(unsigned long type) {
    posterView_->setPosterViewType(type);
    posterView_->setHidden(false);
}

void ZRSearchFriendVC::textFieldDidChange(phone::TextField& field) {
    if (!field.text().empty()) {
        searchView_->deleteBtn()->setHidden(false);
    } else {
        userList_.clear();
        searchTableView_->reloadData();
        searchTableView_->setHidden(true);
        searchView_->deleteBtn()->setHidden(true);
    }
    showPoster(6);
}

bool ZRSearchFriendVC::textFieldShouldReturn(phone::TextField& field) {
    if (field.tag() != 1) return true;
    if (searchFriendIsBlank(field.text())) {
        ZRHUD::showWithStatus(kEmptySearchText);
        return true;
    }
    field.resignFirstResponder();
    if (loadingView_) loadingView_->hide();
    loadingView_ = std::make_shared<ZRZestrelLoadingView>(kSearchingText, true);
    loadingView_->show();
    searchTableView_->setContentOffset(phone::Point(0, -searchTableView_->contentInset().top), false);
    loadNewData();
    return true;
}

void ZRSearchFriendVC::hideLoadingViewSoon() {
    std::weak_ptr<ZRZestrelLoadingView> weak = loadingView_;
    phone::RunLoop::main().post([weak] {
        if (auto l = weak.lock()) l->hide();
    });
}

void ZRSearchFriendVC::loadNewData() {
    page_num_ = 1;
    const phone::Json params{{"nick_name", searchView_->inputView()->text()}, {"page_num", 1}};
    auto weak = std::weak_ptr<ZRSearchFriendVC>(std::static_pointer_cast<ZRSearchFriendVC>(shared_from_this()));
    ZRSNSService::sharedService().searchUserWithParams(
        params,
        [weak](const ZRSNSSearchResult& r) {
            if (auto self = weak.lock()) self->applyFirstPage(r);
        },
        [weak](const phone::Error&) {
            if (auto self = weak.lock()) self->applyFirstPageFailure();
        });
}

void ZRSearchFriendVC::applyFirstPage(const ZRSNSSearchResult& r) {
    if (r.allUserCount < 1) {
        searchTableView_->setHidden(true);
        showPoster(7);
    } else {
        posterView_->setHidden(true);
        searchTableView_->setHidden(false);
        userList_ = r.users;
        searchTableView_->reloadData();
        if (auto& footer = searchTableView_->loadMoreFooter()) {
            footer->resetNoMoreData();
        } else if (r.allPageNumber > 1) {
            auto weak = std::weak_ptr<ZRSearchFriendVC>(std::static_pointer_cast<ZRSearchFriendVC>(shared_from_this()));
            searchTableView_->setLoadMoreFooter(phone::LoadMoreFooter::create([weak] {
                if (auto s = weak.lock()) s->loadMoreData();
            }));
        }
    }
    hideLoadingViewSoon();
}

void ZRSearchFriendVC::applyFirstPageFailure() {
    hideLoadingViewSoon();
    searchTableView_->setHidden(true);
    showPoster(0);
}

void ZRSearchFriendVC::loadMoreData() {
    const int64_t page = ++page_num_;
    const phone::Json params{{"nick_name", searchView_->inputView()->text()}, {"page_num", page}};
    auto weak = std::weak_ptr<ZRSearchFriendVC>(std::static_pointer_cast<ZRSearchFriendVC>(shared_from_this()));
    ZRSNSService::sharedService().searchUserWithParams(
        params,
        [weak](const ZRSNSSearchResult& r) {
            auto self = weak.lock();
            if (!self) return;
            auto& footer = self->searchTableView_->loadMoreFooter();
            if (r.users.empty()) {
                if (footer) footer->endRefreshingWithNoMoreData();
                return;
            }
            self->userList_.insert(self->userList_.end(), r.users.begin(), r.users.end());
            self->searchTableView_->reloadData();
            if (footer) footer->endRefreshing();
        },
        [weak, page](const phone::Error& e) {
            auto self = weak.lock();
            if (!self) return;
            // The failed page is asked for again by the next pull, not skipped.
            if (self->page_num_ == page) self->page_num_ = page - 1;
            if (auto& footer = self->searchTableView_->loadMoreFooter()) footer->endRefreshing();
            ZRHUD::showWithStatus(e.message);
        });
}

void ZRSearchFriendVC::cancelAction() {
    if (!invitationNickName_) {
        dismissViewControllerAnimated(false);
    } else if (auto* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
}

void ZRSearchFriendVC::deleteAction() {
    searchView_->inputView()->setText("");
    searchTableView_->setHidden(true);
    searchView_->deleteBtn()->setHidden(true);
    showPoster(6);
}

phone::TableViewCellPtr ZRSearchFriendVC::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    auto cell = std::static_pointer_cast<ZRFansViewCell>(table.dequeueReusableCellWithIdentifier(ZRFansViewCell::kReuseIdentifier));
    if (ip.row < 0 || size_t(ip.row) >= userList_.size()) return cell;
    auto user = userList_[size_t(ip.row)];
    cell->setSnUser(user);
    phone::Button& b = *cell->addBtn();
    b.setTag(ip.row);
    b.removeActionsForControlEvents(phone::ControlEventTouchUpInside);
    if (user->followStatus == 0 || user->followStatus == 2) {
        b.setSelected(false);
        b.addAction(phone::ControlEventTouchUpInside,
                    [this](phone::Control& c) { showAddButtonAction(static_cast<phone::Button&>(c)); });
    } else {
        b.setSelected(true);
    }
    return cell;
}

void ZRSearchFriendVC::showAddButtonAction(phone::Button& b) {
    if (b.isSelected()) return;
    if (b.tag() < 0 || size_t(b.tag()) >= userList_.size()) return;
    auto user = userList_[size_t(b.tag())];
    const int row = b.tag();
    b.setSelected(true);
    auto weak = std::weak_ptr<ZRSearchFriendVC>(std::static_pointer_cast<ZRSearchFriendVC>(shared_from_this()));
    ZRSNSService::sharedService().followUser(
        user,
        [weak, user, row](int64_t status) {
            ZRHUD::showWithStatus("关注成功！");
            user->followStatus = status;
            if (auto self = weak.lock()) self->selectecIndex_ = row;
            phone::NotificationCenter::defaultCenter().post(ZRNotificationTypeSearchList, user);
        },
        [](const phone::Error& e) { ZRHUD::showWithStatus(e.message); });
}

void ZRSearchFriendVC::reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    if (selectecIndex_ >= 0 && size_t(selectecIndex_) < userList_.size()) userList_[size_t(selectecIndex_)] = u;
    searchTableView_->reloadData();
}

void ZRSearchFriendVC::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (userList_.empty() || ip.row < 0 || size_t(ip.row) >= userList_.size()) return;
    selectecIndex_ = ip.row;
    ZRUserPopupView::showForUser(view(), userList_[size_t(ip.row)], 6);
}
