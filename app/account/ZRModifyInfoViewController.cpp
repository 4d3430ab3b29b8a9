/*
 * Edits the user's profile in a table of six rows and sends it to the server on request. Edits
 * collect in defaultDataArr_, whose indexes match the table rows, and isChangedInfo_ records that
 * something was touched. Years, sex and height come from the sliding sheet, the nickname from the
 * field in its cell, the avatar from the image picker. Saving runs as a chain: an upload of the
 * avatar if a new one was picked, then the profile update whatever the upload's result, then
 * storing the reply locally and going back.
 */
#include "app/account/ZRModifyInfoViewController.h"

#include <cstdio>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRReuseService.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRWeightService.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRAvatarImage.h"
#include "app/account/ZRModifyInfoCell.h"
#include "app/account/ZRNickNameRule.h"
#include "app/account/ZRTopTipsView.h"
#include "phone/foundation/Base64.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/RunLoop.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace {
double modifyInfoRowScale() { return DeviceHelper::iPhone5() ? DeviceHelper::iPhone5ScaleFactor() : 1; }
}  // namespace

// The table, sheet, field and picker are shared objects with plain pointers to this controller, so
// each that exists is detached before it goes.
ZRModifyInfoViewController::~ZRModifyInfoViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (modifyInfoView_) modifyInfoView_->delegate = nullptr;
    if (textField_) textField_->setDelegate(nullptr);
    if (imagePicker_) imagePicker_->setDelegate(nullptr);
}

const std::vector<std::string>& ZRModifyInfoViewController::titleArr() {
    if (titleArr_.empty()) titleArr_ = {"头像", "昵称", "出生年", "性别", "身高", "体重"};
    return titleArr_;
}

// Filled from the user at the first call and then kept as the working copy, so later calls return
// the edits. The order must match titleArr: avatar, nickname, birth year, sex, height, weight.
const std::vector<std::string>& ZRModifyInfoViewController::defaultDataArr() {
    if (defaultDataArr_.empty()) {
        auto user = ZRDataService::sharedService().user();
        char weight[32];
        // One decimal, the same form as the entries of the weight list.
        std::snprintf(weight, sizeof weight, "%.1f", ZRWeightService::sharedService().currentWeight());
        // A height of 0 counts as not set and is shown as 170, just as an empty birthday becomes
        // "1990".
        const int64_t height = user ? user->height : 0;
        defaultDataArr_ = {user ? user->userFace : std::string(),
                           user ? user->nickName : std::string(),
                           user && !user->birthday.empty() ? user->birthday : std::string("1990"),
                           user && user->sex == 1 ? "男" : "女",
                           std::to_string(height == 0 ? 170 : height),
                           weight};
    }
    return defaultDataArr_;
}

void ZRModifyInfoViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    auto user = ZRDataService::sharedService().user();
    // The avatar address that goes out with the profile update. It stays the old one unless an
    // upload returns a new one.
    loacalUseFace_ = user ? user->userFace : std::string();
    phone::View& root = *view();
    root.setBackgroundColor(ColorHelper::colorWithHexString("f5f5f7"));
    const double w = phone::Screen::main().bounds().width(), H = phone::Screen::main().bounds().height();
    // Bar height in proportion to the screen: 60 points at a width of 375, 51.2 at 320.
    const double b = w * 60 / 375;

    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, b));
    bar->setBackgroundColor(phone::Color::white());
    root.addSubview(bar);
    auto line = std::make_shared<phone::View>(phone::Rect(0, b - 1, w, 1));
    line->setBackgroundColor(ColorHelper::colorWithHexString("#f2f3f3"));
    bar->addSubview(line);
    backBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(15, (b - 22) / 2, 22, 19));
    backBtn_->setImage(phone::imageNamed("timeline_back"));
    backBtn_->setExpandMargin(10);
    backBtn_->setAccessibilityLabel("返回");
    backBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });
    bar->addSubview(backBtn_);
    auto title = std::make_shared<phone::Label>(phone::Rect((w - 100) / 2, (b - 30) / 2, 100, 30));
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::systemFont(18));
    title->setTextColor(ColorHelper::colorWithHexString("#48484d"));
    title->setText("个人资料");
    bar->addSubview(title);
    saveBtn_ = std::make_shared<phone::Button>(phone::Rect(w - 15 - 100, 0, 100, b));
    saveBtn_->setTitle(std::string("保存"));
    saveBtn_->titleLabel()->setFont(phone::Font::systemFont(15));
    saveBtn_->titleLabel()->setTextAlignment(phone::TextAlignment::Right);
    saveBtn_->setTitleColor(ColorHelper::colorWithHexString("#48484d"));
    saveBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { saveBtnClick(); });
    bar->addSubview(saveBtn_);

    tableView_ = std::make_shared<phone::TableView>(phone::Rect(0, b, w, H - b), phone::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(phone::Color::clear());
    tableView_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Every cell under this identifier is made here, which is what the cast in
    // cellForRowAtIndexPath relies on.
    tableView_->registerCellFactory(ZRModifyInfoCell::kReuseIdentifier,
                                    [](const std::string&) { return std::make_shared<ZRModifyInfoCell>(); });
    root.addSubview(tableView_);

    // The cover is added after the table and the sheet after the cover, so the dimming hides the
    // table but not the sheet.
    coverView_ = std::make_shared<phone::View>(phone::Rect(0, 0, w, H));
    coverView_->setBackgroundColor(ColorHelper::colorWithHexString("#000000").withAlpha(0.3));
    coverView_->setHidden(true);
    phone::addGestureRecognizer(*coverView_, std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) {
        coverViewClick();
    }));
    root.addSubview(coverView_);
    // Starts just below the screen's lower edge; showSheet slides it up by its own height.
    modifyInfoView_ = std::make_shared<ZRModifyInfoView>(phone::Rect(0, H, w, kSheetHeight));
    modifyInfoView_->delegate = this;
    modifyInfoView_->setInfoType(1);
    root.addSubview(modifyInfoView_);
}

void ZRModifyInfoViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

std::optional<double> ZRModifyInfoViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& p) {
    return (p.row == 0 ? 90 : 60) * modifyInfoRowScale();
}

// A reused cell may come from a different row, so the visibility of each value view is set on
// every call: row 0 shows the avatar, row 1 the nickname field, rows 2 to 5 the label. The last
// row has no rule beneath it.
phone::TableViewCellPtr ZRModifyInfoViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRModifyInfoCell>(
        table.dequeueReusableCellWithIdentifier(ZRModifyInfoCell::kReuseIdentifier, p));
    const size_t row = static_cast<size_t>(p.row);
    const std::string value = row < defaultDataArr().size() ? defaultDataArr()[row] : std::string();
    cell->titleLabel()->setText(row < titleArr().size() ? titleArr()[row] : "");
    cell->headImageView()->setHidden(p.row != 0);
    cell->nickTF()->setHidden(p.row != 1);
    cell->infoLabel()->setHidden(p.row < 2);
    cell->lineView()->setHidden(p.row == 5);
    if (p.row == 0) {
        const double side = phone::Screen::main().bounds().width() / 375 * 60;
        cell->headWidthCon = side;
        // Half the side as the radius, together with clipping, makes the square a circle: a side
        // of 60 gets 30.
        cell->headImageView()->layer()->setCornerRadius(side / 2);
        cell->headImageView()->setClipsToBounds(true);
        // headWidthCon does not trigger a layout by itself, so one is asked for here.
        cell->setNeedsLayout();
        // A freshly picked picture wins over the stored address, because it may not have been
        // uploaded yet.
        if (modifyImage_) {
            cell->headImageView()->setImage(modifyImage_);
        } else {
            // The placeholder stays if there is no address or the load brings no image.
            cell->headImageView()->setImage(phone::imageNamed("defaultHeadImage"));
            if (!value.empty()) {
                // The load holds the image view weakly, so a late reply does not keep a discarded
                // cell's view alive.
                std::weak_ptr<phone::View> weakImage = cell->headImageView()->shared_from_this();
                cell->faceLoad = ZRAvatarImage::load(value, phone::Size(side, side), [weakImage](const phone::ImagePtr& image) {
                    auto view = std::static_pointer_cast<phone::ImageView>(weakImage.lock());
                    if (view && image) view->setImage(image);
                });
            }
        }
    } else if (p.row == 1) {
        // While the user is typing, the field holds newer text than the array, and a table reload
        // must not overwrite it.
        if (!cell->nickTF()->isFirstResponder()) cell->nickTF()->setText(value);
        // Cells are reused, and without the removal each pass would add another handler to the
        // same field.
        cell->nickTF()->removeActionsForControlEvents(phone::ControlEventEditingChanged);
        // The field keeps this handler, so a shared pointer in it would make the field own itself;
        // the plain pointer avoids that cycle.
        phone::TextField* field = cell->nickTF();
        cell->nickTF()->addAction(phone::ControlEventEditingChanged, [field](phone::Control&) { ZRNickNameRule::didChange(*field); });
        cell->nickTF()->setDelegate(this);
        // Saving and the row taps reach the nickname through this pointer. It is null until row 1
        // has been built, which is why its users test it.
        textField_ = cell->nickTFPtr();
    } else {
        cell->infoLabel()->setText(p.row == 4 ? value + "cm" : p.row == 5 ? value + "kg" : value);
    }
    return cell;
}

void ZRModifyInfoViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    // Closes the keyboard before a sheet opens. Ending the edit also leads to
    // textFieldDidEndEditing, which takes the nickname into the working copy.
    auto endNick = [this] { if (textField_ && textField_->isFirstResponder()) textField_->resignFirstResponder(); };
    switch (p.row) {
        case 0: {
            endNick();
            // The source sheet may outlast this screen, so its two actions hold the controller
            // weakly and do nothing once it is gone.
            std::weak_ptr<phone::ViewController> weak = shared_from_this();
            ZRAccountParts::showAvatarSourceSheet(
                [weak] {
                    if (auto self = std::dynamic_pointer_cast<ZRModifyInfoViewController>(weak.lock())) self->openCamera();
                },
                [weak] {
                    if (auto self = std::dynamic_pointer_cast<ZRModifyInfoViewController>(weak.lock())) self->openPics();
                });
            break;
        }
        case 1:
            if (textField_) textField_->becomeFirstResponder();
            break;
        // The sheet's kinds are numbered differently from the rows: row 2 is kind 1, row 3 is kind
        // 0 and row 4 is kind 3. modifyInfoView holds the reverse mapping, so both must change
        // together.
        case 2: endNick(); showSheet(1, defaultDataArr()[2]); break;
        case 3: endNick(); showSheet(0, defaultDataArr()[3]); break;
        case 4: endNick(); showSheet(3, defaultDataArr()[4]); break;
        // Weight is shown but not edited here; the row answers with a message that points to the
        // weight card.
        case 5: ZRHUD::showWithStatus("想要修改体重，就去打张体重卡吧！"); break;
        default: break;
    }
}

// --- the sheet

void ZRModifyInfoViewController::showSheet(int32_t type, const std::string& value) {
    coverView_->setHidden(false);
    // Keeps rows from being tapped or scrolled while the sheet is up; hideSheet turns this back
    // on.
    tableView_->setUserInteractionEnabled(false);
    // The kind comes first, since the default value is searched in the list that the kind selects.
    modifyInfoView_->setInfoType(type);
    modifyInfoView_->setDefaultInfo(value);
    // The animation holds the sheet itself and not the controller, so it can finish even if the
    // screen is closed meanwhile.
    auto sheet = modifyInfoView_;
    const double H = phone::Screen::main().bounds().height();
    phone::animateWithDuration(kSheetSeconds, [sheet, H] {
        phone::Rect r = sheet->frame();
        r.origin.y = H - r.height();
        sheet->setFrame(r);
    });
}

void ZRModifyInfoViewController::hideSheet() {
    tableView_->setUserInteractionEnabled(true);
    coverView_->setHidden(true);
    auto sheet = modifyInfoView_;
    const double H = phone::Screen::main().bounds().height();
    phone::animateWithDuration(kSheetSeconds, [sheet, H] {
        phone::Rect r = sheet->frame();
        r.origin.y = H;
        sheet->setFrame(r);
    });
}

void ZRModifyInfoViewController::coverViewClick() { hideSheet(); }

// Called by the sheet's "完成". It counts as a change even if the same value was chosen again, so a
// later save will go through to the server.
void ZRModifyInfoViewController::modifyInfoView(ZRModifyInfoView&, phone::Button&, int32_t type, const std::string& str) {
    isChangedInfo_ = true;
    hideSheet();
    // Index is the kind, value is the row. Kind 3 with "175" writes "175" to entry 4, the height.
    // The range test keeps an unknown kind from reading past the table.
    static const int rowOfKind[4] = {3, 2, 5, 4};
    if (type >= 0 && type < 4) defaultDataArr_[static_cast<size_t>(rowOfKind[type])] = str;
    tableView_->reloadData();
}

// --- nickname

bool ZRModifyInfoViewController::shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange,
                                                               const std::string& replacement) {
    return ZRNickNameRule::shouldChange(field, replacement);
}

// An empty nickname is not stored, so the working copy keeps the last usable one. Text equal to
// the stored name does not count as a change.
void ZRModifyInfoViewController::textFieldDidEndEditing(phone::TextField& field) {
    const std::string text = field.text();
    if (!text.empty() && text != defaultDataArr()[1]) {
        defaultDataArr_[1] = text;
        isChangedInfo_ = true;
    }
}

