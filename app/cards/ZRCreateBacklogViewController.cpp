/*
 * Edits the note of a to-do card, either for a new entry (isCreate) or for the one attached to
 * calendarCard. The text view's callbacks hold the note to kMaxNoteUnits, counted in UTF-16 units,
 * and record in isChange_ that it was edited. Saving copies the note into a fresh ZRCardSchedule
 * and sends it to ZRCardService as an addition or an update; deleting passes the stored entry.
 * Each request shows the progress display, which both its success and its failure handler dismiss.
 * The success handlers hold the screen weakly, as it may be gone when the answer arrives.
 */
#include "app/cards/ZRCreateBacklogViewController.h"

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Category/ColorHelper.h"
#include "app/Category/StringHelper.h"
#include "app/Category/ZRDateDefault.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardSchedule.h"
#include "app/Records/ZRCustomCard.h"
#include "phone/foundation/Unicode.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Keyboard.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace {

phone::Color backlogRgb(double r, double g, double b, double a = 1) { return phone::Color::fromRGB255(r, g, b, a); }

// Every failed request of the editor says the same, whatever the error, but for a change the
// phone could not store, which says so.
void failedScheduleRequest(const phone::Error& error) {
    phone::ProgressHUD::dismiss();
    ZRHUD::showWithStatus(ZRCardService::isNotSavedError(error) ? error.message
                                                                : ZRCreateBacklogViewController::kNetworkMessage);
}

}  // namespace

// The keyboard observers capture a plain this, so they must be removed before the object goes. The
// text view also points back here as its delegate; it is null if the view never loaded.
ZRCreateBacklogViewController::~ZRCreateBacklogViewController() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    if (backlogTextView_) backlogTextView_->setDelegate(nullptr);
}

// Adds whole characters until the next one would pass the limit, and stops there even if a later
// one would fit. With a limit of 3, "ab" followed by an emoji of two units gives "ab", because the
// emoji would bring the count to 4.
std::string ZRCreateBacklogViewController::prefixWithinUnits(const std::string& text, size_t units) {
    std::string out;
    size_t used = 0;
    for (const auto& ch : phone::unicode::composedCharacters(text)) {
        const size_t n = phone::unicode::utf16Length(ch);
        if (used + n > units) break;
        used += n;
        out += ch;
    }
    return out;
}

// The calendar card wins when both cards are set; with neither the id is empty, which
// saveCardShow() takes as nothing to save.
std::string ZRCreateBacklogViewController::cardId() const {
    return calendarCard ? calendarCard->cardId : (customCard ? customCard->cardId : "");
}

std::string ZRCreateBacklogViewController::cardName() const {
    return calendarCard ? calendarCard->name : (customCard ? customCard->name : "");
}

// Only a calendar card can carry a stored entry, so with just a custom card this is null.
std::shared_ptr<ZRCardSchedule> ZRCreateBacklogViewController::entry() const {
    return calendarCard ? calendarCard->schedule : nullptr;
}

void ZRCreateBacklogViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setTitleString("待办卡片");
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setRightButtonImage(phone::imageNamed("run_ic_delete"));
    rightButton()->setImageEdgeInsets({9, 41, 10, 15});
    setTextColor(backlogRgb(34, 34, 34, 0.8));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(backlogRgb(246, 246, 246));
    setUpSaveButton();
    setUpTextView();
}

void ZRCreateBacklogViewController::setUpSaveButton() {
    const phone::Rect b = view()->bounds();
    saveButton_ = std::make_shared<phone::Button>(phone::Rect(0, b.height() - 50, b.width(), 50));
    saveButton_->setTitle(std::string("保存"));
    saveButton_->titleLabel()->setFont(phone::Font::systemFont(15));
    saveButton_->setTitleColor(backlogRgb(34, 34, 34, 0.8));
    saveButton_->setBackgroundColor(backlogRgb(243, 213, 11));
    saveButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { saveCardShow(); });
    view()->addSubview(saveButton_);
}

