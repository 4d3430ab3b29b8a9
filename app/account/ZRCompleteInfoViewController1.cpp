/*
 * Lays out the first profile step, fills it from the stored user and carries the entries on to the
 * second. Whatever its source, the avatar ends up in headImage_, the picture that is uploaded. The
 * next button starts a chain in which each request is sent from the success reply of the one
 * before, and a failure ends the chain with a tip. The screen is a plain-pointer delegate of the
 * text field, ruler and picker and observes the keyboard, all of which its destructor undoes.
 */
#include "app/account/ZRCompleteInfoViewController1.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRReuseService.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRAvatarImage.h"
#include "app/account/ZRCompleteInfoViewController2.h"
#include "app/account/ZRNickNameRule.h"
#include "app/account/ZRTopTipsView.h"
#include "phone/foundation/Base64.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"

// The field, ruler and picker are shared objects that something else may still hold, so their
// pointers to this screen are cleared. Each may be null: the views if viewDidLoad never ran, the
// picker if none was opened or it was already handed over.
ZRCompleteInfoViewController1::~ZRCompleteInfoViewController1() {
    phone::NotificationCenter::defaultCenter().removeObserver(this);
    if (nickNameTF_) nickNameTF_->setDelegate(nullptr);
    if (dialView_) dialView_->delegate = nullptr;
    if (imagePicker_) imagePicker_->setDelegate(nullptr);
}

void ZRCompleteInfoViewController1::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    phone::View& root = *view();
    root.setBackgroundColor(phone::Color::white());
    const double w = phone::Screen::main().bounds().width(), k = w / 375;
    // Distances are given for a width of 375 and scaled by k: at 414, k is 1.104 and the avatar
    // starts at about 144.6.
    headToTopCon_ = 131 * k;
    nickToTopCon_ = 69 * k;
    // Shorter screens get smaller gaps: at a width of 320, about 94.7 and 50.3. The iPhone4 test
    // is nested, so its fixed 50 and 20 apply where both checks hold.
    if (DeviceHelper::iPhone5()) {
        headToTopCon_ = 111 * w / 375;
        nickToTopCon_ = 59 * w / 375;
        if (DeviceHelper::iPhone4()) {
            headToTopCon_ = 50;
            nickToTopCon_ = 20;
        }
    }

    flagImageView_ = std::make_shared<phone::ImageView>(phone::Rect(0, 0, w, 240 * k));
    flagImageView_->setImage(phone::imageNamed("complete_info_flag"));
    root.addSubview(flagImageView_);
    backBtn_ = ZRAccountParts::addBackButton(root, [this] { backBtnClick(); });
    ZRAccountParts::addTitle(root, w, "完善资料");

    const double head = 100 * k;
    headBtn_ = std::make_shared<phone::Button>(phone::Rect((w - head) / 2, headToTopCon_, head, head));
    headBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { headBtnClick(); });
    headBtn_->setAccessibilityLabel("头像");
    root.addSubview(headBtn_);
    // From here down each view is placed from the frame of the one above, so a changed height
    // moves everything below it. At a width of 375 with the normal gaps, the field starts at 131 +
    // 100 + 69 = 300, the year title at 377, the year at 403, the ruler at 441 and the button at
    // 537.
    nickNameTF_ = std::make_shared<phone::TextField>(phone::Rect(68 * k, headBtn_->frame().maxY() + nickToTopCon_, w - 136 * k, 40));
    nickNameTF_->setPlaceholder("请输入昵称");
    nickNameTF_->setTextAlignment(phone::TextAlignment::Center);
    nickNameTF_->setFont(phone::Font::systemFont(17));
    nickNameTF_->setTextColor(ColorHelper::colorWithHexString("333333"));
    root.addSubview(nickNameTF_);
    auto underline = std::make_shared<phone::View>(phone::Rect(nickNameTF_->frame().minX(), nickNameTF_->frame().maxY(), nickNameTF_->frame().width(), 1));
    underline->setBackgroundColor(ColorHelper::colorWithHexString("e8e8e8"));
    root.addSubview(underline);

    auto yearTitle = std::make_shared<phone::Label>(phone::Rect(0, underline->frame().maxY() + 36 * k, w, 20));
    yearTitle->setTextAlignment(phone::TextAlignment::Center);
    yearTitle->setFont(phone::Font::systemFont(14));
    yearTitle->setTextColor(ColorHelper::colorWithHexString("999999"));
    yearTitle->setText("出生年份");
    root.addSubview(yearTitle);
    yearLabel_ = std::make_shared<phone::Label>(phone::Rect(0, yearTitle->frame().maxY() + 6, w, 30));
    yearLabel_->setTextAlignment(phone::TextAlignment::Center);
    yearLabel_->setFont(phone::Font::boldSystemFont(26));
    yearLabel_->setTextColor(ColorHelper::colorWithHexString("333333"));
    root.addSubview(yearLabel_);
    dialContentView_ = std::make_shared<phone::View>(phone::Rect(0, yearLabel_->frame().maxY() + 8, w, 60));
    root.addSubview(dialContentView_);

    nextStepBtn_ = ZRAccountParts::wideButton(phone::Rect(35 * k, dialContentView_->frame().maxY() + 36 * k, w - 70 * k, 46 * k),
                                              "下一步", k, [this] { nextStepBtnClick(); });
    root.addSubview(nextStepBtn_);

    // Needs dialContentView_ for its size, and yearLabel_ must exist too, because the ruler's
    // scroll callbacks write to it. showYear further down in turn needs the ruler made here.
    setUpDialView();
    setUpHeadBtn();
    auto user = ZRDataService::sharedService().user();
    const std::string nick = user ? user->nickName : std::string();
    // A stored name of a single space counts as no name, so the field shows its placeholder
    // instead of a text that nextStepBtnClick would refuse.
    nickNameTF_->setText(nick == " " ? std::string() : nick);
    nickNameTF_->setDelegate(this);
    nickNameTF_->addAction(phone::ControlEventEditingChanged, [this](phone::Control&) { textFieldDidChange(); });
    root.sendSubviewToBack(flagImageView_.get());
    showYear();
    // The default picture is a real avatar value, not just a placeholder: if nothing replaces it,
    // it is what gets uploaded.
    headImage_ = phone::imageNamed("defaultHeadImage");
    headBtn_->setImage(headImage_);
    // Comes after the default image because a picture cached in memory is delivered at once, and
    // setting the default later would cover it. It also needs the button's size.
    if (user && !user->userFace.empty()) loadCurrentFace(user->userFace);

    auto& nc = phone::NotificationCenter::defaultCenter();
    // The last argument names this screen as the owner, which is how removeObserver(this) in the
    // destructor finds both observers.
    nc.addObserver(phone::Keyboard::kWillShowNotification,
                   [this](const phone::Notification& n) { keyboardWillShowNotification(n); }, nullptr, this);
    nc.addObserver(phone::Keyboard::kWillHideNotification,
                   [this](const phone::Notification& n) { keyboardWillHideNotification(n); }, nullptr, this);
}

