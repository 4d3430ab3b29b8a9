#pragma once
// Profile completion, step 1: the avatar (camera or photo album), the nickname and the birth
// year on a ruler. "下一步" checks the nickname, uploads the avatar (a JPEG of at most 512 KiB
// where quality 0.1 allows it), asks whether the nickname is free and opens step 2.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "app/stats/ZRRuleView.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/media/ImagePickerController.h"
#include "phone/ui/Button.h"
#include "phone/ui/GestureRecognizer.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/TextField.h"
#include "phone/ui/ViewController.h"

class ZRCompleteInfoViewController1 : public phone::ViewController,
                                      public phone::TextFieldDelegate,
                                      public phone::ImagePickerControllerDelegate,
                                      public phone::ScrollViewDelegate {
public:
    static constexpr size_t kMaxAvatarBytes = 524288;

    ~ZRCompleteInfoViewController1() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // 0 unless the login screen set it from the platform profile (1 male, 2 female).
    int64_t sex = 0;

    void headBtnClick();
    void openCamera();
    void openPics();
    static bool isCameraAvailable();
    static bool isPhotoLibraryAvailable();
    void imagePickerDidFinishPickingMedia(phone::ImagePickerController& picker,
                                          const phone::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(phone::ImagePickerController& picker) override;

    bool shouldChangeCharactersInRange(phone::TextField& field, phone::TextRange range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(phone::TextField& field) override;
    void textFieldDidChange();

    void scrollViewDidScroll(phone::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;

    void nextStepBtnClick();
    void uploadHeadAndCheckNickname();
    void checkNickname();
    void backBtnClick();
    // The keyboard coming up puts a tap on the screen that ends editing (fullViewClick, which
    // then removes it); its going changes nothing.
    void keyboardWillShowNotification(const phone::Notification& note);
    void keyboardWillHideNotification(const phone::Notification& note);
    void fullViewClick();

    // The avatar as JPEG: quality 0.6, then 0.5 … 0.1 until it is at most 512 KiB (the last
    // one whatever its size).
    static std::string avatarJPEGData(const phone::Image& image);

    ZRRuleView* dialView() const { return dialView_.get(); }
    phone::Label* yearLabel() const { return yearLabel_.get(); }
    phone::Button* headBtn() const { return headBtn_.get(); }
    phone::TextField* nickNameTF() const { return nickNameTF_.get(); }
    phone::Button* nextStepBtn() const { return nextStepBtn_.get(); }
    ZRExpandButton* backBtn() const { return backBtn_.get(); }
    const phone::ImagePtr& headImage() const { return headImage_; }
    const std::string& localUseFace() const { return localUseFace_; }
    phone::ImagePickerController* imagePicker() const { return imagePicker_.get(); }
    double headToTopCon() const { return headToTopCon_; }
    double nickToTopCon() const { return nickToTopCon_; }

private:
    void setUpDialView();
    void setUpHeadBtn();
    void showYear();
    void loadCurrentFace(const std::string& url);

    std::shared_ptr<phone::ImageView> flagImageView_;
    std::shared_ptr<phone::Button> headBtn_, nextStepBtn_;
    std::shared_ptr<phone::TextField> nickNameTF_;
    std::shared_ptr<ZRExpandButton> backBtn_;
    std::shared_ptr<phone::View> dialContentView_;
    std::shared_ptr<ZRRuleView> dialView_;
    std::shared_ptr<phone::Label> yearLabel_;
    std::shared_ptr<phone::ImagePickerController> imagePicker_;
    std::shared_ptr<phone::GestureRecognizer> fullViewTap_;
    phone::ImagePtr headImage_;
    std::string localUseFace_;
    double headToTopCon_ = 0, nickToTopCon_ = 0;
};
