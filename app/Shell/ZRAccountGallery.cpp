// Gallery states of the account screens and popups.
#include <memory>

#include "app/DataCenter/ZRDataService.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/account/ZRCompleteInfoViewController1.h"
#include "app/account/ZRContactViewController.h"
#include "app/account/ZRCompleteInfoViewController2.h"
#include "app/account/ZRFeedbackTipsView.h"
#include "app/account/ZRFeedbackViewController.h"
#include "app/account/ZRLogingAlterView.h"
#include "app/account/ZRModifyInfoViewController.h"
#include "app/account/ZRNewVersionTipsView.h"
#include "app/account/ZRPhoneLoginViewController.h"
#include "app/account/ZRSettingViewController.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRTopTipsView.h"
#include "app/account/ZRUpgradeTipsView.h"
#include "app/account/ZRWechatAlertView.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Window.h"

namespace {
// Puts the screen into the window and lays it out before returning it, so that a caller can go
// straight on to fill its fields.
std::shared_ptr<ZRFeedbackViewController> accountGalleryFeedback(phone::Window& w) {
    auto screen = std::make_shared<ZRFeedbackViewController>();
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    w.layoutIfNeeded();
    return screen;
}
// `screen` pushed without animation over a plain root, as the home screen pushes it.
template <class T>
std::shared_ptr<T> accountGalleryPushed(phone::Window& w, std::shared_ptr<T> screen) {
    // The plain controller underneath makes `screen` the second on the stack, so it appears as a
    // pushed screen with something to go back to, and not as a root.
    auto nav = std::make_shared<ZRNavigationController>(std::make_shared<phone::ViewController>());
    w.setRootViewController(nav);
    nav->pushViewController(screen, false);
    w.layoutIfNeeded();
    return screen;
}
// defaultType is set before the push, so that it is in place when the view loads. The callers
// below pass 1 for the login form and 0 for registration.
std::shared_ptr<ZRPhoneLoginViewController> accountGalleryPhone(phone::Window& w, int64_t defaultType) {
    auto screen = std::make_shared<ZRPhoneLoginViewController>();
    screen->defaultType = defaultType;
    return accountGalleryPushed(w, screen);
}
}  // namespace

