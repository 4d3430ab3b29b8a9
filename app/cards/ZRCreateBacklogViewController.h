#pragma once
// The to-do card screen ("待办卡片"): makes a to-do entry for a card on a day, or changes the
// note of an entry or deletes it. The note holds at most 120 UTF-16 units, cut on whole
// characters. Every server call goes through the card service under the progress HUD.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "phone/foundation/Date.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/TextView.h"

class ZRCalendarCard;
class ZRCardSchedule;
class ZRCreateBacklogViewController;
class ZRCustomCard;
namespace phone {
class Label;
}

class ZRCreateBacklogViewControllerDelegate {
public:
    virtual ~ZRCreateBacklogViewControllerDelegate() = default;
    virtual void createBacklogViewControllerChangeNoteWithNote(ZRCreateBacklogViewController& vc, const std::string& note) {
        (void)vc; (void)note;
    }
};

class ZRCreateBacklogViewController : public ZRNavigationViewController, public phone::TextViewDelegate {
public:
    static constexpr size_t kMaxNoteUnits = 120;
    static constexpr const char* kSaveSuccessNotification = "ZRCreateScheduleCardSaveSuccess";
    static constexpr const char* kDeleteNotification = "ZRDeleteScheduleCard";
    static constexpr const char* kNetworkMessage = "网络有点问题哦…";
    static constexpr const char* kTooLongMessage = "最多输入120个字";

    ~ZRCreateBacklogViewController() override;

    // The entry's card: a catalogue calendar card or a custom card for a new entry, the day's
    // to-do calendar card (its `schedule` set) for a change.
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::shared_ptr<ZRCustomCard> customCard;
    bool isCreate = true;
    bool isSearch = false;
    phone::Date scheduleDate;
    std::string currentNote;
    ZRCreateBacklogViewControllerDelegate* delegate = nullptr;  // not owned

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    void showRightButtonAction(phone::Button& sender) override;
    void saveCardShow();

    bool shouldChangeTextInRange(phone::TextView& textView, phone::TextRange range, const std::string& replacement) override;
    void textViewDidChange(phone::TextView& textView) override;

    // The longest start of `text` of whole characters within `units` UTF-16 units.
    static std::string prefixWithinUnits(const std::string& text, size_t units);

    // Saving: a new entry, or the changed entry of `calendarCard`.
    void setAddScheduleCard(const std::shared_ptr<ZRCardSchedule>& schedule);
    void modifyScheduleCard(const std::shared_ptr<ZRCardSchedule>& schedule);

    // The placeholder hides while the keyboard is up and shows again over an empty note; a tap
    // on the screen ends editing.
    void handleKeyboardWillShow(const phone::Notification& note);
    void handleKeyboardWillHide(const phone::Notification& note);
    void handleTapViewShow();

    bool isChange() const { return isChange_; }
    // The entry's day as "MM.dd" (after the view loaded).
    const std::string& dateString() const { return dateString_; }
    phone::Label* headerLabel() const { return headerLabel_.get(); }
    phone::Label* placeholderLabel() const { return placeholderLabel_.get(); }
    phone::TextView* backlogTextView() const { return backlogTextView_.get(); }
    phone::Button* saveButton() const { return saveButton_.get(); }

private:
    void setUpSaveButton();
    void setUpTextView();
    std::string cardId() const;
    std::string cardName() const;
    std::shared_ptr<ZRCardSchedule> entry() const;
    void deleteScheduleCard();
    void leave();

    bool isChange_ = false;
    std::string dateString_;
    std::shared_ptr<phone::Label> headerLabel_;
    std::shared_ptr<phone::View> contentView_;
    std::shared_ptr<phone::Label> placeholderLabel_;
    std::shared_ptr<phone::TextView> backlogTextView_;
    std::shared_ptr<phone::Button> saveButton_;
    std::vector<phone::ObserverToken> observers_;
};