// --- avatar

void ZRModifyInfoViewController::openCamera() {
    const auto status = phone::ImagePickerController::cameraAuthorizationStatus();
    // After a refusal the picker would be of no use, so an alert offers the way to the system
    // settings. A permission not yet asked for passes this test and goes on to the picker.
    if (status == phone::CameraAuthorizationStatus::Restricted || status == phone::CameraAuthorizationStatus::Denied) {
        std::make_shared<ZRAlertView>("请在设置中打开相机权限~", "前往设置", std::string("我知道了"), [] {
            phone::Application::shared().openURL(phone::Application::kOpenSettingsURLString);
        })->present();
        return;
    }
    // A device without a camera ends here without a message.
    if (!phone::ImagePickerController::isSourceTypeAvailable(phone::ImagePickerSourceType::Camera)) return;
    imagePicker_ = std::make_shared<phone::ImagePickerController>();
    imagePicker_->setDelegate(this);
    imagePicker_->setSourceType(phone::ImagePickerSourceType::Camera);
    imagePicker_->setAllowsEditing(true);
    presentViewController(imagePicker_, true);
}

void ZRModifyInfoViewController::openPics() {
    imagePicker_ = std::make_shared<phone::ImagePickerController>();
    imagePicker_->setDelegate(this);
    imagePicker_->setSourceType(phone::ImagePickerSourceType::PhotoLibrary);
    imagePicker_->setAllowsEditing(true);
    presentViewController(imagePicker_, true);
}

void ZRModifyInfoViewController::imagePickerDidFinishPickingMedia(phone::ImagePickerController& picker,
                                                                  const phone::ImagePickerMediaInfo& info) {
    auto square = ZRAccountParts::takePickedSquare(picker, info, imagePicker_);
    // No usable picture leaves the former avatar and the change flags as they were.
    if (!square) return;
    modifyImage_ = square;
    // Two flags with different jobs: this one asks saveBtnClick for an upload, the next lets the
    // save pass its test for changes. The reload shows the new picture in row 0.
    uploadUserFace_ = true;
    isChangedInfo_ = true;
    tableView_->reloadData();
}

void ZRModifyInfoViewController::imagePickerControllerDidCancel(phone::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

// --- saving

phone::Json ZRModifyInfoViewController::userinfo() const {
    // Reads the array by index and, being const, cannot fill it. saveBtnClick calls
    // defaultDataArr() beforehand to make sure that all six entries exist.
    const auto& v = defaultDataArr_;
    // The nickname comes from the live field when there is one. Sex goes out as a number, 1 for
    // "男" and 2 otherwise, while year, height and weight stay text without their units.
    return phone::Json{{"birthday", v[2]},
                       {"nickName", textField_ ? textField_->text() : v[1]},
                       {"sex", v[3] == "男" ? 1 : 2},
                       {"height", v[4]},
                       {"weight", v[5]},
                       {"userFace", loacalUseFace_}};
}

void ZRModifyInfoViewController::saveBtnClick() {
    // Comes first because ending the edit stores the nickname and sets isChangedInfo_; otherwise a
    // user who had changed nothing but the name could be told below that there was nothing to
    // save.
    if (textField_ && textField_->isFirstResponder()) textField_->resignFirstResponder();
    // Called for its effect of filling the array, which the following code reads directly by
    // index.
    defaultDataArr();
    const std::string nick = textField_ ? textField_->text() : defaultDataArr_[1];
    // The first test that fails shows its tip and ends the save, before the progress display
    // appears.
    if (!ZRHTTPManager::sharedManager().networkReachable()) return ZRTopTipsView::showWithTips("无网络连接哦~", false);
    if (nick.empty()) return ZRTopTipsView::showWithTips("请输入昵称", false);
    if (StringHelper::isContainEmoji(nick)) return ZRTopTipsView::showWithTips("昵称不能包含表情哟", false);
    if (!isChangedInfo_) return ZRTopTipsView::showWithTips("您没有修改任何信息哦", true);
    phone::ProgressHUD::show();
    // The upload and the update follow each other through their replies on the main queue,
    // so nothing waits with a thread blocked.
    auto self = std::static_pointer_cast<ZRModifyInfoViewController>(shared_from_this());
    // The callback runs after success and after failure alike, so a failed avatar does not stop
    // the other changes. The captured pointer keeps the controller alive between the two requests.
    if (uploadUserFace_) uploadHeadImage([self] { self->updateUserInfo(); });
    else updateUserInfo();
}

void ZRModifyInfoViewController::uploadHeadImage(std::function<void()> then) {
    // Quality 0.2 compresses the JPEG strongly to keep the request small; Base64 then makes it
    // text for the JSON body, at about 4 characters for 3 bytes.
    const std::string face = modifyImage_ ? phone::Base64::encode(modifyImage_->jpegData(0.2)) : std::string();
    auto self = std::static_pointer_cast<ZRModifyInfoViewController>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("updateUserFace.shtml"),
        phone::Json{{"token", ZRHTTPManager::sharedManager().token()}, {"userFace", face}},
        [self, then](const phone::Json& reply) {
            self->isHandleHeadImageSuccess_ = true;
            // The upload is done, so if the profile update fails and the user saves again, the
            // picture is not sent a second time.
            self->uploadUserFace_ = false;
            const std::string url = DictionaryHelper::zr_stringForKey(reply, "userFace").value_or("");
            // Without an address in the reply, the upload still counts as done but the old address
            // stays in use.
            if (!url.empty()) {
                // Must be set before then() runs, because userinfo() puts this address into the
                // update that follows.
                self->loacalUseFace_ = url;
                self->defaultDataArr_[0] = url;
                auto& data = ZRDataService::sharedService();
                if (auto user = data.user()) {
                    // The stored user is changed at once and not after the update, since the
                    // server has the new avatar even if the next request fails.
                    data.updateObject(user, [user, url] { user->userFace = url; });
                    data.updateUser(user);
                }
                phone::NotificationCenter::defaultCenter().post(kUpdateHeadImageSucceedNotification);
                auto& defaults = phone::UserDefaults::standard();
                defaults.setBool(kUserInfoBeModifyKey, true);
                defaults.synchronize();
            }
            then();
        },
        [self, then](const phone::Error& error) {
            // uploadUserFace_ stays true here, which marks the failure for updateUserInfo and
            // makes the next save try the upload again.
            self->isHandleHeadImageSuccess_ = false;
            self->handleHeadImageResultDes_ = error.message;
            then();
        });
}

