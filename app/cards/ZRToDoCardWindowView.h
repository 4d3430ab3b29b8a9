#pragma once
// The card of a to-do entry on the details screen: the card's name, the note on ruled lines
// (or a hint), "已过期" for a past day, and the punch (today only) and edit (today and later)
// buttons.
#include <functional>
#include <memory>
#include <string>

#include "phone/ui/View.h"

class ZRCalendarCard;
class ZRTargetCardWindowOperationView;
class ZRToDoCardLabel;
namespace phone {
class Label;
}

class ZRToDoCardWindowView : public phone::View {
public:
    static constexpr const char* kHint = "点击右下角图标添加备注吧";

    ZRToDoCardWindowView(const phone::Rect& frame, std::shared_ptr<ZRCalendarCard> calendarCard);

    std::function<void()> editNoteBlock;
    std::function<void()> punchCardBlock;

    // A new note (or the hint for an empty one), in a note view made anew.
    void updateUI(const std::string& note);

    ZRToDoCardLabel* toDoCardLabel() const { return toDoCardLabel_.get(); }
    ZRTargetCardWindowOperationView* operationView() const { return operationView_.get(); }
    phone::Label* cardNameLabel() const { return cardNameLabel_.get(); }
    phone::Label* expiredLabel() const { return expiredLabel_.get(); }
    phone::Label* moreFlagLabel() const { return moreFlagLabel_.get(); }

private:
    void setUpSubviews();
    void makeNote(const std::string& note);
    void showMoreFlag();
    int64_t state() const;

    std::shared_ptr<ZRCalendarCard> calendarCard_;
    std::shared_ptr<phone::Label> cardNameLabel_;
    std::shared_ptr<phone::Label> expiredLabel_;
    std::shared_ptr<ZRToDoCardLabel> toDoCardLabel_;
    std::shared_ptr<ZRTargetCardWindowOperationView> operationView_;
    std::shared_ptr<phone::Label> moreFlagLabel_;
    phone::Rect noteFrame_;
};