void ZRCompleteInfoViewController1::keyboardWillShowNotification(const phone::Notification&) {
    // fullViewTap_ is set exactly while the tap is on the view, so a repeated notification does
    // not add a second one.
    if (fullViewTap_) return;
    fullViewTap_ = std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { fullViewClick(); });
    phone::addGestureRecognizer(*view(), fullViewTap_);
}

void ZRCompleteInfoViewController1::keyboardWillHideNotification(const phone::Notification&) {}

void ZRCompleteInfoViewController1::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    // The screen draws its own title and back arrow. Hiding the bar on each appearance also covers
    // a return from a screen that had shown it.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void ZRCompleteInfoViewController1::loadCurrentFace(const std::string& url) {
    // The download may finish after the user has left, so the handler must not keep the screen
    // alive or rely on it.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    // The square cut from the face takes its rectangle in points as pixels: at the screen's
    // scale S it is 1/S of the picture's shorter side. So the picture is decoded to cover the
    // button S times over, and cut as though it were at S, as a picture decoded whole is.
    const double scale = phone::Screen::main().scale();
    // With a 100-point button and a scale of 3, side is 300.
    const double side = headBtn_->bounds().width() * scale;
    ZRAvatarImage::load(url, phone::Size(side, side), [weak, scale](const phone::ImagePtr& image) {
        auto self = std::dynamic_pointer_cast<ZRCompleteInfoViewController1>(weak.lock());
        if (!self || !image) return;  // the default image stays
        auto square = ZRReuseService::cutImage(image->withScale(scale));
        if (!square) return;
        self->headImage_ = square;
        self->headBtn_->setBackgroundImage(square);
        // The face is set as the background, so the default image in front of it has to go or it
        // would hide the face.
        self->headBtn_->setImage(nullptr);
    });
}

void ZRCompleteInfoViewController1::setUpDialView() {
    const double w = phone::Screen::main().bounds().width(), h = dialContentView_->frame().height();
    dialView_ = std::make_shared<ZRRuleView>(phone::Rect(0, 0, w, h));
    dialContentView_->addSubview(dialView_);
    ZRAccountParts::addRulerFades(*dialContentView_, w, h, h);
    dialView_->setBackgroundColor(phone::Color::white());
    ZRAccountParts::styleRuler(*dialView_);
    // Set before the value, so a scroll caused by setCurrentValue already reaches this screen. The
    // ruler starts at 1990 for every user; the stored profile is not consulted for it.
    dialView_->delegate = this;
    dialView_->setRangeFrom(1940, 2016, 1, 10);
    dialView_->setCurrentValue(1990);
}

