/*
 * Drives the settings table from fixed tables of rows: section and row numbers select the row
 * count, the icon and caption, and the action on a tap. The row counts, the caption table and the
 * tap switch must therefore change together. A tap on the calendar switch is stored at once, but
 * the change is announced when the back button leaves the screen. Logout asks first, then tells
 * the server, and posts the logout notification when the session is over.
 */
#include "app/account/ZRSettingViewController.h"

#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTMLViewController.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRContactViewController.h"
#include "app/account/ZRFeedbackViewController.h"
#include "app/account/ZRModifyInfoViewController.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"

namespace {
// One icon and caption; both are null in the entries that pad a section to three rows.
struct SettingRow {
    const char* icon;
    const char* title;
};
// Sections 1 to 4; section 0 is the mode switch and section 5 the logout.
const SettingRow kSettingRows[4][3] = {
    {{"setting_ic_profile", "个人资料"}, {nullptr, nullptr}, {nullptr, nullptr}},
    {{"setting_ic_managecard", "卡片管理"}, {"setting_ic_manageclock", "闹钟管理"}, {nullptr, nullptr}},
    {{"setting_ic_question", "常见问题"}, {"setting_ic_suggestion", "我要吐槽"}, {"setting_ic_review", "给个好评"}},
    {{"setting_ic_contact", "联系我们"}, {"setting_ic_info", "当前版本"}, {nullptr, nullptr}},
};
}  // namespace

ZRSettingViewController::~ZRSettingViewController() {
    // The table holds plain pointers to this screen and may outlive this destructor's body through
    // the view tree, so they are cleared first. The table is null if the view was never loaded.
    if (tableview_) {
        tableview_->setDataSource(nullptr);
        tableview_->setDelegate(nullptr);
    }
}

void ZRSettingViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    phone::View& root = *view();
    const double w = phone::Screen::main().bounds().width(), h = phone::Screen::main().bounds().height();
    backBtn_ = ZRAccountParts::addTitleBar(root, w, "设置", 15, [this] { backBtnClick(); });

    tableview_ = std::make_shared<phone::TableView>(phone::Rect(0, 64, w, h - 64), phone::TableViewStyle::Grouped);
    tableview_->setBackgroundColor(phone::Color::clear());
    root.addSubview(tableview_);
    setUpTableview();
    // Kept for the comparison in backBtnClick. Switching from 0 to 1 and back to 0 before leaving
    // therefore counts as no change.
    oldCalendarMode_ = phone::UserDefaults::standard().integerForKey("ZRCalendarMode");
}

void ZRSettingViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void ZRSettingViewController::viewDidAppear(bool animated) {
    phone::ViewController::viewDidAppear(animated);
    // Builds the rows again at each appearance, including the return from a pushed screen.
    tableview_->reloadData();
}

void ZRSettingViewController::setUpTableview() {
    tableview_->setDataSource(this);
    tableview_->setDelegate(this);
    // The cells draw their own lines, which can be hidden row by row.
    tableview_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    tableview_->registerCellFactory(ZRSettingCell::kReuseIdentifier,
                                    [](const std::string&) { return std::make_shared<ZRSettingCell>(); });
}

int ZRSettingViewController::numberOfRowsInSection(phone::TableView&, int section) {
    static const int rows[6] = {1, 1, 2, 3, 2, 1};
    // Sections 1 to 4 must not exceed the three entries per section in kSettingRows. An unknown
    // section has no rows.
    return section >= 0 && section < 6 ? rows[section] : 0;
}

std::optional<double> ZRSettingViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& p) {
    const double w = phone::Screen::main().bounds().width();
    // On a 414-point screen the switch row is 82.8 points high and the others 66.24.
    return w / 375 * (p.section == 0 ? 75 : 60);
}

phone::TableViewCellPtr ZRSettingViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    // The cast relies on the factory registered in setUpTableview, which makes a ZRSettingCell for
    // this identifier.
    auto cell = std::static_pointer_cast<ZRSettingCell>(table.dequeueReusableCellWithIdentifier(ZRSettingCell::kReuseIdentifier, p));
    reloadCellWhenSupportStep(*cell, p);
    return cell;
}

