#pragma once
// The card of a calendar entry that is not punched yet, over the dimmed screen: a weekly
// target's entry (type 0) or a to-do entry (type 1). From it the user punches the card, changes
// the target or edits the to-do's note. It goes through the popup queue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "app/cards/ZRCreateBacklogViewController.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/ui/GestureRecognizer.h"

class ZRCalendarCard;
class ZRTargetCardWindowView;
class ZRToDoCardWindowView;
namespace phone {
class ImageView;
}

class ZRTargetCardDetailsViewController : public ZRBaseViewController,
                                          public ZRCreateBacklogViewControllerDelegate,
                                          public phone::GestureRecognizerDelegate,
                                          public phone::TransitioningDelegate,
                                          public ZRPopupViewProtocal {
public:
    ZRTargetCardDetailsViewController();
    ~ZRTargetCardDetailsViewController() override;

    int32_t targetCardDetailsType = 0;  // 0 a target entry, 1 a to-do entry
    std::shared_ptr<ZRCalendarCard> calendarCard;
    std::optional<std::string> currentNote;

    unsigned long priority() const override { return 2; }
    unsigned popupOperations() const override { return OperationPresent | OperationDismiss; }
    void present() override;
    void dismiss() override;

    void viewDidLoad() override;
    void createBacklogViewControllerChangeNoteWithNote(ZRCreateBacklogViewController& vc, const std::string& note) override;
    bool gestureRecognizerShouldReceiveTouch(phone::GestureRecognizer& recognizer, const phone::Touch& touch) override;
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForPresented(phone::ViewController&, phone::ViewController&) override;
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForDismissed(phone::ViewController&) override;

    void editNote();
    void punch();
    void modifyTarget();

    phone::ImageView* containerView() const { return containerView_.get(); }
    ZRTargetCardWindowView* targetWindow() const { return targetWindow_.get(); }
    ZRToDoCardWindowView* toDoWindow() const { return toDoWindow_.get(); }

private:
    std::shared_ptr<phone::ImageView> containerView_;
    std::shared_ptr<ZRTargetCardWindowView> targetWindow_;
    std::shared_ptr<ZRToDoCardWindowView> toDoWindow_;
    std::shared_ptr<phone::GestureRecognizer> tap_;
    std::vector<phone::ObserverToken> observers_;
    bool dismissing_ = false;
};
