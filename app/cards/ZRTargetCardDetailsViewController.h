#pragma once
// The card of a calendar entry that is not punched yet, over the dimmed screen: a weekly
// target's entry (type 0) or a to-do entry (type 1). From it the user punches the card, changes
// the target or edits the to-do's note. It goes through the popup queue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cards/ZRCreateBacklogViewController.h"
#include "app/cards/ZRDimmedCardViewController.h"
#include "phone/foundation/NotificationCenter.h"

class ZRCalendarCard;
class ZRTargetCardWindowView;
class ZRToDoCardWindowView;
namespace phone {
class ImageView;
}

class ZRTargetCardDetailsViewController : public ZRDimmedCardViewController,
                                          public ZRCreateBacklogViewControllerDelegate {
public:
    ZRTargetCardDetailsViewController();
    ~ZRTargetCardDetailsViewController() override;

    int32_t targetCardDetailsType = 0;  // 0 a target entry, 1 a to-do entry
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::optional<std::string> currentNote;

    void viewDidLoad() override;
    void createBacklogViewControllerChangeNoteWithNote(ZRCreateBacklogViewController& vc, const std::string& note) override;

    void editNote();
    void punch();
    void modifyTarget();

    ZRTargetCardWindowView* targetWindow() const { return targetWindow_.get(); }
    ZRToDoCardWindowView* toDoWindow() const { return toDoWindow_.get(); }

private:
    std::shared_ptr<ZRTargetCardWindowView> targetWindow_;
    std::shared_ptr<ZRToDoCardWindowView> toDoWindow_;
    std::vector<phone::ObserverToken> observers_;
};