void ZRCompleteInfoViewController1::setUpHeadBtn() {
    const double w = phone::Screen::main().bounds().width();
    headBtn_->setClipsToBounds(true);
    headBtn_->layer()->setBorderColor(ColorHelper::colorWithHexString("#e8e8e8"));
    headBtn_->layer()->setBorderWidth(3);
    // Half the side that viewDidLoad gives the button, which makes it a circle: at a width of 414
    // the side is 110.4 and the radius 55.2. Change both together.
    headBtn_->layer()->setCornerRadius(100 * 0.5 * w / 375);
}

void ZRCompleteInfoViewController1::showYear() {
    // The cast drops any fraction, so 1990.7 would read 1990. The label is more than display:
    // checkNickname passes its text to step 2 as the birth year.
    yearLabel_->setText(std::to_string(static_cast<long>(dialView_->currentValue())));
}

// Updating both during the scroll and when it comes to rest leaves the label on the final value.
void ZRCompleteInfoViewController1::scrollViewDidScroll(phone::ScrollView&) { showYear(); }
void ZRCompleteInfoViewController1::scrollViewDidEndDecelerating(phone::ScrollView&) { showYear(); }

// --- avatar

bool ZRCompleteInfoViewController1::isCameraAvailable() {
    return phone::ImagePickerController::isSourceTypeAvailable(phone::ImagePickerSourceType::Camera);
}
bool ZRCompleteInfoViewController1::isPhotoLibraryAvailable() {
    return phone::ImagePickerController::isSourceTypeAvailable(phone::ImagePickerSourceType::PhotoLibrary);
}

void ZRCompleteInfoViewController1::headBtnClick() {
    // The sheet's callbacks hold the screen weakly, so a choice made after it has gone does
    // nothing.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRAccountParts::showAvatarSourceSheet(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<ZRCompleteInfoViewController1>(weak.lock())) self->openCamera();
        },
        [weak] {
            if (auto self = std::dynamic_pointer_cast<ZRCompleteInfoViewController1>(weak.lock())) self->openPics();
        });
}

void ZRCompleteInfoViewController1::openCamera() {
    if (!isCameraAvailable()) return;
    // A picker left from a cancelled attempt is used again, possibly with the other source, so the
    // source and delegate are set on every opening.
    if (!imagePicker_) imagePicker_ = std::make_shared<phone::ImagePickerController>();
    imagePicker_->setDelegate(this);
    imagePicker_->setSourceType(phone::ImagePickerSourceType::Camera);
    imagePicker_->setAllowsEditing(true);
    if (auto* nav = navigationController()) nav->presentViewController(imagePicker_, true);
}

void ZRCompleteInfoViewController1::openPics() {
    if (!imagePicker_) imagePicker_ = std::make_shared<phone::ImagePickerController>();
    imagePicker_->setSourceType(phone::ImagePickerSourceType::PhotoLibrary);
    imagePicker_->setAllowsEditing(true);
    imagePicker_->setDelegate(this);
    presentViewController(imagePicker_, true);
}

void ZRCompleteInfoViewController1::imagePickerDidFinishPickingMedia(phone::ImagePickerController& picker,
                                                                     const phone::ImagePickerMediaInfo& info) {
    // Empties imagePicker_ even when no picture comes back, so the next opening makes a new
    // picker. A null result keeps the current avatar.
    auto square = ZRAccountParts::takePickedSquare(picker, info, imagePicker_);
    if (!square) return;
    // Encoding at quality 0.2 and decoding again makes the reduced picture the avatar itself,
    // which avatarJPEGData later encodes once more. The scale is passed along so that the picture
    // keeps its size in points.
    auto reduced = phone::Image::fromData(square->jpegData(0.2), square->scale());
    if (!reduced) return;
    headImage_ = reduced;
    // Goes in front of the background image that loadCurrentFace may have set, and so covers the
    // earlier face.
    headBtn_->setImage(reduced);
}

void ZRCompleteInfoViewController1::imagePickerControllerDidCancel(phone::ImagePickerController& picker) {
    // imagePicker_ keeps the picker and its delegate for the next opening; the destructor clears
    // the delegate if there is none.
    picker.dismissViewControllerAnimated(true);
}

// --- nickname

bool ZRCompleteInfoViewController1::shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange,
                                                                  const std::string& replacement) {
    return ZRNickNameRule::shouldChange(field, replacement);
}