// Starts from the default look, then changes what the row needs. Sections 0 and 5 return early
// because they have no entry in kSettingRows: the index section - 1 would be -1 or 4.
void ZRSettingViewController::reloadCellWhenSupportStep(ZRSettingCell& cell, const phone::IndexPath& p) {
    cell.resetToDefault();
    if (p.section == 0) {
        cell.iconImageView()->setHidden(true);
        cell.titleLab()->setHidden(true);
        cell.exchangeModelLab()->setHidden(false);
        cell.segment()->setHidden(false);
        cell.segment()->delegate = this;
        cell.setArrowHidden(true);
        cell.lineView()->setHidden(true);
        cell.setSelectionStyle(phone::TableViewCellSelectionStyle::None);
        // The layout pass reads the stored mode back onto the switch, which matters for a reused
        // cell whose size has not changed.
        cell.setNeedsLayout();
        return;
    }
    if (p.section == 5) {
        cell.iconImageView()->setHidden(true);
        cell.titleLab()->setText("");
        cell.loginoutView()->setHidden(false);
        cell.setArrowHidden(true);
        cell.lineView()->setHidden(true);
        // The selection style stays grey here, since this row reacts to a tap.
        return;
    }
    const SettingRow& row = kSettingRows[p.section - 1][p.row];
    cell.iconImageView()->setImage(row.icon ? phone::imageNamed(row.icon) : nullptr);
    cell.titleLab()->setText(row.title ? row.title : "");
    // The line separates the rows inside a section: none under each section's last row.
    cell.lineView()->setHidden(p.row == numberOfRowsInSection(*tableview_, p.section) - 1);
    // The version row shows information and has no action, so it loses the arrow and the tap
    // highlight.
    if (p.section == 4 && p.row == 1) {
        cell.versionLab()->setHidden(false);
        cell.versionLab()->setText("v" + ZRAppConfig::settings().shortVersion);
        cell.setArrowHidden(true);
        cell.setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    }
}

void ZRSettingViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    clickCellSupportStep(p);
}

void ZRSettingViewController::clickCellSupportStep(const phone::IndexPath& p) {
    // Section and row form one number, so section 3, row 1 is case 31. This stays unique while a
    // section has at most ten rows. The switch row (0) and the version row (41) fall through to
    // the default and do nothing.
    switch (p.section * 10 + p.row) {
        case 10: push(std::make_shared<ZRModifyInfoViewController>()); break;
        case 20: openCardScreen<ZRRoute::CardManage>(); break;
        case 21: openCardScreen<ZRRoute::ManageClock>(); break;
        case 30: normalQuestions(); break;
        case 31: push(std::make_shared<ZRFeedbackViewController>()); break;
        case 32: evaluation(); break;
        case 40: contactUs(); break;
        case 50: loginOut(); break;
        default: break;
    }
}

void ZRSettingViewController::push(std::shared_ptr<phone::ViewController> screen) {
    if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

// The definition may follow its use in clickCellSupportStep because the template is private and
// instantiated in this file alone. Route must be constructible from the navigation controller as
// its first value.
template <class Route>
void ZRSettingViewController::openCardScreen() {
    if (auto* nav = navigationController()) ZRHomeRouter::shared().open(Route{nav});
}

void ZRSettingViewController::normalQuestions() {
    auto page = std::make_shared<ZRHTMLViewController>();
    page->pageTitle = "常见问题";
    page->targetUrl = ZRAppConfig::settings().productWebURL + "/question.html";
    push(page);
}

void ZRSettingViewController::evaluation() { phone::Application::shared().openURL(ZRAppConfig::settings().appReviewURL); }

void ZRSettingViewController::contactUs() { push(std::make_shared<ZRContactViewController>()); }

void ZRSettingViewController::clickCalendarBtnSelectedModel(unsigned long mode) {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarSetCalendarModelSwitchoverClick);
    auto& defaults = phone::UserDefaults::standard();
    // Stores the two values that the cell's layout accepts; any other mode is recorded as an event
    // but not saved.
    if (mode == 0 || mode == 1) defaults.setInteger("ZRCalendarMode", static_cast<int64_t>(mode));
    defaults.synchronize();
}

void ZRSettingViewController::backBtnClick() {
    // Mode changes are compared with the value read in viewDidLoad, so several switches while the
    // screen is open lead to at most one notification here.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    if (phone::UserDefaults::standard().integerForKey("ZRCalendarMode") != oldCalendarMode_)
        kZRCalendarModeChangeNotification.post("set_model");
}

void ZRSettingViewController::loginOut() {
    // The callbacks capture nothing of this screen, so a late reply does not depend on it still
    // existing.
    auto alert = std::make_shared<ZRAlertView>("退出此账号？", "确认退出", std::string("点错了"), [] {
        phone::ProgressHUD::show();
        // Shared by the success reply and by the rejected-token case below. The local session is
        // left alone until one of the two happens.
        auto loggedOut = [] {
            phone::ProgressHUD::dismiss();
            phone::NotificationCenter::defaultCenter().post(kZRLogoutNotification);
        };
        ZRHTTPManager::sharedManager().POSTWithURL(
            ZRAppConfig::userAPIWithString("logout.shtml"), phone::Json{{"token", ZRHTTPManager::sharedManager().token()}},
            [loggedOut](const phone::Json&) { loggedOut(); },
            [loggedOut](const phone::Error& error) {
                // The server no longer takes the token: the session is over all the same.
                const std::string text = error.message;
                // The decision rests on the message text: one containing 无效 or 失效 ends the
                // session, while another failure, such as a lost connection, keeps the user logged
                // in and shows a hint.
                if (text.find("无效") != std::string::npos || text.find("失效") != std::string::npos) loggedOut();
                else phone::ProgressHUD::showInfoWithStatus("退出登录失败");
            });
    });
    alert->present();
}
