/*
 * Places the parts by hand: from the sex button down, a part's y comes from the bottom edge of the
 * one above, so viewDidLoad has to build them in screen order. The rulers come last, because their
 * scrolling makes showValues write into both labels. From then on the labels' texts and the
 * button's selected state are the data, and userinfo() reads those, not the rulers or sex. The
 * reply goes through saveTokenAndUserInfoWith, which stores the login before announcing it.
 */
#include "app/account/ZRCompleteInfoViewController2.h"

#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRThirdLoginViewController.h"
#include "app/account/ZRTopTipsView.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"

namespace {
std::shared_ptr<phone::Label> completeInfo2Label(const phone::Rect& frame, double size, const char* hex) {
    auto l = std::make_shared<phone::Label>(frame);
    l->setTextAlignment(phone::TextAlignment::Center);
    l->setFont(phone::Font::systemFont(size));
    l->setTextColor(ColorHelper::colorWithHexString(hex));
    return l;
}
std::shared_ptr<phone::View> completeInfo2Line(double y, double w) {
    auto line = std::make_shared<phone::View>(phone::Rect(35, y, w - 70, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("eeeeee"));
    return line;
}
}  // namespace

ZRCompleteInfoViewController2::~ZRCompleteInfoViewController2() {
    // The rulers hold a plain pointer to this controller and are shared with the view tree, so
    // they can outlive it; clearing the delegate keeps a late scroll from reaching a destroyed
    // object. Both are null if the view was never loaded.
    if (heightDialView_) heightDialView_->delegate = nullptr;
    if (weightDialView_) weightDialView_->delegate = nullptr;
}

void ZRCompleteInfoViewController2::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    phone::View& root = *view();
    root.setBackgroundColor(phone::Color::white());
    const double w = phone::Screen::main().bounds().width(), k = w / 375;
    // The distances between the parts, tighter on small screens.
    if (DeviceHelper::iPhone5()) {
        // The distances are read once, while the frames below are computed, so they must be
        // settled here; changing them later moves nothing.
        sexToTopCon_ = 20, line1ToTopCon_ = 12, heightToTopCon_ = 10, weightToTopCon_ = 10;
        if (DeviceHelper::iPhone4()) {
            sexToTopCon_ = 10, line1ToTopCon_ = 6, heightToTopCon_ = 5, weightToTopCon_ = 5, line2ToTopCon_ = -5,
            heightLabelToTopCon_ = 0, weightLabelToTopCon_ = 0;
        }
    }

    backBtn_ = ZRAccountParts::addBackButton(root, [this] { backBtnClick(); });
    ZRAccountParts::addTitle(root, w, "完善资料");

    const double side = 96 * k;
    // With the default distances and a 375-point width the button spans y 104 to 200, the hint 206
    // to 224 and the height ruler's holder 325 to 380.
    sexBtn_ = std::make_shared<phone::Button>(phone::Rect((w - side) / 2, 64 + sexToTopCon_, side, side));
    sexBtn_->setAccessibilityLabel("性别");
    sexBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { sexBtnClick(); });
    root.addSubview(sexBtn_);
    auto sexHint = completeInfo2Label(phone::Rect(0, sexBtn_->frame().maxY() + 6, w, 18), 13, "999999");
    sexHint->setText("点击切换性别");
    root.addSubview(sexHint);

    auto line1 = completeInfo2Line(sexHint->frame().maxY() + line1ToTopCon_, w);
    root.addSubview(line1);
    auto heightTitle = completeInfo2Label(phone::Rect(0, line1->frame().maxY() + heightToTopCon_, w, 18), 14, "999999");
    heightTitle->setText("身高(cm)");
    root.addSubview(heightTitle);
    heightLabel_ = completeInfo2Label(phone::Rect(0, heightTitle->frame().maxY() + heightLabelToTopCon_, w, 30), 26, "333333");
    heightLabel_->setFont(phone::Font::boldSystemFont(26));
    root.addSubview(heightLabel_);
    // A holder of fixed height lets the parts below be placed before the ruler itself exists.
    heightView_ = std::make_shared<phone::View>(phone::Rect(0, heightLabel_->frame().maxY() + 4, w, 55));
    root.addSubview(heightView_);

    auto weightTitle = completeInfo2Label(phone::Rect(0, heightView_->frame().maxY() + weightToTopCon_, w, 18), 14, "999999");
    weightTitle->setText("体重(kg)");
    root.addSubview(weightTitle);
    weightLabel_ = completeInfo2Label(phone::Rect(0, weightTitle->frame().maxY() + weightLabelToTopCon_, w, 30), 26, "333333");
    weightLabel_->setFont(phone::Font::boldSystemFont(26));
    root.addSubview(weightLabel_);
    weightView_ = std::make_shared<phone::View>(phone::Rect(0, weightLabel_->frame().maxY() + 4, w, 55));
    root.addSubview(weightView_);
    auto line2 = completeInfo2Line(weightView_->frame().maxY() + line2ToTopCon_, w);
    root.addSubview(line2);

    completeBtn_ = ZRAccountParts::wideButton(phone::Rect(35 * k, line2->frame().maxY() + 24 * k, w - 70 * k, 46 * k), "完成",
                                              k, [this] { completeBtnClick(); });
    root.addSubview(completeBtn_);

    // The starting values, 170 and 60, match the fallbacks in userinfo(). Reports sent while
    // either ruler is being built are dropped by showValues, hence the explicit call at the end.
    heightDialView_ = makeRuler(*heightView_, 55, 80, 250, 1, 170, 55);
    weightDialView_ = makeRuler(*weightView_, weightView_->frame().height(), 20, 200, 0.1, 60, weightView_->frame().height());
    // Only 1 selects the boy; the default 0 shows the girl and would be sent as 2. sex is read
    // just this once, and later taps change the button's state, not the field.
    sexBtn_->setImage(phone::imageNamed(sex == 1 ? "complete_info_sex_boy" : "complete_info_sex_girl"));
    sexBtn_->setSelected(sex == 1);
    showValues();
}