bool ZRCompleteInfoViewController1::textFieldShouldReturn(phone::TextField& field) {
    field.resignFirstResponder();
    // False because Return has done its work by closing the keyboard.
    return false;
}

void ZRCompleteInfoViewController1::textFieldDidChange() { ZRNickNameRule::didChange(*nickNameTF_); }

void ZRCompleteInfoViewController1::fullViewClick() {
    if (nickNameTF_->isFirstResponder()) nickNameTF_->resignFirstResponder();
    if (fullViewTap_) {
        // Moving the pointer out leaves fullViewTap_ null, so the next keyboard adds a new tap,
        // while the local keeps the recognizer alive during its removal.
        auto tap = std::move(fullViewTap_);
        phone::removeGestureRecognizer(*view(), tap.get());
    }
}

// --- next step

std::string ZRCompleteInfoViewController1::avatarJPEGData(const phone::Image& image) {
    std::string data = image.jpegData(0.6);
    // The size is tested before each new encoding. If 0.6 gives 900,000 bytes, 0.5 gives 700,000
    // and 0.4 gives 500,000, the next round stops and the 0.4 data is returned. The result of 0.1
    // is not tested.
    for (double q : {0.5, 0.4, 0.3, 0.2, 0.1}) {
        if (data.size() <= kMaxAvatarBytes) break;
        data = image.jpegData(q);
    }
    return data;
}

void ZRCompleteInfoViewController1::nextStepBtnClick() {
    // Recorded before the checks, so taps that end in a nickname tip are counted as well.
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::LoginCompleteInfoButtonClick1);
    const std::string nick = nickNameTF_->text();
    const char* problem = nullptr;
    // The first rule that fails picks the tip, so the user sees one problem at a time, and nothing
    // is sent until all three pass.
    if (nick.empty()) problem = "请输入昵称";
    else if (StringHelper::isContainEmoji(nick)) problem = "昵称不能包含表情哟";
    else if (nick.find(' ') != std::string::npos) problem = "昵称不能使用空格哟";
    if (problem) {
        ZRTopTipsView::showWithTips(problem, false);
        return;
    }
    uploadHeadAndCheckNickname();
}

void ZRCompleteInfoViewController1::uploadHeadAndCheckNickname() {
    phone::ProgressHUD::show();
    // Base64 adds a third: 524,288 bytes of JPEG become 699,052 characters in the request. Without
    // an image the field is sent empty.
    const std::string face = headImage_ ? phone::Base64::encode(avatarJPEGData(*headImage_)) : std::string();
    // A strong pointer, unlike in the avatar load: the screen stays alive until the request lets
    // go of its handlers, so the reply can use it even after the user has gone back.
    auto self = std::static_pointer_cast<ZRCompleteInfoViewController1>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("updateUserFace.shtml"),
        phone::Json{{"token", ZRHTTPManager::sharedManager().token()}, {"userFace", face}},
        [self](const phone::Json& reply) {
            phone::ProgressHUD::dismiss();
            // A reply without an address gives an empty string and the chain still goes on, so
            // step 2 may receive an empty localUseFace.
            self->localUseFace_ = DictionaryHelper::zr_stringForKey(reply, "userFace").value_or("");
            self->checkNickname();
        },
        ZRAccountParts::showFailure);
}

void ZRCompleteInfoViewController1::checkNickname() {
    phone::ProgressHUD::show();
    auto self = std::static_pointer_cast<ZRCompleteInfoViewController1>(shared_from_this());
    // The handler keeps its own copy, so step 2 gets the very name the server was asked about,
    // even if the field changes before the reply.
    const std::string nick = nickNameTF_->text();
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("checkNick.shtml"),
        phone::Json{{"token", ZRHTTPManager::sharedManager().token()}, {"nickName", nick}},
        [self, nick](const phone::Json& reply) {
            phone::ProgressHUD::dismiss();
            if (DictionaryHelper::zr_intForKey(reply, "isUserd") != 0) {  // missing reads -1: taken
                ZRTopTipsView::showWithTips("昵称已使用", false);
                return;
            }
            auto step2 = std::make_shared<ZRCompleteInfoViewController2>();
            step2->birthStr = self->yearLabel_->text();
            step2->nickName = nick;
            step2->sex = self->sex;
            step2->localUseFace = self->localUseFace_;
            // If the screen was popped while the request ran, it has no navigation controller any
            // more and step 2 is dropped.
            if (auto* nav = self->navigationController()) nav->pushViewController(step2, true);
        },
        ZRAccountParts::showFailure);
}

void ZRCompleteInfoViewController1::backBtnClick() {
    // Goes back to the root screen, past any screens in between, not just one step.
    if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}
