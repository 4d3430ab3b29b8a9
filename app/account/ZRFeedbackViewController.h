#pragma once
// The feedback screen: a text area (at most 1000 UTF-16 units, live counter "%lu/1000") and a
// contact that must be an e-mail address or a number of six digits or more, sent to
// "feedback.shtml" without a token.
#include <memory>
#include <string>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRExpandButton.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/Label.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/TapGestureRecognizer.h"
#include "phone/ui/TextField.h"
#include "phone/ui/TextView.h"

class ZRFeedbackViewController : public ZRBaseViewController,
                                 public phone::TextViewDelegate,
                                 public phone::TextFieldDelegate {
public:
    static constexpr size_t kMaxLength = 1000;

    ZRFeedbackViewController() = default;
    ~ZRFeedbackViewController() override;

    // An e-mail address (whole text) or, failing that, more than 5 characters all digits.
    static bool isValidContact(const std::string& contact);

    void commitBtnClick();
    void backBtnClick();

    // The text area's change: placeholder, cut to 1000, counter.
    void textViewDidChange(phone::TextView& textView) override;
    bool textFieldShouldReturn(phone::TextField& textField) override;

    const std::shared_ptr<phone::TextView>& textView() const { return textView_; }
    const std::shared_ptr<phone::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<phone::Label>& wordCountLabel() const { return wordCountLabel_; }
    const std::shared_ptr<phone::TextField>& textField() const { return textField_; }
    const std::shared_ptr<phone::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZRExpandButton>& commitButton() const { return commitBtn_; }
    const std::shared_ptr<ZRExpandButton>& backButton() const { return backBtn_; }
    double contentViewCon() const { return contentViewCon_; }

protected:
    void viewDidLoad() override;

private:
    void keyboardWillShow(const phone::Notification& note);
    void keyboardWillHide();
    void endEditing();

    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<phone::View> contentView_;
    double contentViewCon_ = 0;  // the content's width: the screen's
    std::shared_ptr<phone::TextView> textView_;
    std::shared_ptr<phone::Label> tipLabel_, wordCountLabel_;
    std::shared_ptr<phone::TextField> textField_;
    std::shared_ptr<ZRExpandButton> backBtn_, commitBtn_;
    std::shared_ptr<phone::TapGestureRecognizer> tap_;
    bool observing_ = false;
};
