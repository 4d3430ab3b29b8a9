/*
 * Builds a table screen whose first row is a caption and whose other rows are share channels, with
 * a search bar as the section header. Loading the view builds the table first and then asks for
 * the user's own social profile, which arrives later through a callback and is kept in `snUser_`.
 * A tap on a channel row combines the signed-in user, that profile if it has arrived, and the
 * row's entry in `menuList()` into one share call. The search bar's button leads to the friend
 * search instead.
 */
#include "app/social/ZRAddFriendVC.h"

#include "app/Category/StringHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRSearchView.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "app/social/ZRAddThirdFriendCell.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRSearchFriendVC.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"

namespace {
const phone::Color kAddFriendGrey = phone::Color::fromRGB255(246, 246, 246);
}

ZRAddFriendVC::~ZRAddFriendVC() {
    // The table is created during `viewDidLoad`, so it is still null if the view never loaded. It
    // was given `this` as a raw pointer and the parent view shares its ownership, so both links
    // are cleared in case it outlives this object.
    if (addFriendTableView_) {
        addFriendTableView_->setDataSource(nullptr);
        addFriendTableView_->setDelegate(nullptr);
    }
}

const std::vector<ZRAddFriendVC::Channel>& ZRAddFriendVC::menuList() {
    // Order matters: table row n shows and shares entry n - 1. The row count is a fixed 5 in the
    // header, one caption plus these four entries, so a change in length must be made there too.
    static const std::vector<Channel> list = {
        {"微信", "WeChat.png", 22}, {"朋友圈", "Circle.png", 23}, {"QQ", "QQ.png", 24}, {"微博", "weibo.png", 1}};
    return list;
}

void ZRAddFriendVC::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    initWithUI();
    auto me = ZRDataService::sharedService().user();
    if (!me) return;
    // The request holds only a weak reference, so a reply that comes after the screen is gone is
    // dropped and does not keep it alive. On failure `snUser_` stays empty and sharing still
    // works.
    std::weak_ptr<ZRAddFriendVC> weak = std::static_pointer_cast<ZRAddFriendVC>(shared_from_this());
    ZRSNSService::sharedService().getUserInfoWithAccountId(
        me->accountId,
        [weak](const std::shared_ptr<ZRSNSUser>& user) {
            auto self = weak.lock();
            if (self && user) self->snUser_ = user;
        },
        [](const phone::Error&) {});
}

void ZRAddFriendVC::initWithUI() {
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setNavigationBackgroundColor(phone::Color::white());
    setTitleString("添加好友");
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    view()->setBackgroundColor(kAddFriendGrey);
    upLoadTableViewUI();
}

void ZRAddFriendVC::upLoadTableViewUI() {
    const phone::Rect b = view()->bounds();
    // The table starts 65 below the top and gives up the same height, so its bottom edge meets the
    // view's: a height of 665 leaves 600.
    addFriendTableView_ = std::make_shared<phone::TableView>(phone::Rect(0, 65, b.width(), b.height() - 65));
    addFriendTableView_->setDataSource(this);
    addFriendTableView_->setDelegate(this);
    addFriendTableView_->setSeparatorColor(kAddFriendGrey);
    addFriendTableView_->setSeparatorInset({0, 18, 0, 0});
    addFriendTableView_->setBackgroundColor(kAddFriendGrey);
    addFriendTableView_->registerCellFactory(ZRAddThirdFriendCell::kReuseIdentifier,
                                             [](const std::string& id) { return std::make_shared<ZRAddThirdFriendCell>(id); });
    addFriendTableView_->registerCellFactory("Cell", [](const std::string& id) { return std::make_shared<phone::TableViewCell>(id); });
    view()->addSubview(addFriendTableView_);
}

std::optional<double> ZRAddFriendVC::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& ip) {
    return ip.row == 0 ? 40.0 : 70.0;
}

phone::ViewPtr ZRAddFriendVC::viewForHeaderInSection(phone::TableView&, int) {
    // Built once and kept, so later header requests return the same search view and its button
    // action is added a single time.
    if (!searchHeader_) {
        auto search = std::make_shared<ZRSearchView>(false);
        search->placeholderLab()->setText("输入昵称查找好友");
        search->searchBtn()->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { entrySearchVC(); });
        searchHeader_ = search;
    }
    return searchHeader_;
}

phone::TableViewCellPtr ZRAddFriendVC::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        cell->setBackgroundColor(phone::Color::white());
        cell->setSelectionStyle(phone::TableViewCellSelectionStyle::None);
        cell->textLabel()->setText("邀请好友");
        cell->textLabel()->setTextColor(phone::Color::fromRGB255(200, 200, 200));
        cell->textLabel()->setFont(phone::Font::systemFont(15));
        return cell;
    }
    auto cell = std::static_pointer_cast<ZRAddThirdFriendCell>(
        table.dequeueReusableCellWithIdentifier(ZRAddThirdFriendCell::kReuseIdentifier));
    // Row 0 returned above, so row 1 reads entry 0 and row 4 reads entry 3.
    const Channel& channel = menuList()[size_t(ip.row - 1)];
    cell->headImageView()->setImage(phone::imageNamed(channel.picName));
    cell->titleLabel()->setText(channel.name);
    return cell;
}

void ZRAddFriendVC::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    if (ip.row == 0) return;
    table.deselectRowAtIndexPath(ip, true);
    shareInvitationAtRow(ip.row);
}

std::string ZRAddFriendVC::invitationText(const std::string& nickName) {
    return ZRAppConfig::settings().productSlogan + "，在Zestrel里搜“" + nickName + "”，加我! ";
}

std::string ZRAddFriendVC::invitationURL(const ZRUser& user, const ZRSNSUser* sn) {
    auto enc = [](const std::string& v) { return StringHelper::URLEncodedString(v); };
    std::string base = ZRAppConfig::settings().productWebURL;
    // Drops one trailing slash so that the path appended below does not begin with a double slash.
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/invitation.html?accId=" + enc(user.accountId) + "&nickname=" + enc(user.nickName) +
           "&sex=" + std::to_string(user.sex) + "&headImg=" + enc(user.userFace) +
           "&station=" + std::to_string(sn ? sn->cityId : 0) + "&city=" + enc(sn ? sn->cityName : std::string()) +
           "&count=" + std::to_string(sn ? sn->cardCount : 0);
}

void ZRAddFriendVC::shareInvitationAtRow(int row) {
    // This method is public, so it checks the row itself: 0 and 5 are both refused, which keeps
    // the `row - 1` index below within the list.
    if (row < 1 || row > int(menuList().size())) return;
    auto me = ZRDataService::sharedService().user();
    if (!me) return;
    // The pointer is null until the profile arrives; the link then carries `station=0`, an empty
    // `city` and `count=0`.
    const std::string url = invitationURL(*me, snUser_.get());
    phone::Logger::shared().info("shareUrlStr: " + url);
    ZRThirdOperateService::shareTextUrlStr(
        invitationText(me->nickName), url, menuList()[size_t(row - 1)].platformType, kShareTitle,
        [](const std::string& m) { ZRHUD::showWithStatus(m); }, [](const std::string& m) { ZRHUD::showWithStatus(m); });
}

void ZRAddFriendVC::entrySearchVC() {
    presentViewController(std::make_shared<ZRSearchFriendVC>(), false);
}

void ZRAddFriendVC::showLeftButtonAction(phone::Button&) {
    // Without a navigation controller the button does nothing.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
