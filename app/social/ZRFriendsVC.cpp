/*
 * Shows mutual friends below two buttons that lead to the followed users and the fans. The first
 * page's reply also carries the two totals written on those buttons. Follow changes arrive as
 * ZRNotificationTypeFriends and update the list, its count and the poster together. The base class
 * drives paging through requestPage and the apply methods.
 */
#include "app/social/ZRFriendsVC.h"

#include <algorithm>

#include "app/Category/DeviceHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/ZRTextFormat.h"
#include "app/social/ZRAddFriendVC.h"
#include "app/social/ZRAttentionViewController.h"
#include "app/social/ZRFansViewCell.h"
#include "app/social/ZRFansViewController.h"
#include "app/social/ZRSNSNotifications.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/RefreshHeader.h"

ZRFriendsVC::~ZRFriendsVC() {
    // The poster is shared and may outlive this controller, so its pointer back is cleared. It is
    // null if the view was never loaded.
    if (posterView_) posterView_->setDelegate(nullptr);
}

void ZRFriendsVC::viewDidLoad() {
    ZRSNSListViewController::viewDidLoad();
    // The order matters: the poster and the table are both placed from fansBtn_'s frame, and the
    // notification handler needs all of them.
    initWithUI();
    addFriendsPosterView();
    addUITableView();
    observe(ZRNotificationTypeFriends, [this](const std::shared_ptr<ZRSNSUser>& u) { reloadDataWithUI(u); });
}

void ZRFriendsVC::initWithUI() {
    setUpBar("朋友", "fans_return");
    setRightButtonImage(phone::imageNamed("fans_add"));
    rightButton()->setContentHorizontalAlignment(phone::ContentHorizontalAlignment::Right);
    rightButton()->setImageEdgeInsets({10, 32, 10, 15});
    const double W = view()->bounds().width();

    attentionBtn_ = std::make_shared<ZRFriendBbutton>(phone::Rect(10, 74, W - 20, 80), phone::imageNamed("monkey_1.png"), "关注");
    attentionBtn_->setBackColor(phone::Color::fromRGB255(255, 226, 127));
    // Clears the button's initial "2" until the first page brings the real total.
    attentionBtn_->numLabel()->setText("");
    attentionBtn_->whiteDotLab()->setHidden(true);
    attentionBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { showAttentionAction(); });
    view()->addSubview(attentionBtn_);

    // Starts at 74 + 80 + 5 = 159 and ends at 239, so the table begins at 254.
    fansBtn_ = std::make_shared<ZRFriendBbutton>(phone::Rect(10, attentionBtn_->frame().maxY() + 5, W - 20, 80),
                                                 phone::imageNamed("monkey_2.png"), "粉丝");
    fansBtn_->setBackColor(phone::Color::fromRGB255(255, 167, 117));
    fansBtn_->numLabel()->setText("");
    fansBtn_->whiteDotLab()->setHidden(true);
    fansBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { showfansAction(); });
    // Read once while the view loads; a count of 0 leaves the badge hidden.
    const int64_t unread = ZRSNSService::sharedService().unreadMessagCounteWithType("follow");
    if (unread > 0) {
        fansBtn_->whiteDotLab()->setHidden(false);
        fansBtn_->whiteDotLab()->setText(zrTextFormat("%lld", static_cast<long long>(unread)));
    }
    view()->addSubview(fansBtn_);
}

void ZRFriendsVC::addFriendsPosterView() {
    const phone::Rect b = view()->bounds();
    const double top = fansBtn_->frame().maxY();
    posterView_ = std::make_shared<ZRPosterView>(top + 40, 20);
    posterView_->setPosterViewType(1);
    posterView_->showAddFriendBtn();
    posterView_->setDelegate(this);
    posterView_->setHidden(true);
    // Centred in the space below the buttons, except on an iPad, where the position given to the
    // constructor stays.
    if (!DeviceHelper::iPad()) posterView_->setCenter(phone::Point(b.width() / 2, top + (b.height() - top) / 2));
    view()->addSubview(posterView_);
}

void ZRFriendsVC::addUITableView() {
    const phone::Rect b = view()->bounds();
    const double top = fansBtn_->frame().maxY() + 15;
    addTableView(phone::Rect(0, top, b.width(), b.height() - top));
    auto header = std::make_shared<phone::View>(phone::Rect(0, 0, b.width(), 35));
    header->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    headTitleLab_ = std::make_shared<phone::Label>(phone::Rect(15, 0, 120, 20));
    headTitleLab_->setFont(phone::Font::systemFont(15));
    headTitleLab_->setTextColor(phone::Color::fromRGB255(178, 178, 178));
    header->addSubview(headTitleLab_);
    // A table header view scrolls with the rows, so the count moves away with the list.
    tableView_->setTableHeaderView(header);
    addRefreshHeader();
}