void ZRCompleteInfoViewController2::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

std::shared_ptr<ZRRuleView> ZRCompleteInfoViewController2::makeRuler(phone::View& container, double height, int64_t from,
                                                                     int64_t to, double step, double start,
                                                                     double leftFadeHeight) {
    const double w = phone::Screen::main().bounds().width();
    auto ruler = std::make_shared<ZRRuleView>(phone::Rect(0, 0, w, height));
    ZRAccountParts::styleRuler(*ruler);
    ruler->setRangeFrom(from, to, step, 10);
    ruler->delegate = this;
    // The delegate is already set, so this can call back before the member variable holds the new
    // ruler.
    ruler->setCurrentValue(start);
    container.addSubview(ruler);
    ZRAccountParts::addRulerFades(container, w, leftFadeHeight, container.frame().height());
    return ruler;
}

void ZRCompleteInfoViewController2::showValues() {
    if (!heightDialView_ || !weightDialView_) return;  // a ruler reports while it is being set up
    // The cast drops the fraction, so 170.9 shows as 170, while the weight is rounded to one
    // decimal: 60.26 becomes 60.3.
    heightLabel_->setText(std::to_string(static_cast<long>(heightDialView_->currentValue())));
    char weight[32];
    std::snprintf(weight, sizeof weight, "%.1f", weightDialView_->currentValue());
    weightLabel_->setText(weight);
}

void ZRCompleteInfoViewController2::scrollViewDidScroll(phone::ScrollView&) { showValues(); }

void ZRCompleteInfoViewController2::sexBtnClick() {
    const bool male = !sexBtn_->isSelected();
    sexBtn_->setImage(phone::imageNamed(male ? "complete_info_sex_boy" : "complete_info_sex_girl"));
    sexBtn_->setSelected(male);
}

void ZRCompleteInfoViewController2::backBtnClick() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Needs a loaded view, since it reads the labels and the button without a null check. Height and
// weight go out as strings and sex as a number; an untouched screen gives "170", and "60.0" rather
// than the fallback "60".
phone::Json ZRCompleteInfoViewController2::userinfo() const {
    const std::string height = heightLabel_->text(), weight = weightLabel_->text();
    return phone::Json{{"birthday", birthStr.value_or("1990")},
                       {"nickName", nickName.value_or(ZRThirdLoginViewController::kDefaultNickName)},
                       {"sex", sexBtn_->isSelected() ? 1 : 2},
                       {"height", height.empty() ? std::string("170") : height},
                       {"weight", weight.empty() ? std::string("60") : weight},
                       {"userFace", localUseFace.value_or("")}};
}

void ZRCompleteInfoViewController2::completeBtnClick() {
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::LoginCompleteInfoButtonClick2);
    const phone::Json params = {{"token", ZRHTTPManager::sharedManager().token()}, {"userinfo", userinfo()}};
    phone::ProgressHUD::show();
    // The reply handler holds this shared pointer, so the controller stays alive until the request
    // is done even if the user has gone back. It must therefore be owned by a shared_ptr.
    auto self = std::static_pointer_cast<ZRCompleteInfoViewController2>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("updateinfo.shtml"), params,
        [self](const phone::Json& reply) {
            phone::ProgressHUD::dismiss();
            self->saveTokenAndUserInfoWith(reply);
        },
        ZRAccountParts::showFailure);
}

void ZRCompleteInfoViewController2::saveTokenAndUserInfoWith(const phone::Json& reply) {
    const std::string token = DictionaryHelper::zr_stringForKey(reply, "token").value_or("");
    auto info = DictionaryHelper::zr_dictionaryForKey(reply, "userinfo");
    // Without a userinfo dictionary, or when no user can be made from it, nothing is stored and
    // the screen stays.
    if (!info) return;
    phone::Json userinfo = *info;
    // Added to the copy before the user is built, so both the user object and the saved login
    // state come from a dictionary that has it.
    userinfo["newUser"] = 1;
    auto user = ZRUser::fromJson(userinfo);
    if (!user) return;
    // The reply carries the token beside userinfo, not as part of what is passed to fromJson, so
    // it is set by hand before the user is handed to the data service.
    user->token = token;
    auto& data = ZRDataService::sharedService();
    data.saveLoginState(userinfo, token);
    if (!data.setUser(user)) {
        ZRAccountParts::showSignInFailure();
        return;
    }
    // An incomplete profile is already stored at this point, but sends no notification and leaves
    // the screen open.
    if (!user->iscompleteinfo) return;
    const phone::Json isNew = {{"isNewUser", 1}};
    phone::NotificationCenter::defaultCenter().post(kZRLoginSucceedNotification, std::any(isNew), isNew);
    // Looked up after the post: if an observer has already taken this screen off its stack, the
    // null check skips the pop.
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
}