// Registers each state as a closure that captures nothing and makes its own screen or popup. What
// the closures share is process-wide: the user defaults, the popup queue and the data service's
// user. A state that depends on one of these writes it before it creates its screen.
void registerAccountGalleryStates(ZRGallery& g) {
    g.add("feedback", "empty", [](phone::Window& w) { accountGalleryFeedback(w); });
    g.add("feedback", "typed", [](phone::Window& w) {
        auto screen = accountGalleryFeedback(w);
        screen->textView()->insertText("跑步打卡的时候希望能看到上周同一天的距离，对比一下进步。");
        screen->textField()->insertText("runner@zestrel.example");
        screen->textField()->resignFirstResponder();
    });
    g.add("feedback_tips", "shown", [](phone::Window&) {
        // Popups take no window here: they go through the shared queue, which is why the parameter
        // is unnamed.
        ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRFeedbackTipsView>());
    });
    g.add("new_version", "short", [](phone::Window&) {
        ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRNewVersionTipsView>(
            phone::Json{{"versionId", "270"}, {"versionName", "2.7.0"}, {"versionContent", "1. 新增好友排行\n2. 修复已知问题"}}));
    });
    g.add("new_version", "long_notes", [](phone::Window&) {
        std::string notes;
        // Eight numbered lines, "1. " to "8. ", each ended by a newline, against the two lines of
        // the short state, to show how the popup copes with long text.
        for (int i = 1; i <= 8; ++i) notes += std::to_string(i) + ". 跑步记录页面的体验改进，数据同步更快更稳定\n";
        ZRPopupQueue::sharedQueue().addView(
            std::make_shared<ZRNewVersionTipsView>(phone::Json{{"versionId", "270"}, {"versionContent", notes}}));
    });
    g.add("top_tips", "positive", [](phone::Window&) { ZRTopTipsView::showWithTips("发送验证码成功!", true); }, 0.5);
    g.add("top_tips", "negative", [](phone::Window&) { ZRTopTipsView::showWithTips("请输入正确的手机号码!", false); }, 0.5);
    g.add("upgrade_tips", "page1", [](phone::Window&) {
        ZRPopupQueue::sharedQueue().addView(std::make_shared<ZRUpgradeTipsView>());
    }, 0.5);
    g.add("upgrade_tips", "page2", [](phone::Window&) {
        auto pager = std::make_shared<ZRUpgradeTipsView>();
        ZRPopupQueue::sharedQueue().addView(pager);
        // One pager width to the right is the second page: on a pager 375 wide the offset is 375.
        // The width is read after the pager has gone to the queue.
        pager->scrollView()->setContentOffset(phone::Point(pager->bounds().width(), 0));
    }, 0.5);
    g.add("login", "first", [](phone::Window& w) { accountGalleryPushed(w, std::make_shared<ZRThirdLoginViewController>()); }, 2.5);
    g.add("login", "visitor", [](phone::Window& w) {
        // Written before the controller exists, so that the screen finds the key however early it
        // looks.
        phone::UserDefaults::standard().setString(ZRThirdLoginViewController::kLoginFirstKey, "1");
        accountGalleryPushed(w, std::make_shared<ZRThirdLoginViewController>());
    }, 2.5);
    // The user's data written by a newer version of the app: why nobody is signed in stays on the screen.
    g.add("login", "newer_data", [](phone::Window& w) {
        // The login screen goes in first and the alert comes after it, so that the message stands
        // over the screen it explains.
        accountGalleryPushed(w, std::make_shared<ZRThirdLoginViewController>());
        ZRAlertView::showWithMessage(ZRDataService::kNewerVersionText, ZRDataService::kNewerVersionButton);
    }, 2.5);
    g.add("phone_login", "login", [](phone::Window& w) {
        auto screen = accountGalleryPhone(w, 1);
        screen->phoneNumberLoginView()->phoneNumberTF()->setText("13800000000");
        screen->phoneNumberLoginView()->pwdTF()->setText("secret");
        // Called by hand once both fields are filled, so that the form judges number and password
        // together, as after typing.
        screen->phoneNumberLoginView()->textChanged();
    });
    g.add("phone_login", "register", [](phone::Window& w) {
        auto screen = accountGalleryPhone(w, 0);
        ZRRegisterView& form = *screen->registerView();
        form.phoneNumberTF()->setText("13912345678");
        // Runs before the button and label are set by hand: whatever the form does to them in
        // answer to the new text, the countdown look below has the last word.
        form.textChanged();
        form.verCodeBtn()->setHidden(true);  // as while a resend countdown runs
        form.label()->setHidden(false);
        form.label()->setText("重发(42 s)");
    });
    g.add("phone_login", "reset", [](phone::Window& w) {
        auto screen = accountGalleryPhone(w, 1);
        // Starts from the login form and switches as the screen itself does, instead of opening
        // the reset form directly. The title is then set here.
        screen->exchangePhoneNumberToResetPwd();
        screen->titleLab()->setText("找回密码");
    }, 1);
    // The only pointer held here dies with the statement, so the prompt stays up through whatever
    // reference present() takes. The next state works the same way.
    g.add("login_prompt", "shown", [](phone::Window&) { std::make_shared<ZRLogingAlterView>(nullptr)->present(); }, 0.5);
    g.add("wechat_alert", "shown", [](phone::Window&) { std::make_shared<ZRWechatAlertView>(nullptr)->present(); }, 0.5);
    g.add("complete_info1", "default", [](phone::Window& w) {
        auto screen = accountGalleryPushed(w, std::make_shared<ZRCompleteInfoViewController1>());
        screen->nickNameTF()->setText("跑步的猴子");
    });
    g.add("complete_info2", "male", [](phone::Window& w) {
        auto screen = std::make_shared<ZRCompleteInfoViewController2>();
        // Chosen before the push, so that the view loads with the selection already made; 1 is
        // male.
        screen->sex = 1;
        accountGalleryPushed(w, screen);
    });
    g.add("settings", "month", [](phone::Window& w) { accountGalleryPushed(w, std::make_shared<ZRSettingViewController>()); }, 1);
    g.add("settings", "week", [](phone::Window& w) {
        // Mode 1 is the week view. It must be stored before the settings screen is made, or the
        // screen could come up with the former mode.
        phone::UserDefaults::standard().setInteger("ZRCalendarMode", 1);
        accountGalleryPushed(w, std::make_shared<ZRSettingViewController>());
    }, 1);
    g.add("contact", "default", [](phone::Window& w) { accountGalleryPushed(w, std::make_shared<ZRContactViewController>()); }, 1);
    g.add("modify_info", "rows", [](phone::Window& w) {
        auto user = std::make_shared<ZRUser>();
        user->accountId = "u3001";
        user->nickName = "跑步的猴子";
        user->sex = 1;
        user->birthday = "1988";
        user->height = 176;
        user->setWeight(64.5);
        // The complete user goes to the data service before the screen is made. It remains the
        // current user after this state has been built.
        ZRDataService::sharedService().setUser(user);
        accountGalleryPushed(w, std::make_shared<ZRModifyInfoViewController>());
    }, 1);
    // Makes no user of its own: the screen works with the one the data service holds at that
    // moment.
    g.add("modify_info", "sheet", [](phone::Window& w) {
        auto screen = accountGalleryPushed(w, std::make_shared<ZRModifyInfoViewController>());
        // Lays out the table first, so that its rows exist when the selection below arrives.
        screen->tableView()->layoutIfNeeded();
        // Calls the delegate method directly in place of a tap. The section comes first in the
        // path: this is row 0 of section 4, the fifth one.
        screen->didSelectRowAtIndexPath(*screen->tableView(), phone::IndexPath(4, 0));
    }, 1);
}