void ZRCreateBacklogViewController::setUpTextView() {
    const double W = view()->bounds().width();
    const auto schedule = entry();
    // An existing entry shows its own date; a new one, or a card without an entry, shows
    // scheduleDate.
    dateString_ = ZRDateDefault::getScheduleCardDate(!isCreate && schedule ? schedule->date : scheduleDate);
    const std::string name = cardName();
    const std::string text = "将在" + dateString_ + "上添加一张 " + name + " 卡";
    const phone::Font font = phone::Font::systemFont(16);
    auto attributed = StringHelper::stringWithParagraphlineSpeace(text, 3, backlogRgb(178, 178, 178), font);
    const std::string part = name + " 卡";
    // Searching from the end finds the closing words even if the same text also occurs earlier in
    // the sentence.
    const size_t at = text.rfind(part);
    if (at != std::string::npos) {
        // The search gives a byte offset while attributes count UTF-16 units, so both numbers are
        // converted: "将在" is 6 bytes but 2 units.
        const phone::TextRange r{phone::unicode::utf16Length(text.substr(0, at)), phone::unicode::utf16Length(part)};
        phone::TextAttributes emphasis;
        emphasis.font = phone::Font::systemFont(18);
        emphasis.color = backlogRgb(34, 34, 34);
        attributed.addAttributes(emphasis, r);
    }
    const double width = W - 40;
    headerLabel_ = std::make_shared<phone::Label>(
        phone::Rect(20, 81, width, StringHelper::getSpaceLabelHeightwithSpeace(text, 3, font, width)));
    headerLabel_->setNumberOfLines(0);
    headerLabel_->setAttributedText(attributed);
    view()->addSubview(headerLabel_);

    rightButton()->setHidden(isCreate);

    // Placed 17 points under the header, whose height depends on how many lines the card's name
    // makes it take.
    contentView_ = std::make_shared<phone::View>(phone::Rect(20, headerLabel_->frame().maxY() + 17, W - 40, 274));
    contentView_->setBackgroundColor(phone::Color::white());
    contentView_->layer()->setCornerRadius(8);
    contentView_->setClipsToBounds(true);
    contentView_->layer()->setBorderWidth(1);
    contentView_->layer()->setBorderColor(backlogRgb(233, 233, 233));
    view()->addSubview(contentView_);
    placeholderLabel_ = std::make_shared<phone::Label>(phone::Rect(10, 10, 200, 25));
    placeholderLabel_->setText("在这里添加备注");
    placeholderLabel_->setFont(phone::Font::systemFont(17));
    placeholderLabel_->setTextColor(backlogRgb(233, 233, 233));
    contentView_->addSubview(placeholderLabel_);
    backlogTextView_ = std::make_shared<phone::TextView>(
        phone::Rect(10, 10, contentView_->bounds().width() - 20, contentView_->bounds().height() - 20));
    // The text view lies over the placeholder, which can be seen only because this background is
    // clear.
    backlogTextView_->setBackgroundColor(phone::Color::clear());
    backlogTextView_->setFont(phone::Font::systemFont(17));
    backlogTextView_->setReturnKeyType(phone::ReturnKeyType::Done);
    backlogTextView_->setDelegate(this);
    contentView_->addSubview(backlogTextView_);
    // A note handed over in currentNote takes precedence over the stored entry's text. A new entry
    // starts empty.
    if (!isCreate) backlogTextView_->setText(!currentNote.empty() ? currentNote : (schedule ? schedule->info : ""));
    placeholderLabel_->setHidden(!backlogTextView_->text().empty());

    auto& nc = phone::NotificationCenter::defaultCenter();
    observers_.push_back(nc.addObserver(phone::Keyboard::kWillShowNotification,
                                        [this](const phone::Notification& n) { handleKeyboardWillShow(n); }));
    observers_.push_back(nc.addObserver(phone::Keyboard::kWillHideNotification,
                                        [this](const phone::Notification& n) { handleKeyboardWillHide(n); }));
    // The recognizer belongs to the view, which this controller owns; a strong reference here
    // would keep them all alive in a cycle.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    phone::addGestureRecognizer(*view(), std::make_shared<phone::TapGestureRecognizer>([weak](phone::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ZRCreateBacklogViewController>(weak.lock())) self->handleTapViewShow();
    }));
}

// The placeholder goes as soon as the keyboard comes up, even while the note is empty, and returns
// on hiding only if nothing was written.
void ZRCreateBacklogViewController::handleKeyboardWillShow(const phone::Notification&) {
    placeholderLabel_->setHidden(true);
}

void ZRCreateBacklogViewController::handleKeyboardWillHide(const phone::Notification&) {
    placeholderLabel_->setHidden(!backlogTextView_->text().empty());
}

void ZRCreateBacklogViewController::handleTapViewShow() { backlogTextView_->resignFirstResponder(); }

// Decides on an edit before it is applied. A lone line break, as the Done key sends, closes the
// keyboard and is not inserted; a pasted text that merely contains one goes on to the length
// check.
bool ZRCreateBacklogViewController::shouldChangeTextInRange(phone::TextView& textView, phone::TextRange range,
                                                            const std::string& replacement) {
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    const std::string& text = textView.text();
    const size_t now = phone::unicode::utf16Length(text);
    // The removed length is capped at the current one because these numbers are unsigned and would
    // wrap below zero.
    const size_t after = now - std::min(range.length, now) + phone::unicode::utf16Length(replacement);
    if (after <= kMaxNoteUnits) return true;
    ZRHUD::showWithStatus(kTooLongMessage);
    // With a limit of 100, 98 units present, nothing selected and 5 pasted, the result would be
    // 103: the overshoot is 3, so the first 2 pasted units go in.
    const size_t overshoot = after - kMaxNoteUnits;
    const size_t units = phone::unicode::utf16Length(replacement);
    // Otherwise no part of the replacement fits, and the subtraction below would give zero or
    // wrap.
    if (units > overshoot) {
        // The part that still fits goes in, cut on whole characters; it is not the user's edit.
        const std::string fit = prefixWithinUnits(replacement, units - overshoot);
        textView.setText(phone::unicode::utf16Replace(text, range.location, range.length, fit));
    }
    // Refused even when a part was inserted, since the text is already set; accepting would apply
    // the full replacement on top of it.
    return false;
}

