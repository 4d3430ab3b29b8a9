/*
 * Declares a single controller that is its own table data source and delegate, text field
 * delegate, image picker delegate and sheet delegate, so callbacks from the table, the nickname
 * field, the picker and the sheet all land on one object. What they deliver has to meet in the
 * shared private state below, which userinfo() turns into one JSON object. The views are held by
 * shared_ptr and handed out as raw pointers, so ownership stays here.
 */
#pragma once
// The profile editor ("个人资料"): avatar, nickname, birth year, sex, height and weight rows.
// The avatar comes from the camera or the album, the nickname is typed in place, birth year,
// sex and height are picked in a bottom sheet, the weight only points to the weight card.
// "保存" uploads a new avatar, then sends the profile, stores the login and goes back.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRExpandButton.h"
#include "app/account/ZRModifyInfoView.h"
#include "phone/foundation/Json.h"
#include "phone/media/ImagePickerController.h"
#include "phone/ui/TableView.h"
#include "phone/ui/TextField.h"
#include "phone/ui/ViewController.h"

class ZRModifyInfoViewController : public phone::ViewController,
                                   public phone::TableViewDataSource,
                                   public phone::TableViewDelegate,
                                   public phone::TextFieldDelegate,
                                   public phone::ImagePickerControllerDelegate,
                                   public ZRModifyInfoViewDelegate {
public:
    // Public, so that code listening for these notifications can name the constants instead of
    // repeating the strings; a changed string then reaches both sides.
    static constexpr const char* kUpdateHeadImageSucceedNotification = "ZRUpdateHeadImageSucceedNotification";
    static constexpr const char* kUpdateUserInfoSucceedNotification = "ZRUpdateUserInfoSucceedNotification";
    static constexpr const char* kUserInfoBeModifyKey = "ZRUserInfoBeModify_Key";
    static constexpr double kSheetHeight = 250;
    static constexpr double kSheetSeconds = 0.2;

    ~ZRModifyInfoViewController() override;
    void viewDidLoad() override;
    // Runs each time the screen is about to appear, unlike viewDidLoad(), so whatever it does must
    // bear repeating.
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // The section is ignored and the answer is fixed, so row indices run from 0 to 5; cells,
    // heights and selection have to agree on these six.
    int numberOfRowsInSection(phone::TableView&, int) override { return 6; }
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(phone::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& indexPath) override;

    void modifyInfoView(ZRModifyInfoView& view, phone::Button& finishBtn, int32_t type, const std::string& str) override;

    bool shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(phone::TextField& field) override;

    void imagePickerDidFinishPickingMedia(phone::ImagePickerController& picker,
                                          const phone::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(phone::ImagePickerController& picker) override;

    void openCamera();
    void openPics();
    void saveBtnClick();
    void backBtnClick();
    // Closes the sheet without a change.
    void coverViewClick();

    // The request's userinfo from the rows' values.
    phone::Json userinfo() const;

    // Neither this accessor nor the next is const, so userinfo(), which is const, can't call them
    // and has to read the members directly.
    const std::vector<std::string>& titleArr();
    const std::vector<std::string>& defaultDataArr();
    // The pointer is borrowed and is null as long as the member is empty; don't delete it or keep
    // it longer than the controller.
    phone::TableView* tableView() const { return tableView_.get(); }
    ZRModifyInfoView* modifyInfoView() const { return modifyInfoView_.get(); }
    phone::View* coverView() const { return coverView_.get(); }
    phone::TextField* textField() const { return textField_.get(); }
    phone::Button* saveBtn() const { return saveBtn_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }
    phone::ImagePickerController* imagePicker() const { return imagePicker_.get(); }
    const phone::ImagePtr& modifyImage() const { return modifyImage_; }
    bool uploadUserFace() const { return uploadUserFace_; }
    bool isChangedInfo() const { return isChangedInfo_; }
    const std::string& loacalUseFace() const { return loacalUseFace_; }

private:
    // One sheet serves several rows, so the type has to say which value is being picked.
    void showSheet(int32_t type, const std::string& value);
    void hideSheet();
    // The upload takes its follow-up step as a callback, which lets the profile request wait for
    // the picture instead of running beside it.
    void uploadHeadImage(std::function<void()> then);
    void updateUserInfo();
    void storeReply(const phone::Json& reply);

    std::shared_ptr<ZRExpandButton> backBtn_;
    std::shared_ptr<phone::Button> saveBtn_;
    std::shared_ptr<phone::TableView> tableView_;
    std::shared_ptr<ZRModifyInfoView> modifyInfoView_;
    std::shared_ptr<phone::ImagePickerController> imagePicker_;
    std::shared_ptr<phone::View> coverView_;
    std::shared_ptr<phone::TextField> textField_;
    std::vector<std::string> titleArr_, defaultDataArr_;
    // Empty until a picture is set, so test it before use.
    phone::ImagePtr modifyImage_;
    bool uploadUserFace_ = false;
    // This flag and the text after it have no getter, so they serve only this class.
    bool isHandleHeadImageSuccess_ = false;
    std::string handleHeadImageResultDes_;
    std::string loacalUseFace_;
    bool isChangedInfo_ = false;
};