void ZRFriendsVC::requestPage(int64_t page, PageSuccess success, PageFailure failure) {
    ZRSNSService::sharedService().getFriendsListWithPageNumber(page, std::move(success), std::move(failure));
}

void ZRFriendsVC::loadNewData() {
    ZRSNSListViewController::loadNewData();
    // Ends the refresh as soon as the request has been started, without waiting for its reply.
    endHeaderRefreshing();
}

void ZRFriendsVC::applyFirstPage(const ZRSNSSearchResult& r) {
    // Gives the text for a total: 12 becomes "12", while 0, a missing key or a userInfo that is no
    // object becomes an empty text.
    auto number = [&](const char* key) {
        if (!r.userInfo.is_object() || !r.userInfo.contains(key)) return std::string();
        const int64_t n = DictionaryHelper::zr_intForKey(r.userInfo, key);
        return n == 0 ? std::string() : zrTextFormat("%lld", static_cast<long long>(n));
    };
    // Set before the check for an empty list, because a user without mutual friends can still have
    // fans and followed users.
    attentionBtn_->numLabel()->setText(number("followCount"));
    fansBtn_->numLabel()->setText(number("fansCount"));
    if (r.allUserCount <= 0) {
        userList_.clear();
        showPosterWhenEmpty();
        return;
    }
    allUserCount_ = r.allUserCount;
    showHeaderCount();
    userList_ = r.users;
    tableView_->reloadData();
    showPosterWhenEmpty();
    // A single page needs no footer, as there is nothing more to load.
    if (r.allPageNumber > 1) attachLoadMoreFooter();
}

void ZRFriendsVC::applyFirstPageFailure() {
    tableView_->setHidden(true);
    // The poster was set up to invite adding friends; after a failed load it changes to type 0
    // without that button.
    posterView_->hiddenAddFriendBtn();
    posterView_->setPosterViewType(0);
    posterView_->setHidden(false);
}

void ZRFriendsVC::showHeaderCount() {
    headTitleLab_->setText(zrTextFormat("%lld个相互关注", static_cast<long long>(allUserCount_)));
}

std::shared_ptr<ZRSNSUser> ZRFriendsVC::containsObjectSnUser(const ZRSNSUser& user) const {
    for (const auto& u : userList_) {
        if (u->accountId == user.accountId) return u;
    }
    return nullptr;
}

// The count moves just when the list does: if the same follow is posted twice, the second finds
// the user and 13 stays 13. Statuses other than 0 to 3 change neither.
void ZRFriendsVC::reloadDataWithUI(const std::shared_ptr<ZRSNSUser>& u) {
    auto found = containsObjectSnUser(*u);
    if (u->followStatus == 1 || u->followStatus == 3) {
        if (!found) {
            userList_.insert(userList_.begin(), u);
            ++allUserCount_;
        }
    } else if (u->followStatus == 0 || u->followStatus == 2) {
        if (found) {
            // Found is an element of this list, so the search cannot come back with end().
            userList_.erase(std::find(userList_.begin(), userList_.end(), found));
            --allUserCount_;
        }
    }
    showPosterWhenEmpty();
    showHeaderCount();
    tableView_->reloadData();
}

// Everyone listed here is already followed, so the row goes without a follow button and its texts
// get the extra width.
void ZRFriendsVC::configureCell(ZRFansViewCell& cell, const phone::IndexPath&) { cell.setAddBtnShown(false); }

void ZRFriendsVC::showRightButtonAction(phone::Button&) { clickAddFriendsButtonShow(); }

void ZRFriendsVC::clickAddFriendsButtonShow() {
    // Outside a navigation controller the tap does nothing.
    if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<ZRAddFriendVC>(), true);
}

void ZRFriendsVC::showAttentionAction() {
    if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<ZRAttentionViewController>(), true);
}

void ZRFriendsVC::showfansAction() {
    // Hidden by hand, since the badge is not read from the service again when the user comes back;
    // the next line clears the stored count for later screens.
    fansBtn_->whiteDotLab()->setHidden(true);
    ZRSNSService::sharedService().resetUnreadMessageCountWithType("follow");
    if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<ZRFansViewController>(), true);
}