void ZRCreateBacklogViewController::textViewDidChange(phone::TextView& textView) {
    isChange_ = true;
    // A second guard on the length, for text that is over the limit once the change has been made.
    if (phone::unicode::utf16Length(textView.text()) > kMaxNoteUnits)
        textView.setText(prefixWithinUnits(textView.text(), kMaxNoteUnits));
}

// An untouched note is left at once; an edited one asks first.
void ZRCreateBacklogViewController::showLeftButtonAction(phone::Button&) {
    if (!isChange_) {
        leave();
        return;
    }
    isChange_ = false;
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    std::make_shared<ZRAlertView>("不保存这张卡片么？", "不保存", std::string("点错了"), [weak] {
        if (auto self = std::static_pointer_cast<ZRCreateBacklogViewController>(weak.lock())) self->leave();
    })->present();
}

void ZRCreateBacklogViewController::leave() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRCreateBacklogViewController::saveCardShow() {
    if (cardId().empty()) return;
    // A fresh object carries the edit, so the entry attached to the card is not altered here,
    // whatever becomes of the request.
    auto schedule = std::make_shared<ZRCardSchedule>();
    schedule->setDate(scheduleDate);
    schedule->info = backlogTextView_->text();
    schedule->cardId = cardId();
    if (isCreate) {
        setAddScheduleCard(schedule);
        return;
    }
    // The stored id ties the update to the existing entry. A new entry has returned above and
    // keeps the default ids.
    if (auto stored = entry()) schedule->scheduleId = stored->scheduleId;
    schedule->resultId = calendarCard ? calendarCard->resultId : "";
    modifyScheduleCard(schedule);
}

// Sends the new entry and, on success, leaves by one of two ways: from a search the presented
// navigation is dismissed as a whole, otherwise the stack is popped to the home screen.
void ZRCreateBacklogViewController::setAddScheduleCard(const std::shared_ptr<ZRCardSchedule>& schedule) {
    std::weak_ptr<ZRCreateBacklogViewController> weak =
        std::static_pointer_cast<ZRCreateBacklogViewController>(shared_from_this());
    phone::ProgressHUD::show();
    ZRCardService::sharedService().addCardSchedule(
        schedule,
        [weak] {
            // Dismissed before the check on the screen, so that the progress display goes away
            // even if the editor no longer exists.
            phone::ProgressHUD::dismiss();
            auto self = weak.lock();
            if (!self) return;
            auto* nav = self->navigationController();
            if (!nav) return;
            if (self->isSearch) {
                // The notification is posted from the completion handler, so its listeners run
                // once the dismissal is done.
                nav->dismissViewControllerAnimated(false, [] {
                    phone::NotificationCenter::defaultCenter().post(kSaveSuccessNotification);
                });
                return;
            }
            const auto& stack = nav->viewControllers();
            // Walks from the top of the stack down and so stops at the nearest home screen;
            // controllers that are not a ZRBaseViewController are passed over.
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                if (auto* screen = dynamic_cast<ZRBaseViewController*>(it->get()); screen && screen->isHomeScreen()) {
                    nav->popToViewController(it->get(), true);
                    return;
                }
        },
        failedScheduleRequest);
}

void ZRCreateBacklogViewController::modifyScheduleCard(const std::shared_ptr<ZRCardSchedule>& schedule) {
    std::weak_ptr<ZRCreateBacklogViewController> weak =
        std::static_pointer_cast<ZRCreateBacklogViewController>(shared_from_this());
    phone::ProgressHUD::show();
    ZRCardService::sharedService().updateCardSchedule(
        schedule,
        [weak] {
            phone::ProgressHUD::dismiss();
            auto self = weak.lock();
            if (!self) return;
            // The delegate is told before the pop, and receives the note from the text view along
            // with this editor.
            if (self->delegate)
                self->delegate->createBacklogViewControllerChangeNoteWithNote(*self, self->backlogTextView_->text());
            self->leave();
        },
        failedScheduleRequest);
}

// Asks before deleting. The check for an entry comes first because deleteScheduleCard() passes
// entry() on without testing it.
void ZRCreateBacklogViewController::showRightButtonAction(phone::Button&) {
    if (!entry()) {
        ZRAlertView::showWithMessage("没有这张待办卡", "确定");
        return;
    }
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    std::make_shared<ZRAlertView>("确定删掉这张待办卡?", "删除", std::string("点错了"), [weak] {
        if (auto self = std::static_pointer_cast<ZRCreateBacklogViewController>(weak.lock())) self->deleteScheduleCard();
    })->present();
}

void ZRCreateBacklogViewController::deleteScheduleCard() {
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    phone::ProgressHUD::show();
    ZRCardService::sharedService().deleteCardSchedule(
        entry(),
        [weak] {
            phone::ProgressHUD::dismiss();
            // Posted whether or not the editor still exists, because the entry has been deleted
            // either way; only the pop needs the screen.
            phone::NotificationCenter::defaultCenter().post(kDeleteNotification);
            if (auto self = std::static_pointer_cast<ZRCreateBacklogViewController>(weak.lock())) self->leave();
        },
        failedScheduleRequest);
}
