/*
 * Lays out a scrolling form in code, keeps the text within its limit while the user types, and
 * posts text and contact to the server. The screen is the delegate of both inputs and observes the
 * keyboard, and these links are made in viewDidLoad and undone in the destructor. Keyboard notices
 * move the scroll offset so that the contact row stays in sight. A commit passes three checks
 * before the request, and the screen closes itself only after a successful reply.
 */
#include "app/account/ZRFeedbackViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHUD.h"
#include "phone/foundation/Regex.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"

// The delegates and the observers' lambdas hold plain pointers to this object, so they are cleared
// before it goes. The tests cover a screen whose view was never loaded: there the inputs are null
// and nothing was observed.
ZRFeedbackViewController::~ZRFeedbackViewController() {
    if (observing_) phone::NotificationCenter::defaultCenter().removeObserver(this);
    if (textView_) textView_->setDelegate(nullptr);
    if (textField_) textField_->setDelegate(nullptr);
}

// The patterns are static, so each is built once, at the first call that reaches it.
bool ZRFeedbackViewController::isValidContact(const std::string& contact) {
    static const phone::Regex email("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    if (email.matches(contact)) return true;
    static const phone::Regex digits("^[0-9]+$");
    // "12345" has 5 characters and fails, "123456" passes, and "+123456" fails because the plus
    // sign is not a digit.
    return phone::unicode::utf16Length(contact) > 5 && digits.matches(contact);
}

void ZRFeedbackViewController::viewDidLoad() {
    const phone::Rect s = phone::Screen::main().bounds();
    const double w = s.width();
    auto root = view();
    root->setBackgroundColor(ColorHelper::colorWithHexString("f5f5f5"));

    scrollView_ = std::make_shared<phone::ScrollView>(s);
    root->addSubview(scrollView_);
    // The form as wide as the screen; its rows follow the design's proportions (60/375 header,
    // a 253/375 text area, then the contact and the button).
    const double header = w * 60 / 375, areaHeight = w * 253 / 375;
    contentViewCon_ = w;
    // The form needs header + 10 + area + 252 points, but is at least one screen high. At 375 by
    // 667 that is 60 + 10 + 253 + 252 = 575, so the height is 667; at 320 by 480 it is about 529,
    // so the form scrolls.
    contentView_ = std::make_shared<phone::View>(
        phone::Rect(0, 0, contentViewCon_, std::max(s.height(), header + 10 + areaHeight + 252)));
    scrollView_->addSubview(contentView_);
    scrollView_->setContentSize(contentView_->frame().size);

    backBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(10, (header - 30) / 2, 30, 30));
    backBtn_->setImage(phone::imageNamed("navigation_back"));
    backBtn_->setExpandMargin(10);
    backBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { backBtnClick(); });
    contentView_->addSubview(backBtn_);
    auto title = std::make_shared<phone::Label>(phone::Rect(60, 0, w - 120, header));
    title->setText("意见反馈");
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::systemFont(17));
    title->setTextColor(ColorHelper::colorWithHexString("333333"));
    contentView_->addSubview(title);

    auto area = std::make_shared<phone::View>(phone::Rect(0, header + 10, w, areaHeight));
    area->setBackgroundColor(phone::Color::white());
    contentView_->addSubview(area);
    // The text ends 30 points above the bottom of the area, which leaves the counter its own strip
    // starting at areaHeight - 28.
    textView_ = std::make_shared<phone::TextView>(phone::Rect(15, 10, w - 30, areaHeight - 40));
    textView_->setFont(phone::Font::systemFont(14));
    textView_->setDelegate(this);
    area->addSubview(textView_);
    tipLabel_ = std::make_shared<phone::Label>(phone::Rect(20, 16, w - 40, 20));
    tipLabel_->setText("请写下您的吐槽或建议");
    tipLabel_->setFont(phone::Font::systemFont(14));
    tipLabel_->setTextColor(ColorHelper::colorWithHexString("b4b4b4"));
    // The hint lies over the text view, so it must let touches through or a tap on it would not
    // start editing.
    tipLabel_->setUserInteractionEnabled(false);
    area->addSubview(tipLabel_);
    wordCountLabel_ = std::make_shared<phone::Label>(phone::Rect(w - 115, areaHeight - 28, 100, 20));
    wordCountLabel_->setText("0/1000");
    wordCountLabel_->setTextAlignment(phone::TextAlignment::Right);
    wordCountLabel_->setFont(phone::Font::systemFont(12));
    wordCountLabel_->setTextColor(ColorHelper::colorWithHexString("b4b4b4"));
    area->addSubview(wordCountLabel_);

    const double contactTop = area->frame().maxY() + 10;
    auto contactBox = std::make_shared<phone::View>(phone::Rect(0, contactTop, w, 50));
    contactBox->setBackgroundColor(phone::Color::white());
    contentView_->addSubview(contactBox);
    textField_ = std::make_shared<phone::TextField>(phone::Rect(15, 0, w - 30, 50));
    textField_->setPlaceholder("请留下您的邮箱或电话");
    textField_->setFont(phone::Font::systemFont(14));
    textField_->setDelegate(this);
    contactBox->addSubview(textField_);

    commitBtn_ = std::make_shared<ZRExpandButton>(phone::Rect(15, contactBox->frame().maxY() + 30, w - 30, 44));
    commitBtn_->setTitle(std::string("提交"));
    commitBtn_->setTitleColor(phone::Color::white());
    commitBtn_->setBackgroundColor(ColorHelper::colorWithHexString("f9414d"));
    commitBtn_->layer()->setCornerRadius(22);
    commitBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { commitBtnClick(); });
    contentView_->addSubview(commitBtn_);

    auto& center = phone::NotificationCenter::defaultCenter();
    // The last argument names this object as the observer, which is the key the destructor uses to
    // remove both entries.
    center.addObserver(phone::Keyboard::kWillShowNotification,
                       [this](const phone::Notification& n) { keyboardWillShow(n); }, nullptr, this);
    center.addObserver(phone::Keyboard::kWillHideNotification,
                       [this](const phone::Notification&) { keyboardWillHide(); }, nullptr, this);
    observing_ = true;
}