void ZRModifyInfoViewController::updateUserInfo() {
    // True only if an upload was wanted and failed. After a success uploadUserFace_ is already
    // false, and without a new picture it was never set. The value is taken before the request and
    // copied into the reply handler.
    const bool avatarFailed = uploadUserFace_ && !isHandleHeadImageSuccess_;
    auto self = std::static_pointer_cast<ZRModifyInfoViewController>(shared_from_this());
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("updateinfo.shtml"),
        phone::Json{{"token", ZRHTTPManager::sharedManager().token()}, {"userinfo", userinfo()}},
        [self, avatarFailed](const phone::Json& reply) {
            phone::ProgressHUD::dismiss();
            // The server took the profile: keep it here too, even when the avatar did not go up,
            // so that both sides agree; only the avatar's failure is reported then.
            self->storeReply(reply);
            auto& defaults = phone::UserDefaults::standard();
            defaults.setBool(kUserInfoBeModifyKey, true);
            defaults.synchronize();
            phone::NotificationCenter::defaultCenter().post(kUpdateUserInfoSucceedNotification);
            // The screen stays open with the upload's error message, so that the user can save
            // again and repeat the upload.
            if (avatarFailed) {
                ZRTopTipsView::showWithTips(self->handleHeadImageResultDes_, false);
                return;
            }
            if (auto* nav = self->navigationController()) nav->popViewControllerAnimated(true);
        },
        ZRAccountParts::showFailure);
}

// Replaces the local user with the one the server returned. If the reply has no "userinfo", or no
// user can be made from it, the method returns and the local data stay unchanged.
void ZRModifyInfoViewController::storeReply(const phone::Json& reply) {
    const std::string token = DictionaryHelper::zr_stringForKey(reply, "token").value_or("");
    auto info = DictionaryHelper::zr_dictionaryForKey(reply, "userinfo");
    if (!info) return;
    auto user = ZRUser::fromJson(*info);
    if (!user) return;
    // The token stands beside "userinfo" in the reply and not inside it, so it is copied into the
    // user by hand.
    user->token = token;
    auto& data = ZRDataService::sharedService();
    data.saveLoginState(*info, token);
    if (data.setUser(user)) data.updateObject(user, [] {});
}

// Leaves without saving or asking; edits in the working copy are dropped with the controller, but
// an avatar that was already uploaded remains.
void ZRModifyInfoViewController::backBtnClick() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