// The hint follows the text as typed, then the text is cut if needed, then counted. The local copy
// is cut along with the view, so 1003 units become 1000 and the counter shows "1000/1000", not
// "1003/1000".
void ZRFeedbackViewController::textViewDidChange(phone::TextView& textView) {
    std::string text = textView.text();
    tipLabel_->setHidden(!text.empty());
    if (phone::unicode::utf16Length(text) > kMaxLength) {
        text = phone::unicode::utf16Substring(text, 0, kMaxLength);
        textView.setText(text);
    }
    wordCountLabel_->setText(std::to_string(phone::unicode::utf16Length(text)) + "/1000");
}

void ZRFeedbackViewController::endEditing() {
    textView_->resignFirstResponder();
    textField_->resignFirstResponder();
}

// Return on the contact row closes the keyboard and scrolls the form back to its top.
bool ZRFeedbackViewController::textFieldShouldReturn(phone::TextField&) {
    endEditing();
    scrollView_->setContentOffset(phone::Point(0, 0));
    return true;
}

void ZRFeedbackViewController::keyboardWillShow(const phone::Notification& note) {
    // The notice can come again while the keyboard is up, for instance when the other input takes
    // over. The test keeps a single recognizer on the scroll view, so a tap outside the inputs
    // ends editing once.
    if (!tap_) {
        tap_ = std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) {
            if (tap_) phone::removeGestureRecognizer(*scrollView_, tap_.get());
            tap_.reset();
            endEditing();
        });
        phone::addGestureRecognizer(*scrollView_, tap_);
    }
    const phone::Rect s = phone::Screen::main().bounds();
    // The constant serves as the height when the notice carries no usable frame; each level of the
    // JSON is checked before it is read, because a missing key or a wrong type must not stop the
    // scrolling.
    double k = phone::Keyboard::kHeight;
    if (note.userInfo.is_object() && note.userInfo.contains(phone::Keyboard::kFrameEndUserInfoKey)) {
        const auto& end = note.userInfo[phone::Keyboard::kFrameEndUserInfoKey];
        if (end.is_object() && end.contains("height") && end["height"].is_number()) k = end["height"].get<double>();
    }
    if (textField_->isFirstResponder()) {
        const double w = s.width();
        // Form height plus keyboard height minus screen height, which puts the form's lower end at
        // the keyboard's top edge. At 375 by 667 with a keyboard of 258: 575 + 258 - 667 = 166.
        // The sum repeats the layout numbers of viewDidLoad, so a change there has to be made here
        // too.
        scrollView_->setContentOffset(phone::Point(0, w * 60 / 375 + 10 + k + w * 253 / 375 + 252 - s.height()));
    } else if (textView_->isFirstResponder()) {
        // The text area is at the top of the form, so it needs no shift; this also undoes the
        // shift left by the contact row.
        scrollView_->setContentOffset(phone::Point(0, 0));
    }
}

void ZRFeedbackViewController::keyboardWillHide() { scrollView_->setContentOffset(phone::Point(0, 0)); }

void ZRFeedbackViewController::backBtnClick() { back(); }

// The checks run in order and the first that fails shows its message and ends the call, so the
// user sees one message at a time and no request goes out.
void ZRFeedbackViewController::commitBtnClick() {
    const std::string content = textView_->text();
    const std::string contact = textField_->text();
    if (content.empty()) return ZRHUD::showWithStatus("去吐个槽吧");
    if (contact.empty()) return ZRHUD::showWithStatus("留下联系方式才可以提交哦!");
    if (!isValidContact(contact)) return ZRHUD::showWithStatus("您的联系方式好像有点问题哦~");
    phone::ProgressHUD::show();
    // The user may leave before the reply comes. A weak pointer lets the screen go at once; the
    // messages still appear, and only the step back is skipped.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    ZRHTTPManager::sharedManager().POSTWithURL(
        ZRAppConfig::userAPIWithString("feedback.shtml"), phone::Json{{"content", content}, {"contact", contact}},
        [weak](const phone::Json&) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus("反馈成功");
            if (auto self = std::dynamic_pointer_cast<ZRFeedbackViewController>(weak.lock())) self->back();
        },
        [](const phone::Error&) {
            // The screen and both inputs stay as they are, so the user can press the button again
            // without retyping.
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus("反馈失败");
        });
}
